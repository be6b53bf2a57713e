/*
 * Builds a title bar in one of two forms: a dark one with the title alone, or a clear one with a
 * cross on the left and a text button on the right, each present only when its callback is set. A
 * tap goes through the button's handler to the stored callback. Each set-up adds a new title
 * label, so a view should be set up once.
 */
#include "tryon/VZHeaderView.h"

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/text/Font.h"

void VZHeaderView::setupTitleLblWithFrame(const kit::Rect& frame, const std::string& title) {
  titleLabel_ = kit::make<kit::Label>();
  titleLabel_->initWithFrame(frame);
  titleLabel_->setText(title);
  titleLabel_->setTextColor(kit::Color::whiteColor());
  titleLabel_->setFont(kit::Font::boldSystem(17.5));
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(titleLabel_);
}

void VZHeaderView::initWithFrameBlockHelp(const kit::Rect& frame, const std::string& title, const Block& /*help*/) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::hex(0x08000C));
  setupTitleLblWithFrame({0, 0, frame.size.width, frame.size.height}, title);
}

void VZHeaderView::initWithFrameBlockRightAction(const kit::Rect& frame, const std::string& title, const Block& left,
                                                 const Block& right) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  const double w = frame.size.width, h = frame.size.height;
  // Added before the buttons so that they lie above the title, which spans the whole bar to stay
  // centred.
  setupTitleLblWithFrame({0, 0, w, h}, title);
  if (left) {
    block_leftAction_ = left;
    leftBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // The tap area is twice as wide as the bar is high: h = 44 gives 88 x 44.
    leftBtn_->setFrame({0, 0, 2 * h, h});
    leftBtn_->setImage(kit::Image::imageNamed("alpha_cross"), kit::ControlStateNormal);
    leftBtn_->setImageEdgeInsets({0, 0, 0, 42});
    leftBtn_->addTarget(
        this, [this] { handleLeftBtnAction(); }, kit::ControlEventTouchUpInside);
    addSubview(leftBtn_);
  }
  if (right) {
    block_rightAction_ = right;
    rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // Flush with the right edge and centred in height: a 320 x 44 bar puts the origin at (257, 6).
    rightBtn_->setFrame({w - 63, (h - 32) / 2, 63, 32});
    rightBtn_->setTitle(std::string("完成"), kit::ControlStateNormal);
    rightBtn_->titleLabel()->setFont(kit::Font::system(16));
    rightBtn_->addTarget(
        this, [this] { handleRightBtnAction(); }, kit::ControlEventTouchUpInside);
    addSubview(rightBtn_);
  }
}

void VZHeaderView::handleLeftBtnAction() {
  if (block_leftAction_) block_leftAction_();
}

// The check lets this be called when no right callback was given.
void VZHeaderView::handleRightBtnAction() {
  if (block_rightAction_) block_rightAction_();
}
