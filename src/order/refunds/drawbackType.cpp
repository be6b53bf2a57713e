/*
 * Builds three small blocks with fixed content: two white rounded ones with refund wording, and a
 * transparent one with a centred picture. The rounded ones share one helper for their look and one
 * for their labels. Each initialiser runs the base one first, then places its children from the
 * frame passed in.
 */
#include "order/refunds/drawbackType.h"

#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/views/Layer.h"

namespace {

// White, rounded, with a hairline border, clipping what lies outside.
void roundedWhite(kit::View& block) {
  vzview::panel(block);
  block.layer()->setCornerRadius(5);
  block.setClipsToBounds(true);
}

std::shared_ptr<kit::Label> addLabel(kit::View& parent, const kit::Rect& frame, const std::string& text, double size) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame(frame);
  label->setFont(vzfont::appFont(size));
  label->setText(text);
  parent.addSubview(label);
  return label;
}

}  // namespace

void drawbackType::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  roundedWhite(*this);
  const double w = frame.size.width;
  addLabel(*this, {15, 5, 70, 20}, "退款方式:", 16);
  backType_ = addLabel(*this, {80, 5, w - 90, 20}, "原路返回", 16);
  backdetail_ = addLabel(*this, {10, 25, w - 20, 18}, "(3-10个工作日完成，暂不收取手续费)", 15);
  backdetail_->setTextColor(kit::Color::grayColor());
  // The height passed in is replaced by kHeight, while origin and width stay. The note ends at 25
  // + 18 = 43, so it fits within the 45 points.
  auto f = this->frame();
  f.size.height = kHeight;
  setFrame(f);
}

void refoundView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  roundedWhite(*this);
  titleLabel_ = addLabel(*this, {5, 0, 150, frame.size.height}, "申请退款", 17);
  // Centred vertically: in a row 44 high the arrow starts at (44 - 22) / 2 = 11.
  auto arrow = vzview::picture({frame.size.width - 30, (frame.size.height - 22) / 2, 13, 22},
                               kit::Image::imageNamed("grayArrow@2x"));
  addSubview(arrow);
  arrowView_ = arrow;
}

void finishView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  auto badge = vzview::picture({(frame.size.width - 112) / 2, (frame.size.height - 26) / 2, 112, 26},
                               kit::Image::imageNamed("finish@2x"));
  addSubview(badge);
  badgeView_ = badge;
}

void finishView::drawRect(const kit::Rect&) {
  auto* g = kit::GraphicsContext::current();
  // Without a current context there is nothing to draw on.
  if (!g) return;
  const auto b = bounds();
  const kit::Point centre{b.size.width / 2, b.size.height / 2};
  const auto glow = kit::Color::white(1, 0.8);
  // Both stops hold the same colour, so the white does not fade between centre and rim; the outer
  // radius is the full width of the view.
  g->drawRadialGradient({{glow, glow}, {0, 1}}, centre, 0, centre, b.size.width, false, true);
}
