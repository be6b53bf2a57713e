/*
 * Shows a two-column panel over another view: the left table chooses a group, the right one lists
 * that group's entries, and a pick on the right hides the panel and then reports both rows. The
 * left selection is the group on display, the right selection is the picked row, and
 * originLeftIndex_ is the group that pick belongs to, so browsing other groups shows no false
 * mark. Both tables read their rows from the same two arrays, which must be replaced together and
 * followed by a reload.
 */
#include "ui/lists/VZCompoundListView.h"

#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZPlainView.h"
#include "kit/core/Expects.h"
#include "kit/views/TapGestureRecognizer.h"
#include "ui/lists/VZListCell.h"

namespace {
// Both the initial background and the end colour of the show animation, so the two states match.
const kit::Color kDimmed = kit::Color::blackColor().withAlpha(0.5);
}

std::shared_ptr<VZCompoundListView> VZCompoundListView::compoundListViewWithDataSourceForLeft(
    std::vector<std::string> left, Groups right, const kit::Rect& frame, double heightForTableView) {
  auto panel = kit::make<VZCompoundListView>();
  panel->initWithFrame(frame, heightForTableView);
  panel->leftDataSourceArray_ = std::move(left);
  panel->rightDataSourceArray_ = std::move(right);
  // The tables were created while the arrays were still empty, so they are reloaded once the data
  // is in place.
  panel->leftTableView_->reloadData();
  panel->rightTableView_->reloadData();
  return panel;
}

std::shared_ptr<VZCompoundListView> VZCompoundListView::compoundListViewWithDataSourceForLeft(
    std::vector<std::string> left, Groups right, const kit::Rect& frame) {
  // Tables as high as the frame leave the tap area below them with no height.
  return compoundListViewWithDataSourceForLeft(std::move(left), std::move(right), frame, frame.height());
}

// The frame covers the whole dimmed area and the height applies to the tables alone: 320 by 400
// with 300 gives two tables of 160 by 300 and a tap area of 320 by 100 beneath them. The panel
// stays hidden until showInView.
void VZCompoundListView::initWithFrame(const kit::Rect& frame, double heightForTableView) {
  View::initWithFrame(frame);
  setBackgroundColor(kDimmed);
  leftSelectedIndex_ = 0;
  rightSelectedIndex_ = 0;
  setHidden(true);
  const double w = frame.width(), h = frame.height(), t = heightForTableView;
  setupLeftTableViewWithFrame({0, 0, w * 0.5, t});
  setupRightTableViewWithFrame({w * 0.5, 0, w * 0.5, t});
  setupBottomAlphaViewWithFrame({0, t, w, h - t});
}

void VZCompoundListView::setupLeftTableViewWithFrame(const kit::Rect& frame) {
  leftTableView_ = kit::make<kit::TableView>();
  leftTableView_->initWithFrame(frame, kit::TableViewStyle::Plain);
  leftTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  leftTableView_->setShowsVerticalScrollIndicator(false);
  leftTableView_->setBackgroundColor(colorWithHex(0xF2F2F2));
  leftTableView_->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self<VZCompoundListView>()));
  leftTableView_->setDelegate(std::weak_ptr<kit::TableViewDelegate>(self<VZCompoundListView>()));
  addSubview(leftTableView_);
}

void VZCompoundListView::setupRightTableViewWithFrame(const kit::Rect& frame) {
  rightTableView_ = kit::make<kit::TableView>();
  rightTableView_->initWithFrame(frame, kit::TableViewStyle::Plain);
  rightTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  rightTableView_->setShowsVerticalScrollIndicator(false);
  rightTableView_->setBackgroundColor(colorWithHex(0xFFFFFF));
  rightTableView_->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self<VZCompoundListView>()));
  rightTableView_->setDelegate(std::weak_ptr<kit::TableViewDelegate>(self<VZCompoundListView>()));
  addSubview(rightTableView_);
}

void VZCompoundListView::setupBottomAlphaViewWithFrame(const kit::Rect& frame) {
  bottomAlphaView_ = vzview::filled(frame, kit::Color::clearColor());
  auto weak = weakSelf<VZCompoundListView>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The panel holds this view and, through it, the handler, so a strong reference would form a
  // cycle.
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto self = weak.lock()) self->tapToHide();
  });
  bottomAlphaView_->addGestureRecognizer(tap);
  addSubview(bottomAlphaView_);
}

// The left index must be settled before the right one, because currentGroup depends on it. A left
// index out of range falls back to 0 but is kept as it is in originLeftIndex_: with three groups,
// 9 shows group 0 and marks nothing on the right. A right selection of -1 means no row is chosen.
void VZCompoundListView::resetDataSourceForLeft(std::vector<std::string> left, Groups right, int64_t leftIndex,
                                                int64_t rightIndex) {
  originLeftIndex_ = leftIndex;
  leftDataSourceArray_ = std::move(left);
  rightDataSourceArray_ = std::move(right);
  leftSelectedIndex_ = vzindex::within(leftDataSourceArray_, leftIndex) ? leftIndex : 0;
  // The right index is checked against the entries of the chosen left group.
  const auto* group = currentGroup();
  rightSelectedIndex_ = group && vzindex::within(*group, rightIndex) ? rightIndex : -1;
  leftTableView_->reloadData();
  rightTableView_->reloadData();
}

void VZCompoundListView::resetDataSourceForLeft(std::vector<std::string> left, Groups right) {
  resetDataSourceForLeft(std::move(left), std::move(right), 0, 0);
}

// The pointer leads into rightDataSourceArray_, so it holds only until that array is replaced.
// Null means the selected left row has no group, which callers treat as an empty list.
const std::vector<std::string>* VZCompoundListView::currentGroup() const {
  if (!vzindex::within(rightDataSourceArray_, leftSelectedIndex_)) return nullptr;
  return &rightDataSourceArray_[static_cast<size_t>(leftSelectedIndex_)];
}

std::string VZCompoundListView::allHotBusinessAreaString() const {
  std::string out;
  if (rightDataSourceArray_.empty()) return out;
  const auto& first = rightDataSourceArray_.front();
  // Starts at 1 to leave out the group's first entry: {"x", "a", "b"} gives "a b". A group with
  // one entry or none gives an empty string.
  for (size_t i = 1; i < first.size(); ++i) {
    if (i > 1) out += " ";
    out += first[i];
  }
  return out;
}

// --- Showing and hiding

void VZCompoundListView::setHeight(kit::View& view, double height) {
  kit::Rect f = view.frame();
  view.setFrame({f.x(), f.y(), f.width(), height});
}

// The view must not be null. The animation runs whatever the flag says.
void VZCompoundListView::showInView(const std::shared_ptr<kit::View>& view, bool) {
  LQ_EXPECTS(view);
  // Keeps the panel alive while it changes parents, as removeFromSuperview may let go of its last
  // owner.
  auto keep = self<VZCompoundListView>();
  if (superView() != view) {
    removeFromSuperview();
    view->addSubview(keep);
    superView_ = view;
  }
  setHidden(false);
  setAlpha(1);
  view->bringSubviewToFront(keep);
  performShowAnimationWithCompletion(nullptr);
}

void VZCompoundListView::performShowAnimationWithCompletion(std::function<void()> completion) {
  setBackgroundColor(kit::Color::clearColor());
  // The full height is taken from the left table before both are collapsed, and both grow back to
  // it, so the tables are expected to be equally high.
  const double full = leftTableView_->frame().height();
  setHeight(*leftTableView_, 0);
  setHeight(*rightTableView_, 0);
  // The first block borrows local variables by reference and so has to run before this method
  // returns. The completion runs later and owns what it uses.
  kit::View::animateWithDuration(
      kAnimationDuration,
      [&] {
        setBackgroundColor(kDimmed);
        setHeight(*leftTableView_, leftTableView_->frame().height() + full);
        setHeight(*rightTableView_, rightTableView_->frame().height() + full);
      },
      [completion = std::move(completion)](bool) {
        if (completion) completion();
      });
}

void VZCompoundListView::hideWithAnimated(bool animated) {
  hideWithAnimated(animated, nullptr);
}

// The flag has no effect: hiding is animated either way.
void VZCompoundListView::hideWithAnimated(bool, std::function<void()> completion) {
  performHideAnimationWithCompletion(std::move(completion));
}

void VZCompoundListView::performHideAnimationWithCompletion(std::function<void()> completion) {
  // Remembered before the tables shrink, because the next show reads its target height from the
  // left table.
  const double full = leftTableView_->frame().height();
  auto weak = weakSelf<VZCompoundListView>();
  kit::View::animateWithDuration(
      kAnimationDuration,
      [&] {
        setBackgroundColor(kit::Color::clearColor());
        setHeight(*leftTableView_, 0);
        setHeight(*rightTableView_, 0);
      },
      [weak, full, completion = std::move(completion)](bool) {
        auto self = weak.lock();
        // If the panel is gone by the end of the animation, the completion is not called.
        if (!self) return;
        // Hidden first, so that putting the heights back can't be seen. The completion runs
        // between the two and finds the panel already hidden.
        self->setHidden(true);
        if (completion) completion();
        setHeight(*self->leftTableView_, full);
        setHeight(*self->rightTableView_, full);
      });
}

void VZCompoundListView::tapToHide() {
  // Just reports the tap; the panel stays up unless the block hides it.
  if (didHiddenAtTapBottomArea_) didHiddenAtTapBottomArea_();
}

// --- Tables

int64_t VZCompoundListView::numberOfRowsInSection(kit::TableView& table, int64_t) {
  if (&table == leftTableView_.get()) return static_cast<int64_t>(leftDataSourceArray_.size());
  // The right table's length follows the left selection, so a change on the left needs a reload on
  // the right.
  const auto* group = currentGroup();
  return group ? static_cast<int64_t>(group->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> VZCompoundListView::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath& ip) {
  const bool left = &table == leftTableView_.get();
  // Separate identifiers keep the two cell types in separate reuse pools, so a left cell is never
  // handed out as a right one.
  const char* identifier = left ? kLeftCellIdentifier : kRightCellIdentifier;
  auto cell = vzcells::reusable<VZListCell>(table, identifier, kit::TableViewCellStyle::Default,
                                            [&](VZListCell& made) { made.setType(left ? 0 : 1); });
  const auto row = static_cast<size_t>(ip.row);
  if (left) {
    cell->fillCellWithObject(row < leftDataSourceArray_.size() ? leftDataSourceArray_[row] : std::string());
    // Set for both outcomes, since a reused cell still carries the mark of its former row.
    cell->setIsSelected(ip.row == leftSelectedIndex_);
  } else {
    const auto* group = currentGroup();
    cell->fillCellWithObject(group && row < group->size() ? (*group)[row] : std::string());
    // The row number alone isn't enough: after picking row 2 of group 1, row 2 of group 0 must
    // stay unmarked while that group is on display.
    cell->setIsSelected(leftSelectedIndex_ == originLeftIndex_ && ip.row == rightSelectedIndex_);
  }
  return cell;
}

void VZCompoundListView::markCell(kit::TableView& table, int64_t row, bool selected) {
  // Negative means no selection. When the table has no cell for the row nothing is done here, as
  // cellForRowAtIndexPath sets the mark when it next supplies one.
  if (row < 0) return;
  if (auto cell = std::dynamic_pointer_cast<VZListCell>(table.cellForRowAtIndexPath({0, row})))
    cell->setIsSelected(selected);
}

void VZCompoundListView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  const int64_t r = ip.row;
  if (&table == leftTableView_.get()) {
    // Tapping the group already on display changes nothing. Another group becomes the one
    // displayed, but the earlier pick and its group are kept and nothing is reported, so going
    // back shows the mark again.
    if (r == leftSelectedIndex_) return;
    markCell(table, leftSelectedIndex_, false);
    leftSelectedIndex_ = r;
    markCell(table, r, true);
    rightTableView_->reloadData();
    return;
  }
  // The old mark is cleared before the index is overwritten, as the index is the only record of
  // which row had it.
  markCell(table, rightSelectedIndex_, false);
  rightSelectedIndex_ = r;
  markCell(table, r, true);
  // Ties the picked row to the displayed group; from here on the mark shows in this group alone.
  originLeftIndex_ = leftSelectedIndex_;
  auto weak = weakSelf<VZCompoundListView>();
  hideWithAnimated(true, [weak] {
    auto self = weak.lock();
    if (!self || !self->isHidden() || !self->didSelectedRightItemBlock_) return;
    // Read at this moment: the data may have changed during the hide.
    const int64_t li = self->leftSelectedIndex_;
    // An index that no longer fits the data is reported as -1 with an empty text, each side on its
    // own: a valid group can come with -1 on the right.
    const bool leftOk = vzindex::within(self->leftDataSourceArray_, li);
    const auto* group = self->currentGroup();
    const int64_t ri = self->rightSelectedIndex_;
    const bool rightOk = group && vzindex::within(*group, ri);
    // Calls a copy, so the block may replace the stored one while it runs. The texts are passed as
    // copies too, so it may also reset the data.
    auto block = self->didSelectedRightItemBlock_;
    block(leftOk ? li : -1, leftOk ? self->leftDataSourceArray_[static_cast<size_t>(li)] : std::string(),
          rightOk ? ri : -1, rightOk ? (*group)[static_cast<size_t>(ri)] : std::string());
  });
}
