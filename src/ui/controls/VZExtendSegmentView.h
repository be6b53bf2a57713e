/*
 * Sets out how a segment bar is wired to its owner, which answers questions through one interface
 * and hears about taps through the other. The bar turns its items' own data source and delegate
 * calls into calls on these two, adding itself as an argument. It holds the owner and the host
 * view weakly but keeps the drop-down and the remembered items alive itself.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/graphics/Image.h"
#include "kit/views/View.h"
#include "ui/controls/VZExtendItemView.h"
#include "ui/controls/VZSelectionViewProtocal.h"

class VZExtendSegmentView;

// The owning screen as the bar's data source; the defaults are what the bar uses for an
// operation that is not answered.
class VZExtendSegmentViewDataSource {
 public:
  virtual ~VZExtendSegmentViewDataSource() = default;
  // A count of 0 or less builds no items, leaving just a zero-width indicator.
  virtual long numberOfSegmentInView(VZExtendSegmentView& bar) {
    (void)bar;
    return 0;
  }
  virtual long viewTypeForSegmentAtIndex(VZExtendSegmentView& bar, long index) {
    (void)bar, (void)index;
    return 0;
  }
  // With the default of a single state 0, a plain item never changes state but still reports its
  // taps.
  virtual std::vector<long> stateArrayForSegmentAtIndex(VZExtendSegmentView& bar, long index) {
    (void)bar, (void)index;
    return {0};
  }
  virtual kit::ImagePtr imageForSegmentAtIndex(VZExtendSegmentView& bar, long index, long state) {
    (void)bar, (void)index, (void)state;
    return nullptr;
  }
  // No value is shown as an empty title.
  virtual std::optional<std::string> titileForSegmentAtIndex(VZExtendSegmentView& bar, long index, long state) {
    (void)bar, (void)index, (void)state;
    return std::nullopt;
  }
};

// Told before and after a tap changes an item.
class VZExtendSegmentViewDelegate {
 public:
  virtual ~VZExtendSegmentViewDelegate() = default;
  // Called while the item still has its old state, but after the bar has closed another item's
  // drop-down and remembered the tapped item.
  virtual void willSelectedSegmentView(VZExtendSegmentView& bar, VZExtendItemView& item, long index) {
    (void)bar, (void)item, (void)index;
  }
  // Called last, when the item has its new state and the bar has updated the drop-down and
  // indicator.
  virtual void didSelectedSegmentView(VZExtendSegmentView& bar, VZExtendItemView& item, long index) {
    (void)bar, (void)item, (void)index;
  }
};

// The filter bar of the shop and search lists: equal-width items that open a drop-down under
// the bar (type 1), cycle through sort states under a red indicator line (types 2 and 3) or act
// as plain buttons (type 0). A choice made in the drop-down goes to the owner, which then calls
// closeCurrentExtendViewAfterDataSourceChange.
class VZExtendSegmentView : public kit::View, public VZExtendItemViewDateSource, public VZExtendItemViewDelegate {
 public:
  static constexpr const char* kMismatchMessage = "error: 扩展视图与对应item的状态不匹配!";
  // Items are made shorter by a literal 2 in setupWithFrame, so a new height here needs the same
  // change there.
  static constexpr double kIndicatorHeight = 2;
  static constexpr double kIndicatorDuration = 0.5;

  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, long selectedIndex, long state,
                             std::weak_ptr<VZExtendSegmentViewDelegate> delegate,
                             std::weak_ptr<VZExtendSegmentViewDataSource> dataSource);
  void setupWithFrame(const kit::Rect& frame, long selectedIndex, long state);

  std::shared_ptr<VZExtendSegmentViewDataSource> dataSource() const { return dataSource_.lock(); }
  // Items already built stay as they are; the new source is used from their next state change on.
  void setDataSource(std::weak_ptr<VZExtendSegmentViewDataSource> d) { dataSource_ = std::move(d); }
  std::shared_ptr<VZExtendSegmentViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZExtendSegmentViewDelegate> d) { delegate_ = std::move(d); }
  // Without this view, type 1 items still change state on a tap but nothing opens.
  void setExtendView(std::shared_ptr<VZSelectionViewProtocal> v) { extendView_ = std::move(v); }
  std::shared_ptr<kit::View> superView() const { return superView_.lock(); }
  void setSuperView(std::weak_ptr<kit::View> v) { superView_ = std::move(v); }
  // When false, the indicator item keeps its state and line while a drop-down is open.
  void setHideIndicatorWhileExtendViewShowing(bool h) { hideIndicator_ = h; }
  const std::shared_ptr<kit::View>& indicatorView() const { return indicatorView_; }
  const std::shared_ptr<VZExtendItemView>& currentExtendView() const { return currentExtendView_; }
  const std::shared_ptr<VZExtendItemView>& currentIndicatorView() const { return currentIndicatorView_; }
  // Refreshed when a drop-down opens, not on each tap of an indicator item, so it can lag behind
  // that item's own state.
  long currentIndicatorViewState() const { return currentIndicatorViewState_; }
  std::vector<std::shared_ptr<VZExtendItemView>> items() const;

  void closeCurrentExtendViewAfterDataSourceChange();
  void saveCurrentIndicatorViewSateAndResetStateNormal();
  void recoverCurrentIndicatorViewFromSavedState();
  // Hides the line when the item's state is 0; otherwise fits it to the item's laid-out content.
  void indicateCurrentSelectedItem(VZExtendItemView& item);

  // VZExtendItemViewDateSource and VZExtendItemViewDelegate.
  std::optional<std::string> titleForItem(VZExtendItemView& item, long index, long state) override;
  kit::ImagePtr imageForItem(VZExtendItemView& item, long index, long state) override;
  void didTapBeforeStateChangeWithItem(VZExtendItemView& item) override;
  void didTapAfterStateChangeWithItem(VZExtendItemView& item) override;

  void drawRect(const kit::Rect& rect) override;
  bool drawsContent() const override { return true; }

 private:
  // Gives an owning pointer for a reference, to compare with the remembered items and to keep the
  // item alive during a callback.
  std::shared_ptr<VZExtendItemView> shared(VZExtendItemView& item) const;
  void resetExtendItemAndHide(bool animated);

  std::weak_ptr<VZExtendSegmentViewDataSource> dataSource_;
  std::weak_ptr<VZExtendSegmentViewDelegate> delegate_;
  std::shared_ptr<VZSelectionViewProtocal> extendView_;
  std::weak_ptr<kit::View> superView_;
  bool hideIndicator_ = false;
  std::shared_ptr<kit::View> indicatorView_;
  // The type 1 item last opened; it may remain set at state 0 after its drop-down was closed by a
  // tap elsewhere.
  std::shared_ptr<VZExtendItemView> currentExtendView_;
  std::shared_ptr<VZExtendItemView> currentIndicatorView_;
  long currentIndicatorViewState_ = 0;
};
