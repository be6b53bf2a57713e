#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"

// A dark rounded menu with a downward arrow at its bottom edge, centred 3 points above its
// point: rows of grey centred titles with optional icons. Opens and closes like VZpopView, but
// has no guard against re-entry and tells its dismissBlock of every closing.
class VZRadioSet : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  using SelectRow = std::function<void(int64_t row)>;
  using Dismissed = std::function<void()>;
  static constexpr double kRowHeight = 28;
  static constexpr double kArrowHeight = 10;
  // The right-hand limit of the menu's x, fixed rather than taken from the screen.
  static constexpr double kRightLimit = 315;
  static constexpr const char* kCellIdentifier = "cell";

  virtual void initWithPoint(kit::Point point, std::vector<std::string> titles, std::vector<std::string> images);
  void initWithFrame(const kit::Rect& frame) override;

  kit::Rect getViewFrame() const;
  void show();
  void dismiss();
  void dismiss(bool animated);

  const SelectRow& selectRowAtIndex() const { return selectRowAtIndex_; }
  void setSelectRowAtIndex(SelectRow callback) { selectRowAtIndex_ = std::move(callback); }
  const Dismissed& dismissBlock() const { return dismissBlock_; }
  void setDismissBlock(Dismissed callback) { dismissBlock_ = std::move(callback); }
  const std::shared_ptr<kit::TableView>& tableView();
  const std::vector<std::string>& titleArray() const { return titleArray_; }
  void setTitleArray(std::vector<std::string> titles) { titleArray_ = std::move(titles); }
  const std::vector<std::string>& imageArray() const { return imageArray_; }
  void setImageArray(std::vector<std::string> images) { imageArray_ = std::move(images); }
  // The backdrop while the menu is on screen (the window owns it).
  std::shared_ptr<kit::Button> handerView() const { return handerView_.lock(); }
  kit::Point showPoint() const { return showPoint_; }
  void setShowPoint(kit::Point p) { showPoint_ = p; }

  void drawRect(const kit::Rect& rect) override;
  bool drawsContent() const override { return true; }

  // Table.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void willDisplayCell(kit::TableView&, kit::TableViewCell&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 private:
  bool showsIcons() const { return imageArray_.size() == titleArray_.size(); }

  SelectRow selectRowAtIndex_;
  Dismissed dismissBlock_;
  std::shared_ptr<kit::TableView> tableView_;
  std::vector<std::string> titleArray_;
  std::vector<std::string> imageArray_;
  std::weak_ptr<kit::Button> handerView_;
  kit::Point showPoint_;
};
