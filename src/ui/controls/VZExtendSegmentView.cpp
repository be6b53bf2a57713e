/*
 * Builds a row of equal-width items and keeps their states, one shared drop-down and a sliding
 * indicator line in step as they are tapped. The bar is itself the data source and delegate of its
 * items, so title and image requests pass through it to the owner, and taps arrive as a call
 * before and a call after the state change. The first call closes what was open and remembers the
 * tapped item; the second reads the new state to show, hide or move things. The indicator item's
 * state can be saved and set to 0 while the drop-down is open.
 */
#include "ui/controls/VZExtendSegmentView.h"

#include <algorithm>

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Log.h"
#include "kit/core/Make.h"
#include "kit/graphics/GraphicsContext.h"

void VZExtendSegmentView::initWithFrame(const kit::Rect& frame, long selectedIndex, long state,
                                        std::weak_ptr<VZExtendSegmentViewDelegate> delegate,
                                        std::weak_ptr<VZExtendSegmentViewDataSource> dataSource) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(colorWithHex(0xF2F2F2));
  delegate_ = std::move(delegate);
  dataSource_ = std::move(dataSource);
  // Switches on the save and recover steps, which return at once while this flag is false.
  hideIndicator_ = true;
  setupWithFrame(frame, selectedIndex, state);
}

// Expects the data source to be in place and the bar to have no items yet, as it adds a set
// without removing an earlier one.
void VZExtendSegmentView::setupWithFrame(const kit::Rect& frame, long selectedIndex, long state) {
  const double W = frame.size.width, H = frame.size.height;
  auto source = dataSource();
  const long n = source ? std::max(0L, source->numberOfSegmentInView(*this)) : 0;
  // Divides by 1 when there are no segments, which avoids a division by zero; 4 segments in a
  // width of 320 get 80 each.
  const double w = W / static_cast<double>(n > 0 ? n : 1);
  auto me = self<VZExtendSegmentView>();
  for (long i = 0; i < n; ++i) {
    const long itemState = i == selectedIndex ? state : 0;
    const long type = source->viewTypeForSegmentAtIndex(*this, i);
    std::vector<long> states = source->stateArrayForSegmentAtIndex(*this, i);
    auto item = kit::make<VZExtendItemView>();
    item->initWithFrame({static_cast<double>(i) * w, 0, w, H - 2}, std::weak_ptr<VZExtendItemViewDateSource>(me),
                        std::weak_ptr<VZExtendItemViewDelegate>(me), i, type, std::move(states));
    // Has to come before indicatorWidth is read below, since that width comes from the frames laid
    // out here.
    item->resetState(itemState);
    if (i == selectedIndex && type == 2) {
      currentIndicatorView_ = item;
      currentIndicatorViewState_ = state;
    } else if (i == selectedIndex && type == 1) {
      currentExtendView_ = item;
    }
    addSubview(item);
  }
  // Added after the items so that it lies above them, in the bottom 2 points that their height of
  // H - 2 leaves free.
  indicatorView_ = kit::make<kit::View>();
  if (currentIndicatorView_) {
    const double iw = currentIndicatorView_->indicatorWidth();
    indicatorView_->initWithFrame(
        {currentIndicatorView_->center().x - iw / 2, H - kIndicatorHeight, iw, kIndicatorHeight});
  } else {
    // Zero width keeps the line out of sight, yet the y set here is the one
    // indicateCurrentSelectedItem reuses for later positions.
    indicatorView_->initWithFrame({0, H - kIndicatorHeight, 0, kIndicatorHeight});
  }
  indicatorView_->setBackgroundColor(kit::Color::redColor());
  addSubview(indicatorView_);
}

std::vector<std::shared_ptr<VZExtendItemView>> VZExtendSegmentView::items() const {
  std::vector<std::shared_ptr<VZExtendItemView>> out;
  for (auto& v : subviews())
    if (auto item = std::dynamic_pointer_cast<VZExtendItemView>(v)) out.push_back(item);
  return out;
}

std::shared_ptr<VZExtendItemView> VZExtendSegmentView::shared(VZExtendItemView& item) const {
  return item.self<VZExtendItemView>();
}

// Returns the opening item to state 0 and forgets it, then gives the indicator item its saved
// state back. Both resets ask the data source again, so titles changed by the choice show up. Does
// nothing without a drop-down view.
void VZExtendSegmentView::closeCurrentExtendViewAfterDataSourceChange() {
  if (!extendView_) return;
  if (extendView_->showingInSuperView()) extendView_->hideWithAnimated(true);
  if (currentExtendView_) currentExtendView_->resetState(0);
  currentExtendView_.reset();
  if (currentIndicatorView_) {
    currentIndicatorView_->resetState(currentIndicatorViewState_);
    indicateCurrentSelectedItem(*currentIndicatorView_);
  }
}

void VZExtendSegmentView::saveCurrentIndicatorViewSateAndResetStateNormal() {
  if (!hideIndicator_ || !currentIndicatorView_) return;
  // Only a non-zero state is saved, so a repeated call can't lose it: state 2 is saved and reset
  // to 0, and a second call sees 0 and leaves the 2 alone.
  if (currentIndicatorView_->state() != 0) currentIndicatorViewState_ = currentIndicatorView_->state();
  currentIndicatorView_->resetState(0);
  indicateCurrentSelectedItem(*currentIndicatorView_);
}

void VZExtendSegmentView::recoverCurrentIndicatorViewFromSavedState() {
  if (!hideIndicator_ || !currentIndicatorView_) return;
  currentIndicatorView_->resetState(currentIndicatorViewState_);
  indicateCurrentSelectedItem(*currentIndicatorView_);
}

void VZExtendSegmentView::indicateCurrentSelectedItem(VZExtendItemView& item) {
  if (!indicatorView_) return;  // an empty bar (initWithFrame alone)
  if (item.state() == 0) {
    indicatorView_->setHidden(true);
    return;
  }
  const double iw = item.indicatorWidth();
  const kit::Rect target{item.center().x - iw / 2, indicatorView_->frame().y(), iw, kIndicatorHeight};
  // A visible line slides to the new item; a hidden one is placed first and then shown, so it
  // doesn't glide in from its old position.
  if (!indicatorView_->isHidden()) {
    auto indicator = indicatorView_;
    kit::View::animateWithDuration(kIndicatorDuration, [indicator, target] { indicator->setFrame(target); });
  } else {
    indicatorView_->setFrame(target);
    indicatorView_->setHidden(false);
  }
}

std::optional<std::string> VZExtendSegmentView::titleForItem(VZExtendItemView&, long index, long state) {
  auto source = dataSource();
  return source ? source->titileForSegmentAtIndex(*this, index, state) : std::nullopt;
}

kit::ImagePtr VZExtendSegmentView::imageForItem(VZExtendItemView&, long index, long state) {
  auto source = dataSource();
  return source ? source->imageForSegmentAtIndex(*this, index, state) : nullptr;
}

void VZExtendSegmentView::resetExtendItemAndHide(bool animated) {
  // The item stays in currentExtendView_; its state of 0 is what makes the next tap on it open the
  // drop-down again.
  if (currentExtendView_ && currentExtendView_->state() != 0) currentExtendView_->resetState(0);
  if (extendView_ && extendView_->showingInSuperView()) extendView_->hideWithAnimated(animated);
}

void VZExtendSegmentView::didTapBeforeStateChangeWithItem(VZExtendItemView& item) {
  auto held = shared(item);
  switch (item.type()) {
    case 1:
      // Moving from one drop-down item to another closes the first without animation, because the
      // same view is shown again right after the state change. A tap on the item already open
      // leaves closing to the call after the change.
      if (held != currentExtendView_) {
        resetExtendItemAndHide(false);
        currentExtendView_ = held;
      }
      break;
    case 2:
    case 3:
      resetExtendItemAndHide(true);
      if (held != currentIndicatorView_) {
        // Only the previous item is reset here; the tapped one gets its new state once this call
        // returns to tapItem.
        if (currentIndicatorView_) currentIndicatorView_->resetState(0);
        currentIndicatorView_ = held;
      }
      break;
    case 0:
      resetExtendItemAndHide(true);
      break;
    default:
      break;
  }
  if (auto d = delegate()) d->willSelectedSegmentView(*this, item, item.index());
}

void VZExtendSegmentView::didTapAfterStateChangeWithItem(VZExtendItemView& item) {
  auto keep = shared(item);
  switch (item.type()) {
    case 2:
    case 3:
      indicateCurrentSelectedItem(item);
      break;
    case 1:
      // The state has already changed, so non-zero means this tap opened the item. The indicator
      // item is saved and reset before the drop-down appears. A drop-down whose visibility
      // disagrees with the state is logged, and the work goes on.
      if (item.state() != 0) {
        saveCurrentIndicatorViewSateAndResetStateNormal();
        if (extendView_) {
          if (extendView_->showingInSuperView()) kit::logWarning(kMismatchMessage);
          extendView_->showInView(superView(), true);
        }
      } else {
        if (extendView_ && !extendView_->showingInSuperView()) kit::logWarning(kMismatchMessage);
        recoverCurrentIndicatorViewFromSavedState();
        if (extendView_) extendView_->hideWithAnimated(true);
        currentExtendView_.reset();
      }
      break;
    case 0:
      // The call before the change has closed any open drop-down, so an indicator item still at 0
      // gets its saved state and line back.
      if (currentIndicatorView_ && currentIndicatorView_->state() == 0) recoverCurrentIndicatorViewFromSavedState();
      break;
    default:
      break;
  }
  if (auto d = delegate()) d->didSelectedSegmentView(*this, item, item.index());
}

void VZExtendSegmentView::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  if (!context) return;
  const kit::Rect b = bounds();
  context->setFillColor(colorWithHex(0xCDCDCD));
  // A hairline half a point high along the bottom edge.
  context->fillRect({0, b.size.height - 0.5, b.size.width, 0.5});
}
