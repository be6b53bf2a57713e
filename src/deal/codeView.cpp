/*
 * Shows one code of an order as a row and reports a tap on it. initWithFrame must run first, as it
 * makes the labels and pictures that dataWithObject fills. dataWithObject also keeps the code's
 * text and the handler, which codeAction joins when the row is tapped.
 */
#include "deal/codeView.h"

#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Control.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "service/orders/consumeItem.h"

void codeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const double w = frame.size.width, h = frame.size.height;
  auto line = vzview::picture({15, 0, w - 30, 0.5}, vzscreenscale::scaledResource("3tag_line"));
  addSubview(line);
  codeLabel_ = CreateWidget::createLabelWith({15, 0.5, 190, 39}, 13, std::nullopt, colorWithHex(0x999999));
  addSubview(codeLabel_);
  codeImageView_ = vzview::picture({200, (h - 18) / 2, 34, 18}, kit::Image::imageNamed("3tagMeCode@2x"));
  codeImageView_->setHidden(true);
  addSubview(codeImageView_);
  stateLabel_ = CreateWidget::createLabelWith({249, 0.5, 50, 39}, 13, std::nullopt, colorWithHex(0x333333));
  addSubview(stateLabel_);
  codeContrl_ = kit::make<kit::Control>();
  // Clear and as large as the row, and added after the labels so that it lies above them and
  // receives the tap wherever it lands.
  codeContrl_->initWithFrame({0, 0, w, h});
  codeContrl_->setBackgroundColor(kit::Color::clearColor());
  codeContrl_->addTarget(this, std::function<void()>(kit::guard(weakSelf<codeView>(), [this] { codeAction(); })),
                         kit::ControlEventTouchUpInside);
  addSubview(codeContrl_);
  arrowView_ = vzview::picture({w - 25, (h - 13) / 2, 8, 13}, kit::Image::imageNamed("baseRight@2x"));
  addSubview(arrowView_);
}

std::string codeView::stateText(int64_t status) {
  // A code just ordered shows no state here.
  return status == 0 ? "" : consumeItem::statusText(status);
}

void codeView::dataWithObject(const std::shared_ptr<consumeItem>& item, Handler handler) {
  // An empty handler leaves the earlier one in place, so a row can be refilled without passing it
  // again.
  if (handler) handler_ = std::move(handler);
  const auto secret = item ? item->consume_secret : std::nullopt;
  codeLabel_->setText(secret ? "消费密码：" + *secret : "消费密码");
  secret_ = secret.value_or("");
  arrowView_->setHidden(true);
  // A missing item or status becomes -1, which matches neither the highlighted status 4 nor the
  // status 1 that shows the picture.
  const int64_t status = item ? item->item_status.value_or(-1) : -1;
  stateLabel_->setText(stateText(status));
  stateLabel_->setTextColor(status == 4 ? CreateWidget::getColor() : colorWithHex(0x333333));
  codeImageView_->setHidden(status != 1);
}

void codeView::codeAction() {
  // The handler gets an empty string when the row has no code, so it has to cope with that.
  if (handler_) handler_(secret_);
}
