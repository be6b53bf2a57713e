/*
 * Builds a title bar in one of several forms. Each form runs begin for the frame and background,
 * then adds the title or the custom view, and adds its buttons last so that they end up in front.
 * The callback is stored next to the building of its button, and a tap reaches it through
 * addButton's handler and then handleLeftBtnAction or handleRightBtnAction. Callbacks are read at
 * tap time, so replacing one through its setter changes what an existing button does.
 */
#include "ui/camera/VZHeaderView.h"

#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/text/Font.h"

namespace {
constexpr uint32_t kCameraBackground = 0x08000C;
constexpr uint32_t kTagBackground = 0x121113;
}  // namespace

// With clear set the hex value is ignored, which is why the clear forms pass 0.
void VZHeaderView::begin(const kit::Rect& frame, uint32_t backgroundHex, bool clear) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(clear ? kit::Color::clearColor() : kit::Color::hex(backgroundHex));
}

void VZHeaderView::initWithFrameBlockHelp(const kit::Rect& frame, const std::string& title, const Block&) {
  begin(frame, kCameraBackground, false);
  setupTitleLblWithFrame({0, 0, frame.size.width, frame.size.height}, title);
}

void VZHeaderView::initWithFrameBlockLeftAction(const kit::Rect& frame, const std::string& title, const Block& left) {
  // nullptr becomes an empty std::function, which tests false, so no confirm button is made.
  initWithFrameBlockRightNextAction(frame, title, left, nullptr);
}

void VZHeaderView::initWithFrameBlockRightNextAction(const kit::Rect& frame, const std::string& title,
                                                     const Block& left, const Block& rightNext) {
  begin(frame, 0, true);
  const double w = frame.size.width, h = frame.size.height;
  setupTitleLblWithFrame({0, 0, w, h}, title);
  if (left) {
    block_leftAction_ = left;
    // Centred vertically: in a bar 64 points high the 44-point button starts at y 10.
    setupLeftBtnWithFrame({0, (h - 44) * 0.5, 88, 44});
  }
  if (rightNext) {
    block_rightAction_ = rightNext;
    // Flush with the right edge and centred: in a 375 by 44 bar the button starts at x 312, y 6.
    setupConfirmBtnWithFrame({w - 63, (h - 32) * 0.5, 63, 32});
  }
}

void VZHeaderView::initWithFrameBlockRightAction(const kit::Rect& frame, const std::string& title, const Block& left,
                                                 const Block& right) {
  begin(frame, 0, true);
  const double w = frame.size.width, h = frame.size.height;
  setupTitleLblWithFrame({0, 0, w, h}, title);
  if (left) {
    block_leftAction_ = left;
    // The width follows the bar's height, so a 44-point bar gives an 88 by 44 button.
    setupLeftImageBtnWithFrame({0, 0, 2 * h, h}, "alpha_cross");
  }
  if (right) {
    block_rightAction_ = right;
    setupConfirmBtnWithFrame({w - 63, (h - 32) * 0.5, 63, 32});
  }
}

void VZHeaderView::initWithFrameCustomView(const kit::Rect& frame, const std::shared_ptr<kit::View>& customView,
                                           const Block&) {
  begin(frame, kCameraBackground, false);
  if (customView) addSubview(customView);
}

void VZHeaderView::initWithFrameLeftBackAction(const kit::Rect& frame, const std::string& title, const Block& action) {
  begin(frame, kTagBackground, false);
  const double w = frame.size.width, h = frame.size.height;
  setupTitleLblWithFrame({0, 0, w, h}, title);
  if (action) {
    // The cross sits on the right, so the callback goes where handleRightBtnAction looks for it.
    block_rightAction_ = action;
    setupRightImageBtnWithFrame({w - 60, 0, 60, h}, "alpha_cross");
  }
}

void VZHeaderView::setupTitleLblWithFrame(const kit::Rect& frame, const std::string& title) {
  titleLabel_ = vzlabel::clear(frame, kit::Font::boldSystem(17.5), kit::Color::whiteColor());
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  titleLabel_->setText(title);
  addSubview(titleLabel_);
}

std::shared_ptr<kit::Button> VZHeaderView::addButton(const kit::Rect& frame, void (VZHeaderView::*handler)()) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  // The header holds the button as a subview and the button holds this handler, so a strong
  // pointer here would close a cycle and keep both alive. Once the header is gone, lock() gives
  // null and the tap does nothing.
  auto weak = weakSelf<VZHeaderView>();
  button->addTarget(
      this,
      [weak, handler] {
        if (auto header = weak.lock()) ((*header).*handler)();
      },
      kit::ControlEventTouchUpInside);
  addSubview(button);
  return button;
}

void VZHeaderView::setupLeftBtnWithFrame(const kit::Rect& frame) {
  auto button = addButton(frame, &VZHeaderView::handleLeftBtnAction);
  leftBtn_ = button;
  button->setImage(kit::Image::imageNamed("tool_back"), kit::ControlStateNormal);
  // The right inset of 38 leaves 50 of the 88 points for the arrow, so it stays near the left edge
  // while the full width takes the tap.
  button->setImageEdgeInsets({0, 0, 0, 38});
}

void VZHeaderView::setupLeftImageBtnWithFrame(const kit::Rect& frame, const std::string& imageName) {
  auto button = addButton(frame, &VZHeaderView::handleLeftBtnAction);
  leftBtn_ = button;
  button->setImage(kit::Image::imageNamed(imageName), kit::ControlStateNormal);
  button->setImage(kit::Image::imageNamed(imageName), kit::ControlStateHighlighted);
  button->setImageEdgeInsets({0, 0, 0, 42});
}

// The button is held only as a subview; rightBtn_ is left unchanged.
void VZHeaderView::setupRightImageBtnWithFrame(const kit::Rect& frame, const std::string& imageName) {
  auto button = addButton(frame, &VZHeaderView::handleRightBtnAction);
  button->setImage(kit::Image::imageNamed(imageName), kit::ControlStateNormal);
  button->setImage(kit::Image::imageNamed(imageName), kit::ControlStateHighlighted);
}

void VZHeaderView::setupConfirmBtnWithFrame(const kit::Rect& frame) {
  rightBtn_ = addButton(frame, &VZHeaderView::handleRightBtnAction);
  rightBtn_->setTitle(std::string("完成"), kit::ControlStateNormal);
  rightBtn_->titleLabel()->setFont(kit::Font::system(16));
}

void VZHeaderView::setupCancelBtnWithFrame(const kit::Rect& frame) {
  auto button = addButton(frame, &VZHeaderView::handleLeftBtnAction);
  leftBtn_ = button;
  button->setTitle(std::string("取消"), kit::ControlStateNormal);
}

void VZHeaderView::handleLeftBtnAction() {
  // Calling an empty std::function throws, so a callback cleared through its setter has to be
  // skipped.
  if (block_leftAction_) block_leftAction_();
}

void VZHeaderView::handleRightBtnAction() {
  if (block_rightAction_) block_rightAction_();
}
