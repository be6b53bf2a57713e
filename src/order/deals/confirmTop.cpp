#include "order/deals/confirmTop.h"

#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// Each row: its top, the value label's width and its gap to the right edge, and the value's font.
struct Row {
  const char* caption;
  double top, width, rightGap, fontSize;
};
constexpr Row kRows[] = {{"数量:", 0, 60, 15, 14}, {"总价:", 45, 140, 15, 14}, {"优惠:", 89, 140, 10, 15}};
constexpr double kRowHeight = 44;

}  // namespace

void confirmTop::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  vzview::panel(*this);
  setClipsToBounds(true);
  const double w = frame.size.width;
  auto me = self<kit::View>();
  std::shared_ptr<kit::Label>* values[] = {&order_count_, &order_total_, &redValueLabel_};
  for (int i = 0; i < 3; ++i) {
    const Row& row = kRows[i];
    auto caption = vzfeed::label(me, {15, row.top, 80, kRowHeight}, row.fontSize, 0x666666);
    caption->setText(row.caption);
    auto value =
        vzfeed::label(me, {w - row.rightGap - row.width, row.top, row.width, kRowHeight}, row.fontSize, 0x333333);
    value->setTextAlignment(kit::TextAlignment::Right);
    *values[i] = value;
  }
  // A line under the first row only.
  vzfeed::strip(me, {15, 44, w - 15, 0.5}, 0xDFDFDF);
  setFrame({frame.origin.x, frame.origin.y, w, kHeight});
}
