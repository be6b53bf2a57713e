#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"

// A small bubble menu that hangs below a point of the key window (the shop and post pages open
// it from their navigation-bar button): a few rows of titles with optional icons over a
// stretchable bubble picture. While it is open a transparent full-screen button lies under it,
// so a tap anywhere else closes it; a tap on a row reports the row and closes it.
class VZpopView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  using SelectRow = std::function<void(int64_t row)>;
  static constexpr double kRowHeight = 42;
  static constexpr double kArrowHeight = 9;
  static constexpr const char* kCellIdentifier = "StoreMoreInfoCell";

  // Stores the point (key-window coordinates), the titles and the icon names (icons show only
  // when there are as many as titles), then sizes the menu with getViewFrame.
  virtual void initWithPoint(kit::Point point, std::vector<std::string> titles, std::vector<std::string> images);
  void initWithFrame(const kit::Rect& frame) override;

  kit::Rect getViewFrame() const;
  void show();
  void dismiss();
  void dismiss(bool animated);

  const SelectRow& selectRowAtIndex() const { return selectRowAtIndex_; }
  void setSelectRowAtIndex(SelectRow callback) { selectRowAtIndex_ = std::move(callback); }
  const std::shared_ptr<kit::TableView>& tableView();
  const std::vector<std::string>& titleArray() const { return titleArray_; }
  void setTitleArray(std::vector<std::string> titles) { titleArray_ = std::move(titles); }
  const std::vector<std::string>& imageArray() const { return imageArray_; }
  void setImageArray(std::vector<std::string> images) { imageArray_ = std::move(images); }
  // The backdrop while the menu is on screen (the window owns it).
  std::shared_ptr<kit::Button> handerView() const { return handerView_.lock(); }
  kit::Point showPoint() const { return showPoint_; }
  void setShowPoint(kit::Point p) { showPoint_ = p; }
  bool isAnimating() const { return animating_; }

  void drawRect(const kit::Rect& rect) override;
  bool drawsContent() const override { return true; }

  // Table.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void willDisplayCell(kit::TableView&, kit::TableViewCell&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 private:
  bool showsIcons() const { return imageArray_.size() == titleArray_.size(); }

  bool animating_ = false;
  SelectRow selectRowAtIndex_;
  std::shared_ptr<kit::TableView> tableView_;
  std::vector<std::string> titleArray_;
  std::vector<std::string> imageArray_;
  std::weak_ptr<kit::Button> handerView_;
  kit::Point showPoint_;
};
