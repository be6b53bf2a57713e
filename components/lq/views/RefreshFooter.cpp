/*
 * Keeps a strip just below the scroll view's content and starts loading when the user scrolls to
 * the end. Each offset change first moves the strip to the current content height, then tests
 * state, visibility and movement before beginRefreshing() runs the action. The state is the lock:
 * loading starts from Idle alone, so the owner must end or reset it before the next load.
 */
#include "lq/views/RefreshFooter.h"

#include "kit/lists/ScrollView.h"

namespace lq {

std::shared_ptr<RefreshFooter> RefreshFooter::attachTo(const std::shared_ptr<kit::ScrollView>& scrollView,
                                                       Action action) {
  auto footer = kit::make<RefreshFooter>();
  footer->attach(scrollView, std::move(action));
  // Places the footer now, since the observers move it no earlier than the next scroll or drag.
  footer->place(*scrollView);
  return footer;
}

std::string RefreshFooter::textForState(RefreshState state) const {
  switch (state) {
    case RefreshState::Refreshing:
      return "正在加载数据";
    case RefreshState::NoMoreData:
      return "没有更多了哦";
    default:
      return "";
  }
}

void RefreshFooter::place(kit::ScrollView& scrollView) {
  auto frame = this->frame();
  frame.origin.y = scrollView.contentSize().height;
  // This runs on every offset change, so the frame is set just when the content height has moved
  // it.
  if (frame != this->frame()) setFrame(frame);
}

bool RefreshFooter::reachedEnd(const kit::ScrollView& scrollView) const {
  const auto inset = scrollView.contentInset();
  double y = scrollView.contentOffset().y;
  // Only an upward scroll past the top can reach the end (a pull on the header cannot).
  if (y <= -inset.top) return false;
  double visibleBottom = y + scrollView.bounds().size.height;
  // With a height of 480, content of 1000 and a bottom inset of 54, the end is reached from y =
  // 574. Content shorter than the view meets this as soon as y passes the top.
  return visibleBottom >= scrollView.contentSize().height + inset.bottom;
}

void RefreshFooter::scrollViewOffsetChanged(kit::ScrollView& scrollView) {
  place(scrollView);
  if (state() != RefreshState::Idle || isHidden()) return;
  // Offset changes made by code, with no drag or deceleration going on, do not load.
  if (!scrollView.isDragging() && !scrollView.isDecelerating()) return;
  if (reachedEnd(scrollView)) beginRefreshing();
}

void RefreshFooter::scrollViewDragChanged(kit::ScrollView& scrollView) {
  place(scrollView);
}

void RefreshFooter::beginRefreshing() {
  if (state() != RefreshState::Idle) return;
  // Set before the action, so an action that ends the refresh at once leaves the footer idle
  // instead of stuck refreshing.
  setState(RefreshState::Refreshing);
  runAction();
}

void RefreshFooter::endRefreshing() {
  setState(RefreshState::Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData() {
  setState(RefreshState::NoMoreData);
}

void RefreshFooter::resetNoMoreData() {
  // A refresh in progress keeps its state; this just lifts the end-of-list stop.
  if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

}  // namespace lq
