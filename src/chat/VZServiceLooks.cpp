/*
 * Writes the customer-service looks into the shared appearance objects, which hold for the whole
 * application, so calling either function again just sets the same values.
 */
#include "chat/VZServiceLooks.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Control.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"

void vzservicelooks::applyBackButtonLook() {
  auto& items = kit::BarButtonItem::appearance();
  items.backButtonBackgroundImage[kit::ControlStateNormal] = kit::Image::imageNamed("3tagBackNromal");
  items.backButtonBackgroundImage[kit::ControlStateSelected] = kit::Image::imageNamed("3tagBackHit");
}

void vzservicelooks::applyTitleLook() {
  // The reference lets the two assignments change colour and font while other title attributes
  // survive.
  auto& title = kit::NavigationBar::appearance().titleTextAttributes;
  title.foregroundColor = colorWithHex(0x333333);
  title.font = vzfont::appFont(17.5);
}
