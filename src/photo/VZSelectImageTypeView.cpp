/*
 * Lays out a bottom sheet of three buttons over a dimmed view and reports the pick. Button taps
 * and taps on the background all end in choose, which takes the sheet down before it calls the
 * delegate.
 */
#include "photo/VZSelectImageTypeView.h"

#include "kit/controls/Button.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"

void VZSelectImageTypeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color{0, 0, 0, 0.4});
  // The handlers hold the sheet weakly, as the sheet itself owns the buttons that keep them.
  std::weak_ptr<VZSelectImageTypeView> weak = self<VZSelectImageTypeView>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto view = weak.lock()) view->choose(Choice::Remove);
  });
  addGestureRecognizer(tap);
  const double w = frame.size.width, h = frame.size.height;
  auto make = [&](const char* title, double y, Choice choice) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame(kit::Rect{0, y, w, 50});
    button->setBackgroundColor(kit::Color{1, 1, 1, 1});
    button->setTitle(std::string(title), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::hex(0x333333), kit::ControlStateNormal);
    button->addTarget(
        this,
        [weak, choice] {
          if (auto view = weak.lock()) view->choose(choice);
        },
        kit::ControlEventTouchUpInside);
    addSubview(button);
    return button;
  };
  // Offsets run up from the bottom edge. With a height of 568 the buttons start at 408, 458.5 and
  // 518, leaving gaps of 0.5 and 9.5 between them.
  cameraButton_ = make("拍照", h - 160, Choice::Camera);
  albumButton_ = make("从手机相册选择", h - 109.5, Choice::Album);
  cancelButton_ = make("取消", h - 50, Choice::Remove);
}

void VZSelectImageTypeView::show() {
  // Without a key window nothing is shown.
  if (auto window = kit::Window::keyWindow()) window->addSubview(self<VZSelectImageTypeView>());
}

void VZSelectImageTypeView::choose(Choice choice) {
  // Removal may drop the last outside reference to the sheet, so this one keeps it alive until the
  // delegate has been called.
  auto keep = self<VZSelectImageTypeView>();
  removeFromSuperview();
  auto d = delegate();
  if (!d) return;
  switch (choice) {
    case Choice::Camera:
      d->clickCamera();
      break;
    case Choice::Album:
      d->clickAlbum();
      break;
    case Choice::Remove:
      d->didTapRemoveView();
      break;
  }
}
