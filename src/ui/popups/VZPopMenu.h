#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"

// What the two pop-up menus (VZpopView, VZRadioSet) are alike: rows of titles with optional
// icons (shown only when there are as many icons as titles) in a still table, opened around a
// point of the key window over a transparent full-screen button, so that a tap anywhere else
// closes the menu; a tap on a row reports the row and closes it. Each menu gives its frame, its
// table's frame and row height, its cells and its drawing.
class VZPopMenu : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  using SelectRow = std::function<void(int64_t row)>;

  // Stores the point (key-window coordinates), the titles and the icon names, then sizes the menu
  // with getViewFrame and adds its table.
  virtual void initWithPoint(kit::Point point, std::vector<std::string> titles, std::vector<std::string> images);

  virtual kit::Rect getViewFrame() const = 0;
  void dismiss();
  virtual void dismiss(bool animated);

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

  bool drawsContent() const override { return true; }

  // Table.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  void willDisplayCell(kit::TableView&, kit::TableViewCell&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 protected:
  // The table's frame in a menu of this frame, and its rows' height.
  virtual kit::Rect tableFrame(const kit::Rect& frame) const = 0;
  virtual double rowHeight() const = 0;
  bool showsIcons() const { return imageArray_.size() == titleArray_.size(); }
  // Puts the menu on a new backdrop in the window and grows it out of its point; `grown` runs
  // when it stands.
  void present(kit::View& window, std::function<void()> grown);

  std::vector<std::string> titleArray_;
  std::vector<std::string> imageArray_;
  std::weak_ptr<kit::Button> handerView_;
  kit::Point showPoint_;

 private:
  SelectRow selectRowAtIndex_;
  std::shared_ptr<kit::TableView> tableView_;
};
