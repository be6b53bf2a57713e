/*
 * Turns the offset and drag changes of a scroll view into the states of a pull-to-refresh strip.
 * While a finger drags, the pulled distance switches between Idle and Pulling; a release while
 * Pulling starts the refresh, which opens the top inset. insetAdded_ remembers that share of the
 * inset, so the distance is still measured from the list's own resting top and endRefreshing can
 * take back just what was added.
 */
#include "lq/views/RefreshHeader.h"

#include "kit/lists/ScrollView.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/PanGestureRecognizer.h"

namespace lq {

std::shared_ptr<RefreshHeader> RefreshHeader::attachTo(const std::shared_ptr<kit::ScrollView>& scrollView,
                                                       Action action) {
  auto header = kit::make<RefreshHeader>();
  header->attach(scrollView, std::move(action));
  auto frame = header->frame();
  frame.origin.y = -kHeight;
  header->setFrame(frame);
  header->updateVisibility(*scrollView);
  return header;
}

std::string RefreshHeader::textForState(RefreshState state) const {
  switch (state) {
    case RefreshState::Pulling:
      return "松开立即刷新";
    case RefreshState::Refreshing:
      return "正在刷新数据";
    default:
      return "下拉可以刷新";
  }
}

// With a top inset of 64, an offset of -64 gives 0 and an offset of -100 gives 36. The share added
// for a refresh is subtracted first, so an open header does not shift the zero point.
double RefreshHeader::pulledDistance(const kit::ScrollView& scrollView) const {
  double restingTop = scrollView.contentInset().top - insetAdded_;
  return -(scrollView.contentOffset().y + restingTop);
}

void RefreshHeader::updateVisibility(const kit::ScrollView& scrollView) {
  setHidden(!isRefreshing() && !(scrollView.isDragging() && pulledDistance(scrollView) > 0));
}

void RefreshHeader::scrollViewOffsetChanged(kit::ScrollView& scrollView) {
  updateVisibility(scrollView);
  if (isRefreshing()) return;
  if (scrollView.isDragging()) {
    setState(pulledDistance(scrollView) > kHeight ? RefreshState::Pulling : RefreshState::Idle);
  } else if (state() == RefreshState::Pulling) {
    // Let go while pulled far enough: the list starts springing back.
    beginRefreshing();
  }
}

void RefreshHeader::scrollViewDragChanged(kit::ScrollView& scrollView) {
  auto gesture = scrollView.panGestureRecognizer()->state();
  if (gesture != kit::GestureRecognizerState::Ended && gesture != kit::GestureRecognizerState::Cancelled) return;
  // A release can show up here or as an offset change without dragging; whichever comes first
  // leaves Pulling, so the refresh starts once.
  if (state() == RefreshState::Pulling) beginRefreshing();
  updateVisibility(scrollView);
}

void RefreshHeader::beginRefreshing() {
  if (isRefreshing()) return;
  setState(RefreshState::Refreshing);
  setHidden(false);
  if (auto sv = scrollView()) {
    auto inset = sv->contentInset();
    inset.top += kHeight;
    // Set before the inset is applied, so that pulledDistance already agrees with the new inset if
    // the change reports an offset.
    insetAdded_ = kHeight;
    sv->setContentInset(inset);
    sv->setContentOffset({sv->contentOffset().x, -inset.top});
  }
  runAction();
}

void RefreshHeader::endRefreshing() {
  if (!isRefreshing()) return;
  setState(RefreshState::Idle);
  auto sv = scrollView();
  if (!sv) return;
  updateVisibility(*sv);
  auto inset = sv->contentInset();
  inset.top -= insetAdded_;
  insetAdded_ = 0;
  sv->setContentInset(inset);
  // Only a list resting above its new top is moved; one scrolled further down keeps its place.
  if (sv->contentOffset().y < -inset.top) sv->setContentOffset({sv->contentOffset().x, -inset.top}, true);
}

}  // namespace lq
