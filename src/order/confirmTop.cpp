/*
 * Builds a bordered white box of three caption and value rows across the width it is given. The
 * value labels stay empty here and are kept in members, so their texts can be set later.
 */
#include "order/confirmTop.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/views/Layer.h"
#include "ui/controls/VZFeedViews.h"

void confirmTop::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xDFDFDF));
  setClipsToBounds(true);
  const double w = frame.size.width;
  auto me = self<kit::View>();
  std::shared_ptr<kit::Label>* values[] = {&order_count_, &order_total_, &redValueLabel_};
  const char* captions[] = {"数量:", "总价:", "优惠:"};
  double bottom = 0;
  // With a width of 320 a caption spans 15 to 95 and its value 105 to 305; below 310 the two would
  // overlap.
  for (int i = 0; i < 3; ++i) {
    const double y = i * kRowHeight;
    auto caption = vzfeed::child<kit::Label>(me, kit::Rect{15, y, 80, kRowHeight});
    caption->setFont(vzfont::appFont(14));
    caption->setTextColor(colorWithHex(0x333333));
    caption->setText(captions[i]);
    auto value = vzfeed::child<kit::Label>(me, kit::Rect{w - 15 - 200, y, 200, kRowHeight});
    value->setFont(vzfont::appFont(14));
    value->setTextColor(colorWithHex(i == 0 ? 0x333333 : 0xFF4770));
    value->setTextAlignment(kit::TextAlignment::Right);
    *values[i] = value;
    if (i < 2) {
      vzfeed::strip(me, {15, y + kRowHeight - 0.5, w - 15, 0.5}, 0xDFDFDF);
    }
    bottom = y + kRowHeight;
  }
  // The height passed in is dropped: bottom is three times kRowHeight after the loop, so the box
  // ends with its last row.
  setFrame({frame.origin.x, frame.origin.y, w, bottom});
}
