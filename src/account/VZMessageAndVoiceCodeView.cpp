/*
 * Shows a two-choice menu that unfolds by growing the height of a clipped view. The contents are
 * laid out at full size once and the height is then set to 0; show and dismiss only animate that
 * height. A choice or a tap elsewhere first tells the delegate and then dismisses, and the end of
 * that animation takes the view out of its window.
 */
#include "account/VZMessageAndVoiceCodeView.h"

#include "account/VZAccountParts.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Path.h"
#include "kit/system/Application.h"
#include "kit/views/ShapeLayer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "ui/VZRoutes.h"

namespace {
constexpr double kSeconds = 0.3;
constexpr double kInset = 8;
}  // namespace

void VZMessageAndVoiceCodeView::initWithFrame(const kit::Rect& frame, const kit::Point& originPoint) {
  kit::View::initWithFrame(frame);
  // Must be set before setUpViews, which places the menu at this point.
  originPoint_ = originPoint;
  setUpViews();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [this](kit::GestureRecognizer&) { removeSelfAction(); });
  addGestureRecognizer(tap);
}

// The action is a member function pointer, so both buttons share this code. contentView_ has to
// exist already, as the button is added to it.
std::shared_ptr<kit::Button> VZMessageAndVoiceCodeView::makeChoice(const char* title, double y,
                                                                   void (VZMessageAndVoiceCodeView::*action)()) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame({kInset, y, kMenuWidth - kInset, kMenuHeight / 2});
  button->setTitle(std::string(title), kit::ControlStateNormal);
  button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(13));
  button->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  button->addTarget(
      this, [this, action] { (this->*action)(); }, kit::ControlEventTouchUpInside);
  contentView_->addSubview(button);
  return button;
}

void VZMessageAndVoiceCodeView::setUpViews() {
  contentView_ = kit::make<kit::View>();
  contentView_->initWithFrame({originPoint_.x, originPoint_.y, kMenuWidth, kMenuHeight});
  // Without clipping, the buttons and the background would stay visible at height 0.
  contentView_->setClipsToBounds(true);
  auto shape = kit::make<kit::ShapeLayer>();
  shape->setFrame(contentView_->bounds());
  shape->setPath(kit::Path::roundedRect(contentView_->bounds(), 2));
  shape->setFillColor(kit::Color::rgb(0, 0, 0, 0.6));
  shape->setStrokeColor(std::nullopt);
  contentView_->layer()->addSublayer(shape);
  addSubview(contentView_);

  // Each button takes half of the 85 points: one from 0, the other from 42.5, with the divider
  // between them running from x 8 to 92.
  messageButton_ = makeChoice("短信验证码", 0, &VZMessageAndVoiceCodeView::messageAction);
  vzaccount::addLine(*contentView_, {kInset, kMenuHeight / 2, kMenuWidth - 2 * kInset, 0.5}, 0x878787);
  voiceButton_ = makeChoice("语音验证码", kMenuHeight / 2, &VZMessageAndVoiceCodeView::voiceAction);
  // Folds the menu only after everything is laid out at full height, so that show merely uncovers
  // it.
  setMenuHeight(0);
}

// Changes the height alone; the top edge stays at the origin point, which makes the menu open
// downward.
void VZMessageAndVoiceCodeView::setMenuHeight(double height) {
  kit::Rect f = contentView_->frame();
  f.size.height = height;
  contentView_->setFrame(f);
}

std::shared_ptr<kit::Window> VZMessageAndVoiceCodeView::mainWindow() {
  return VZRoutes::mainWindow();
}

// The view must be in the window before the animation starts. The animation block holds a shared
// pointer, so the menu stays alive while it runs.
void VZMessageAndVoiceCodeView::show() {
  if (auto window = mainWindow()) window->addSubview(self<kit::View>());
  auto self = this->self<VZMessageAndVoiceCodeView>();
  kit::View::animateWithDuration(kSeconds, [self] { self->setMenuHeight(kMenuHeight); });
}

void VZMessageAndVoiceCodeView::dismiss() {
  auto self = this->self<VZMessageAndVoiceCodeView>();
  kit::View::animateWithDuration(
      kSeconds, 0, 0, [self] { self->setMenuHeight(0); },
      [self](bool finished) {
        // Removed only when the folding ran to its end; an interrupted animation leaves the view
        // in place. The captured pointer keeps the object valid through the removal.
        if (finished) self->removeFromSuperview();
      });
}

void VZMessageAndVoiceCodeView::messageAction() {
  if (auto d = delegate()) d->clickMessageCode();
  dismiss();
}

void VZMessageAndVoiceCodeView::voiceAction() {
  if (auto d = delegate()) d->clickVoiceCode();
  dismiss();
}

// Reports a close without a choice; the two button actions don't send clickRemoveSelf.
void VZMessageAndVoiceCodeView::removeSelfAction() {
  if (auto d = delegate()) d->clickRemoveSelf();
  dismiss();
}
