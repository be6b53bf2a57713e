#include "search/VZPopFilterView.h"

void VZPopFilterView::initWithFrame(const kit::Rect& frame, bool isSubscribe, bool showActivities) {
  kit::View::initWithFrame(frame);
  isSubscribe_ = isSubscribe;
  showActivities_ = showActivities;
  setBackgroundColor(kit::Color::blackColor().withAlpha(0.4));
  setHidden(true);
}

void VZPopFilterView::show() {
  setHidden(false);
  if (auto parent = superview()) parent->bringSubviewToFront(self<kit::View>());
}

void VZPopFilterView::dismiss() {
  setHidden(true);
}

void VZPopFilterView::setSelectArray(Selection selection) {
  Selection before = std::move(selectArray_);
  selectArray_ = std::move(selection);
  if (observer_) observer_(selectArray_, before);
}

void VZPopFilterView::sureButtonClicked() {
  dismiss();
  if (auto d = delegate()) d->sureButtonClicked(*this);
}
