#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Make.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"

// One row's choice in the shop filter.
class filterItem : public kit::Object {
 public:
  bool selected = false;
  int64_t enumNum = 0;
  void setSelectedNO() { selected = false; }
};

// The shop list's filter panel over the whole screen: a black veil and, under the navigation bar,
// a white panel of filter rows that pops open from below a triangle pointing at the "筛选"
// button. Row 0 ("all") and the other rows are never marked together. "确定" closes the panel and
// hands the view to `sureHandle`; a tap on the veil above the panel, or dragging the panel down,
// closes it without confirming. The marks live in `dropItems` and survive closing.
class VZFilterStoreView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  using SureHandle = std::function<void(VZFilterStoreView& view)>;
  static constexpr const char* kCellIdentifier = "dropIdentifier";
  // Where the panel rests, where the triangle rests, and how far down a drag may end and spring
  // back.
  static constexpr double kPanelTop = 76;
  static constexpr double kTriangleTop = 66;
  static constexpr double kCloseBelow = 126;
  static constexpr double kVeilAlpha = 0.65;

  // Titles and icon names (type "png"; an empty name shows no icon), one per row.
  virtual void initWithTitles(std::vector<std::string> titles, std::vector<std::string> images);
  void show();
  void dismiss();
  void dismiss(bool hide);

  const std::vector<std::shared_ptr<filterItem>>& dropItems() const { return dropItems_; }
  const std::vector<std::string>& titleArray() const { return titleArray_; }
  const std::vector<std::string>& imageArray() const { return imageArray_; }
  void setSureHandle(SureHandle handle) { sureHandle_ = std::move(handle); }
  const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<kit::ImageView>& trangele() const { return trangele_; }
  const std::shared_ptr<kit::View>& top() const { return top_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& sureButton() const { return sureButton_; }

  // Actions.
  void sureClick();
  void tapGesture(kit::GestureRecognizer& tap);
  void gestureRecognizerSwip(kit::GestureRecognizer& pan);

  // Table.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 1; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  void topSet();
  kit::Rect panelFrame() const;
  kit::Rect triangleFrame() const;
  double veilAlphaAt(double panelTop) const { return 1 - (panelTop / kCloseBelow) * kVeilAlpha; }
  // The triangle's frame while the panel's top is at `panelTop` (stretched down to a panel close
  // under it, else riding 10 points above the panel).
  void followPanel(double panelTop, bool anchoredAtRest);

  std::vector<std::shared_ptr<filterItem>> dropItems_;
  std::vector<std::string> titleArray_, imageArray_;
  SureHandle sureHandle_;
  std::shared_ptr<kit::View> bgView_;
  std::shared_ptr<kit::TableView> tableView_;
  std::shared_ptr<kit::ImageView> trangele_;
  std::shared_ptr<kit::View> top_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::View> titleLine_;
  std::shared_ptr<kit::Button> sureButton_;
  std::shared_ptr<kit::PanGestureRecognizer> pan_;
  double offsetY_ = 0;
};
