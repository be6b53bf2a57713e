#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/lists/TableView.h"
#include "kit/views/View.h"
#include "ui/controls/VZSelectionViewProtocal.h"

// A panel that drops down below a filter bar for a choice in two steps: a category in the left
// column, then one of its entries in the right column. Choosing an entry closes the panel and
// reports both choices. The columns fill the panel's upper part (the table height); the strip
// below is transparent over a dimmed background and asks the owner to close the panel when
// tapped. Showing and hiding always animate.
class VZCompoundListView : public kit::View,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public VZSelectionViewProtocal {
 public:
  using Groups = std::vector<std::vector<std::string>>;
  // (left index, left entry, right index, right entry); an index out of range comes as -1 with
  // an empty entry.
  using DidSelectRight =
      std::function<void(int64_t leftIndex, const std::string& left, int64_t rightIndex, const std::string& right)>;
  using DidHide = std::function<void()>;
  static constexpr double kRowHeight = 44;
  static constexpr double kAnimationDuration = 0.3;
  static constexpr const char* kLeftCellIdentifier = "VZLeftListCell";
  static constexpr const char* kRightCellIdentifier = "VZRightListCell";

  static std::shared_ptr<VZCompoundListView> compoundListViewWithDataSourceForLeft(std::vector<std::string> left,
                                                                                   Groups right, const kit::Rect& frame,
                                                                                   double heightForTableView);
  // The table height is the frame's height (no backdrop strip).
  static std::shared_ptr<VZCompoundListView> compoundListViewWithDataSourceForLeft(std::vector<std::string> left,
                                                                                   Groups right,
                                                                                   const kit::Rect& frame);
  virtual void initWithFrame(const kit::Rect& frame, double heightForTableView);

  void resetDataSourceForLeft(std::vector<std::string> left, Groups right, int64_t leftSelectedIndex,
                              int64_t rightSelectedIndex);
  void resetDataSourceForLeft(std::vector<std::string> left, Groups right);

  // VZSelectionViewProtocal (the flag is accepted and not consulted).
  void showInView(const std::shared_ptr<kit::View>& view, bool animated) override;
  void hideWithAnimated(bool animated) override;
  bool showingInSuperView() const override { return !isHidden(); }
  void hideWithAnimated(bool animated, std::function<void()> completion);

  // The entries of the first group from the second on, joined by one blank.
  std::string allHotBusinessAreaString() const;

  const DidSelectRight& didSelectedRightItemBlock() const { return didSelectedRightItemBlock_; }
  void setDidSelectedRightItemBlock(DidSelectRight block) { didSelectedRightItemBlock_ = std::move(block); }
  void setDidHiddenAtTapBottomArea(DidHide block) { didHiddenAtTapBottomArea_ = std::move(block); }

  const std::shared_ptr<kit::TableView>& leftTableView() const { return leftTableView_; }
  const std::shared_ptr<kit::TableView>& rightTableView() const { return rightTableView_; }
  const std::shared_ptr<kit::View>& bottomAlphaView() const { return bottomAlphaView_; }
  const std::vector<std::string>& leftDataSourceArray() const { return leftDataSourceArray_; }
  const Groups& rightDataSourceArray() const { return rightDataSourceArray_; }
  std::shared_ptr<kit::View> superView() const { return superView_.lock(); }
  int64_t leftSelectedIndex() const { return leftSelectedIndex_; }
  int64_t rightSelectedIndex() const { return rightSelectedIndex_; }

  void tapToHide();

  // Tables.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 1; }
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  void setupLeftTableViewWithFrame(const kit::Rect& frame);
  void setupRightTableViewWithFrame(const kit::Rect& frame);
  void setupBottomAlphaViewWithFrame(const kit::Rect& frame);
  void performShowAnimationWithCompletion(std::function<void()> completion);
  void performHideAnimationWithCompletion(std::function<void()> completion);
  // The right group of the current left choice, or null.
  const std::vector<std::string>* currentGroup() const;
  void markCell(kit::TableView& table, int64_t row, bool selected);
  static void setHeight(kit::View& view, double height);

  int64_t originLeftIndex_ = 0;
  std::shared_ptr<kit::TableView> leftTableView_;
  std::shared_ptr<kit::TableView> rightTableView_;
  std::shared_ptr<kit::View> bottomAlphaView_;
  DidSelectRight didSelectedRightItemBlock_;
  DidHide didHiddenAtTapBottomArea_;
  std::vector<std::string> leftDataSourceArray_;
  Groups rightDataSourceArray_;
  std::weak_ptr<kit::View> superView_;
  int64_t leftSelectedIndex_ = 0;
  int64_t rightSelectedIndex_ = 0;
};
