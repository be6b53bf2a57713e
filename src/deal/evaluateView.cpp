/*
 * Builds a tappable row with a caption, a right-aligned count and an arrow, and passes taps on to
 * the handler given at creation. A clear button laid over the whole row receives the touch and
 * calls showEvaluate, which hands the row itself to the handler.
 */
#include "deal/evaluateView.h"

#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"

void evaluateView::initWithFrame(const kit::Rect& frame, int64_t count, Handler handler) {
  kit::View::initWithFrame({frame.origin.x, frame.origin.y, frame.size.width, kHeight});
  const double w = frame.size.width;
  count_ = count;
  handler_ = std::move(handler);
  setBackgroundColor(kit::Color::whiteColor());
  setUserInteractionEnabled(true);
  auto caption = CreateWidget::createLabelWith({15, 13, 50, 14}, 15, std::nullopt, colorWithHex(0x999999));
  caption->setText("评价");
  addSubview(caption);
  auto arrow = vzview::picture({w - 22, 14, 7, 13}, kit::Image::imageNamed("3tag_into@2x"));
  addSubview(arrow);
  countLabel_ = CreateWidget::createLabelWith({w - 172, 13, 140, 14}, 14, std::nullopt, colorWithHex(0xFF4770));
  countLabel_->setTextAlignment(kit::TextAlignment::Right);
  countLabel_->setText(std::to_string(count) + "条");
  addSubview(countLabel_);
  // Added last, so it lies above the labels and the arrow and gets the touch wherever the row is
  // hit.
  auto control = kit::Button::buttonWithType(kit::ButtonType::Custom);
  control->initWithFrame(bounds());
  control->setBackgroundColor(kit::Color::clearColor());
  // The row holds the button, so the callback takes the row weakly; a strong reference would form
  // a cycle.
  control->addTarget(this, std::function<void()>(kit::guard(weakSelf<evaluateView>(), [this] { showEvaluate(); })),
                     kit::ControlEventTouchUpInside);
  addSubview(control);
}

void evaluateView::showEvaluate() {
  if (handler_) handler_(*this);
}
