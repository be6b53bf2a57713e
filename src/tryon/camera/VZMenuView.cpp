/*
 * Lays out three buttons once from the view's frame and forwards their taps to callbacks stored in
 * the view. All the buttons share one handler shape, which finds its callback through a member
 * pointer when the tap arrives. Callbacks may therefore be set or replaced after the buttons are
 * built, and an empty one makes the tap do nothing.
 */
#include "tryon/camera/VZMenuView.h"

#include "kit/controls/Button.h"
#include "kit/graphics/Image.h"

void VZMenuView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  buildButtons();
}

void VZMenuView::initWithFrame(const kit::Rect& frame, Block centerActionBlock, Block leftActionBlock,
                               Block rightActionBlock) {
  kit::View::initWithFrame(frame);
  centerBlock_ = std::move(centerActionBlock);
  leftBlock_ = std::move(leftActionBlock);
  rightBlock_ = std::move(rightActionBlock);
  setBackgroundColor(kit::Color::hex(0x08000C));
  buildButtons();
}

std::shared_ptr<kit::Button> VZMenuView::addButton(const kit::Rect& frame, const char* image,
                                                   Block VZMenuView::*block) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setImage(kit::Image::imageNamed(image), kit::ControlStateNormal);
  auto weak = weakSelf<VZMenuView>();
  std::weak_ptr<kit::Button> weakButton = button;
  // The handler holds the menu and the button weakly, since the button stores it and strong
  // pointers would form a cycle. Locking both keeps them alive while the callback runs.
  button->addTarget(
      this,
      [weak, weakButton, block] {
        auto menu = weak.lock();
        auto sender = weakButton.lock();
        if (menu && sender && (*menu).*block) ((*menu).*block)(*sender);
      },
      kit::ControlEventTouchUpInside);
  addSubview(button);
  return button;
}

void VZMenuView::buildButtons() {
  // The base initWithFrame must have set the frame by now. In a 320 x 80 menu the shutter starts
  // at (127.5, 7.5), the design button at (250, 17) and the back button at (5, 17).
  const double w = frame().size.width, h = frame().size.height;
  centerActionBtn_ =
      addButton({(w - 65) / 2, (h - 65) / 2, 65, 65}, "main_camera_unselected", &VZMenuView::centerBlock_);
  centerActionBtn_->setImage(kit::Image::imageNamed("main_camera_selected"), kit::ControlStateHighlighted);
  leftActionBtn_ = addButton({w - 70, (h - 46) / 2, 46, 46}, "main_nails", &VZMenuView::leftBlock_);
  rightActionBtn_ = addButton({5, (h - 46) / 2, 46, 46}, "返回", &VZMenuView::rightBlock_);
  rightActionBtn_->setAccessibilityLabel("返回");  // what its picture reads
}
