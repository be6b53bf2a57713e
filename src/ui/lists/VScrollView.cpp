/*
 * Sets up a scroll view in which a drag wins over the controls inside it.
 */
#include "ui/lists/VScrollView.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/core/Make.h"
#include "kit/system/Device.h"

void VScrollView::initWithFrame(const kit::Rect& frame) {
  kit::ScrollView::initWithFrame(frame);
  if (vzsystem::isSystem7OrLater()) setContentInset({64, 0, 0, 0});
}

std::shared_ptr<VScrollView> VScrollView::content(const kit::Rect& frame) {
  auto scroll = kit::make<VScrollView>();
  scroll->initWithFrame(frame);
  scroll->setShowsVerticalScrollIndicator(false);
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setBackgroundColor(kit::Color::clearColor());
  scroll->setDelaysContentTouches(false);
  // Without the delay a control gets the touch at once, so cancelling must be allowed for a drag
  // begun on it to scroll; touchesShouldCancelInContentView then agrees for every view.
  scroll->setCanCancelContentTouches(true);
  return scroll;
}

bool VScrollView::touchesShouldCancelInContentView(kit::View*) {
  return true;
}

void VScrollView::touchesBegan(const kit::TouchList&, const kit::Event*) {}
