#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/search/PopFilterDelegate.h"

class VZFilterView;
class VZGoodsPromotionItem;

// The tag filter pop-up: a dimmed layer over the whole window, a small pointer and a rounded sheet
// titled "筛选" holding the tag filter panel. It grows out of the pointer when shown, closes on a
// tap above the sheet or when the sheet is dragged down far or fast, and tells its delegate of
// confirms, resets and activity taps. Each pop-up keeps its own sheet line `sheetTop`, set by its
// initialiser. The owner follows the chosen tags through one typed observer.
class VZPopFilterView : public kit::View {
 public:
  // The chosen tags' names, in the order they were chosen.
  using Selection = std::vector<std::string>;
  using SelectionObserver = std::function<void(const Selection& now, const Selection& before)>;
  using Activities = std::vector<std::shared_ptr<VZGoodsPromotionItem>>;

  static constexpr double kPlainSheetTop = 74;
  static constexpr double kOpenAlpha = 0.65;
  // A drag released this far below the sheet line, or faster downwards, closes the pop-up.
  static constexpr double kCloseDistance = 50, kCloseVelocity = 1000;

  // The plain pop-up: the sheet line at 74, the pointer near the right edge.
  virtual void initWithFrame(const kit::Rect& frame, bool showSubscribeMode, Activities activityArray);
  // The pointer at a point, the sheet line 12 points below it.
  virtual void initWithFrame(const kit::Rect& frame, kit::Point indicativePoint, bool showSubscribeMode,
                             Activities activityArray);
  void initWithFrame(const kit::Rect& frame) override { initWithFrame(frame, false, {}); }

  std::shared_ptr<PopFilterDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PopFilterDelegate> d) { delegate_ = std::move(d); }
  bool showSubscribeMode() const { return showSubscribeMode_; }
  const Activities& activityArray() const { return activityArray_; }
  double sheetTop() const { return sheetTop_; }

  void show();
  void dismiss() { dismiss(true); }
  // Closes the sheet when animated; does nothing otherwise.
  void dismiss(bool animated);
  // The number of service modes in a filter mode (bit 0 at the shop, bit 1 at home).
  static int64_t modeCount(int64_t subscribeMode);

  const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::ImageView>& trangele() const { return trangele_; }
  const std::shared_ptr<kit::ScrollView>& tableView() const { return tableView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<VZFilterView>& fView() const { return fView_; }
  // The sheet's frame while closed.
  kit::Rect restFrame() const;

  const Selection& selectArray() const { return selectArray_; }
  // Replaces the chosen tags and tells the observer.
  void setSelectArray(Selection selection);
  void setSelectionObserver(SelectionObserver observer) { observer_ = std::move(observer); }
  // The confirm button of the filter panel.
  void sureButtonClicked();

  void tapGesture(kit::GestureRecognizer& recognizer);
  void gestureRecognizerSwip(kit::GestureRecognizer& recognizer);

 private:
  void build(double sheetTop, kit::Rect pointerFrame);
  void setupTopTitleView();
  void placePointer(double sheetY);
  double dimAlphaFor(double sheetY) const;

  std::weak_ptr<PopFilterDelegate> delegate_;
  bool showSubscribeMode_ = false;
  Activities activityArray_;
  double sheetTop_ = kPlainSheetTop;
  std::shared_ptr<kit::View> bgView_;
  std::shared_ptr<kit::ImageView> trangele_;
  std::shared_ptr<kit::ScrollView> tableView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::View> titleLine_;
  std::shared_ptr<VZFilterView> fView_;
  kit::Point startPoint_;
  double dragOffset_ = 0;
  bool confirmedOnce_ = false;
  Selection selectArray_;
  SelectionObserver observer_;
};
