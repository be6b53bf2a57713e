/*
 * Hides and shows a dimmed layer and holds the chosen tags, which stay in place when it is
 * dismissed. Changes go to the observer, the confirmation to the delegate.
 */
#include "search/VZPopFilterView.h"

#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"

void VZPopFilterView::initWithFrame(const kit::Rect& frame, bool isSubscribe, bool showActivities) {
  kit::View::initWithFrame(frame);
  isSubscribe_ = isSubscribe;
  showActivities_ = showActivities;
  setBackgroundColor(kit::Color::blackColor().withAlpha(0.4));
  setHidden(true);
  // A tap on the dim layer closes the pop-up, so that it never holds the screen behind it.
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weakSelf<VZPopFilterView>(), [this](kit::GestureRecognizer&) { dismiss(); }));
  addGestureRecognizer(tap);
}

void VZPopFilterView::show() {
  setHidden(false);
  if (auto parent = superview()) parent->bringSubviewToFront(self<kit::View>());
}

void VZPopFilterView::dismiss() {
  setHidden(true);
}

// The old selection is moved out first, so the observer gets both lists; it is called even when
// they are equal.
void VZPopFilterView::setSelectArray(Selection selection) {
  Selection before = std::move(selectArray_);
  selectArray_ = std::move(selection);
  if (observer_) observer_(selectArray_, before);
}

// The layer is already hidden when the delegate hears of the confirmation.
void VZPopFilterView::sureButtonClicked() {
  dismiss();
  if (auto d = delegate()) d->sureButtonClicked(*this);
}
