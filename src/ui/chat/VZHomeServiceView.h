#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"

// The customer-service popup of the Home tab: a dimmer over the key window and, under a small
// pointer at the top right, a sheet headed "客服中心" with the buttons "在线客服" (index 0) and
// "客服电话" (1), then one row per title (2 + row). A choice hands its index to the selection
// block and closes the popup at once. A tap on the dimmer above the sheet closes it, animated;
// the sheet can be dragged down (a long or fast drag closes it, a short one springs back).
class VZHomeServiceView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  using SelectBlock = std::function<void(long index)>;
  static constexpr double kRestTop = 66;       // the sheet's frame before it is shown
  static constexpr double kShownTop = 76;      // the sheet's top edge while it is shown
  static constexpr double kCloseTop = 126;     // a slow drag past this closes the popup
  static constexpr double kFlickSpeed = 1000;  // points per second downwards that close it
  static constexpr double kDimmerAlpha = 0.65;
  static constexpr const char* kCellIdentifier = "cell";

  void initWithFrame(const kit::Rect& frame) override;
  // The popup the size of the screen with one row per title; the images are kept, not shown.
  virtual void initWithTitles(const std::vector<std::string>& titles,
                              const std::optional<std::vector<kit::ImagePtr>>& images);
  void setSelectRowAtIndex(SelectBlock block) { selectRowAtIndex_ = std::move(block); }

  // Adds the popup to the key window and animates it in.
  void show();
  // Animated: dismiss(true).
  void dismiss();
  // Animated, the popup fades and shrinks towards the pointer before it leaves its window;
  // otherwise it leaves at once.
  void dismiss(bool animated);
  // What a header button or a row reports: the index to the block, then the popup closes at once.
  void selectIndex(long index);

  // The tap on the dimmer and the drag on the sheet.
  void tapGesture(kit::GestureRecognizer& tap);
  void gestureRecognizerSwip(kit::GestureRecognizer& pan);

  // The drag accumulator that all popups of the process share.
  static double dragAccumulator();
  static void setDragAccumulatorForTests(double value);

  const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::TableView>& tableView();
  const std::shared_ptr<kit::ImageView>& trangele() const { return trangele_; }
  const std::vector<std::string>& titleArray() const { return titleArray_; }
  const std::vector<kit::ImagePtr>& imageArray() const { return imageArray_; }
  kit::Point showPoint() const { return showPoint_; }
  void setShowPoint(kit::Point p) { showPoint_ = p; }
  const std::optional<kit::Color>& borderColor() const { return borderColor_; }
  void setBorderColor(std::optional<kit::Color> c) { borderColor_ = c; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  // "在线客服" and "客服电话".
  const std::vector<std::shared_ptr<kit::Button>>& headerButtons() const { return headerButtons_; }
  // The sheet's top edge.
  double sheetTop() const;

  // Table.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 private:
  std::shared_ptr<kit::View> makeHeader(double width);
  void moveSheetTo(double top);
  void setPointerFrame(double y, double height);
  void springBack();

  std::shared_ptr<kit::View> bgView_;
  std::shared_ptr<kit::TableView> tableView_;
  std::shared_ptr<kit::ImageView> trangele_;
  std::vector<std::string> titleArray_;
  std::vector<kit::ImagePtr> imageArray_;
  kit::Point showPoint_;
  std::optional<kit::Color> borderColor_;
  SelectBlock selectRowAtIndex_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::vector<std::shared_ptr<kit::Button>> headerButtons_;
};
