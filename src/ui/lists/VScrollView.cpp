#include "ui/lists/VScrollView.h"

#include "foundation/values/VZSystemVersion.h"
#include "kit/system/Device.h"

void VScrollView::initWithFrame(const kit::Rect& frame) {
  kit::ScrollView::initWithFrame(frame);
  if (vzsystem::isSystem7OrLater()) setContentInset({64, 0, 0, 0});
}

bool VScrollView::touchesShouldCancelInContentView(kit::View*) {
  return true;
}

void VScrollView::touchesBegan(const kit::TouchList&, const kit::Event*) {}
