/*
 * Builds the row once from its frame and keeps its on/off state. The label and icon get no text or
 * picture here, so the owner sets them through the accessors. A tap runs selectMode, which flips
 * the check mark through setSelected; nobody is told, so the state has to be read from selected().
 */
#include "ui/search/SubscribeModeView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"

void SubscribeModeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const double w = frame.width(), h = frame.height();
  auto line = kit::make<kit::View>();
  // One device pixel thick: at a screen scale of 2 the line is 0.5 points high.
  line->initWithFrame({0, 0, w, 1 / kit::Screen::main().scale()});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  addSubview(line);
  modeLabel_ = vzlabel::make({15, (h - 20) / 2, 72, 20}, 14, 0x333333);
  addSubview(modeLabel_);
  modeImage_ = kit::make<kit::ImageView>();
  modeImage_->initWithFrame({modeLabel_->frame().maxX(), (h - 25) / 2, 20, 25});
  modeImage_->setContentMode(kit::ContentMode::ScaleAspectFit);
  modeImage_->setBackgroundColor(kit::Color::clearColor());
  addSubview(modeImage_);
  statusBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  statusBtn_->setFrame({w - 35, (h - 22) / 2, 22, 22});
  statusBtn_->setImage(kit::Image::imageNamed("filter_no@2x"), kit::ControlStateNormal);
  statusBtn_->setImage(kit::Image::imageNamed("filter_hit@2x"), kit::ControlStateSelected);
  // With its own touches off, the check mark leaves a tap on it to the row's recognizer.
  statusBtn_->setUserInteractionEnabled(false);
  addSubview(statusBtn_);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this,
                      kit::guard(weakSelf<SubscribeModeView>(), [this](kit::GestureRecognizer&) { selectMode(); }));
  addGestureRecognizer(tap);
}

// Call after initWithFrame, which makes statusBtn_. The field and the button change together
// because selectMode reads the button while selected() returns the field.
void SubscribeModeView::setSelected(bool on) {
  selected_ = on;
  statusBtn_->setSelected(on);
}

void SubscribeModeView::selectMode() {
  setSelected(!statusBtn_->isSelected());
}
