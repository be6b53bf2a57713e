/*
 * Puts one centred line of text in a grey strip and turns a tap anywhere on it into one of two
 * numbers for the click block, judged by the tap's horizontal position alone.
 */
#include "promo/redpackets/VZRedListFooter.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"

void VZRedListFooter::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(colorWithHex(0xEBEBEB));
  auto label = vzlabel::make({0, 10, frame.size.width, frame.size.height - 10}, 12, 0x999999);
  label->setText("查看我的所有红包    丨    查看红包使用说明");
  label->setTextAlignment(kit::TextAlignment::Center);
  addSubview(label);
  auto recogniser = kit::make<kit::TapGestureRecognizer>();
  recogniser->initWithTarget(this,
                             kit::guard(weakSelf<VZRedListFooter>(), [this](kit::GestureRecognizer& r) { tap(r); }));
  addGestureRecognizer(recogniser);
}

void VZRedListFooter::tap(kit::GestureRecognizer& recogniser) {
  const double x = recogniser.locationInView(this).x;
  // The split follows the current width: at 320 points, x = 159 gives 0 and x = 160 gives 1.
  // Without a block the tap is dropped.
  if (clickBlock_) clickBlock_(x < bounds().size.width / 2 ? 0 : 1);
}
