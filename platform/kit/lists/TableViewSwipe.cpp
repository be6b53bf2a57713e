// A table view's swipe to delete: the pan that reveals a row's delete button, the button and its
// commit.
#include <algorithm>

#include "kit/lists/TableView.h"
#include "kit/views/PanGestureRecognizer.h"

namespace kit {

// The two missing answers count differently: a data source that does not say whether the row can
// be edited means no, while a delegate that gives no style means Delete.
bool TableView::canSwipe(const IndexPath& ip) {
  auto ds = dataSource();
  if (editing_ || !ds || !validIndexPath(ip)) return false;
  if (ds->canEditRowAtIndexPath(*this, ip) != std::optional<bool>(true)) return false;
  auto d = delegate();
  auto style = d ? d->editingStyleForRowAtIndexPath(*this, ip) : std::nullopt;
  return style.value_or(TableViewCellEditingStyle::Delete) == TableViewCellEditingStyle::Delete;
}

std::string TableView::deleteTitle(const IndexPath& ip) {
  auto d = delegate();
  auto title = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip) : std::nullopt;
  return title.value_or("删除");
}

// Shows the given width of the row's delete button and records the row as swiped. A row without a
// visible cell is left alone.
void TableView::setSwipe(const IndexPath& ip, double reveal) {
  auto it = visible_.find(ip);
  if (it == visible_.end()) return;
  std::weak_ptr<TableView> weak = self<TableView>();
  // The callback keeps the cell and not the index path, so commitSwipe looks up where the cell is
  // at the time of the tap.
  const TableViewCell* cell = it->second.get();
  it->second->setDeleteConfirmation(reveal, deleteTitle(ip), [weak, cell] {
    if (auto table = weak.lock()) table->commitSwipe(cell);
  });
  // During a drag the row stays recorded even at reveal 0, so the finger can pull the button out
  // again. Outside a drag, 0 clears it.
  swipedRow_ = reveal > 0 || swiping_ ? std::optional<IndexPath>(ip) : std::nullopt;
}

void TableView::hideSwipe() {
  if (!swipedRow_) return;
  auto ip = *swipedRow_;
  swiping_ = false;
  swipedRow_.reset();
  if (auto it = visible_.find(ip); it != visible_.end()) it->second->setDeleteConfirmation(0, {}, nullptr);
}

void TableView::commitSwipe(const TableViewCell* cell) {
  auto ip = indexPathForCell(cell);
  // A tap counts only for the row whose button is shown and not while a drag is still going on.
  if (!ip || swipedRow_ != ip || swiping_) return;
  // The data source may let go of the table while it handles the commit.
  auto keep = self<TableView>();
  // The button goes away and swipedRow_ is cleared before the data source changes its rows, since
  // the path may then name another row.
  hideSwipe();
  if (auto ds = dataSource()) ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *ip);
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (&recognizer == panGestureRecognizer().get() && !isEditing()) {
    Point t = panGestureRecognizer()->translationInView(this);
    Point at = panGestureRecognizer()->locationInView(this);
    // Location minus translation is where the finger went down: at (200, 310) after moving (-30,
    // 10) it started at (230, 300). The row under that point is the one swiped.
    auto ip = indexPathForRowAtPoint({at.x - t.x, at.y - t.y});
    if (std::abs(t.x) > std::abs(t.y) && ip && (swipedRow_ || (t.x < 0 && canSwipe(*ip)))) return true;
  }
  return ScrollView::gestureRecognizerShouldBegin(recognizer);
}

// Returns true when the swipe takes this pan event. Began decides whether the pan is a swipe at
// all, Changed moves the button, and Ended or Cancelled settles it open or shut.
bool TableView::consumesPan(PanGestureRecognizer& pan) {
  Point t = pan.translationInView(this);
  switch (pan.state()) {
    case GestureRecognizerState::Began: {
      Point at = pan.locationInView(this);
      auto ip = indexPathForRowAtPoint({at.x - t.x, at.y - t.y});
      bool sideways = std::abs(t.x) > std::abs(t.y);
      if (sideways && ip && swipedRow_ && *swipedRow_ != *ip) {
        // One row at a time: a swipe on another row only hides the shown button.
        hideSwipe();
        // Set after hideSwipe, which clears this flag. The pan stays taken until it ends, though
        // it moves no button.
        swiping_ = true;
        // A negative base marks a pan that only hides a button; the later states test for it.
        swipeBase_ = -1;
        return true;
      }
      bool onShown = swipedRow_ && ip && *swipedRow_ == *ip;
      // A row whose button is shown accepts a sideways pan in both directions; another row needs a
      // leftward one and must pass canSwipe.
      if (!sideways || !ip || (!onShown && (t.x >= 0 || !canSwipe(*ip)))) {
        hideSwipe();
        return false;
      }
      swiping_ = true;
      // Starting from the current reveal avoids a jump: with 80 shown, a drag of 30 to the right
      // leaves 50.
      swipeBase_ = visible_.count(*ip) ? visible_[*ip]->deleteConfirmationReveal() : 0;
      swipedRow_ = ip;
      [[fallthrough]];
    }
    case GestureRecognizerState::Changed: {
      if (!swiping_) return false;
      if (swipeBase_ < 0 || !swipedRow_) return true;  // a swipe that only hid a button
      auto it = visible_.find(*swipedRow_);
      if (it == visible_.end()) return true;
      double full = it->second->deleteConfirmationWidth(deleteTitle(*swipedRow_));
      // Leftward movement is negative, so subtracting it widens the button, up to its full width.
      setSwipe(*swipedRow_, std::clamp(swipeBase_ - t.x, 0.0, full));
      return true;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
      if (!swiping_) return false;
      swiping_ = false;
      if (swipeBase_ < 0 || !swipedRow_ || !visible_.count(*swipedRow_)) {
        hideSwipe();
        return true;
      }
      auto cell = visible_[*swipedRow_];
      double reveal = cell->deleteConfirmationReveal();
      double full = cell->deleteConfirmationWidth(deleteTitle(*swipedRow_));
      double vx = pan.state() == GestureRecognizerState::Ended ? pan.velocityInView(this).x : 0;
      // With a full width of 80, a reveal of 50 opens when released at rest, and a reveal of 10
      // opens at a speed of -600. A reveal of 70 at +600 closes, and so does a cancelled pan.
      bool open = pan.state() == GestureRecognizerState::Ended && (reveal > full / 2 || vx < -500) && vx < 500;
      if (open)
        setSwipe(*swipedRow_, full);
      else
        hideSwipe();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kit
