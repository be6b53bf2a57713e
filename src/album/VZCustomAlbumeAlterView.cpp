#include "album/VZCustomAlbumeAlterView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/SpringAnimation.h"
#include "ui/controls/VZBasetTextView.h"

namespace {
constexpr double kCardHeight = 240, kButtonHeight = 35, kButtonGap = 12, kButtonSide = 18;

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}

std::shared_ptr<kit::View> box(const kit::Rect& frame) {
  auto v = kit::make<kit::View>();
  v->initWithFrame(frame);
  v->setBackgroundColor(colorWithHex(0xEAEAEA));
  v->layer()->setCornerRadius(2);
  return v;
}
}  // namespace

void VZCustomAlbumeAlterView::initWithTitle(const std::string& title, const std::string& okName,
                                            const std::string& cancleName, const std::string& placeholder1,
                                            const std::string& placeholder2, bool secondTextIsShowPlaceholder) {
  const kit::Size s = screenSize();
  initWithFrame({0, 0, s.width, s.height});
  isShowPlaceholder_ = secondTextIsShowPlaceholder;
  setUpWithTitle(title, okName, cancleName, placeholder1, placeholder2);
}

void VZCustomAlbumeAlterView::setUpWithTitle(const std::string& title, const std::string& okName,
                                             const std::string& cancleName, const std::string& placeholder1,
                                             const std::string& placeholder2) {
  const kit::Size s = screenSize();
  auto weak = weakSelf<VZCustomAlbumeAlterView>();

  blackView_ = kit::make<kit::View>();
  blackView_->initWithFrame(bounds());
  blackView_->setBackgroundColor(kit::Color::blackColor().withAlpha(0.6));
  blackView_->setAlpha(0);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto self = weak.lock()) self->customTextFieldHide();
  });
  blackView_->addGestureRecognizer(tap);
  addSubview(blackView_);

  backView_ = kit::make<kit::View>();
  backView_->initWithFrame({30, s.height + 150, s.width - 60, kCardHeight});
  backView_->setBackgroundColor(kit::Color::whiteColor());
  backView_->layer()->setCornerRadius(2.5);
  addSubview(backView_);
  const double bw = backView_->frame().width(), bh = kCardHeight;

  titleLabel_ = kit::make<kit::Label>();
  titleLabel_->initWithFrame({15, 20, bw - 30, 16});
  titleLabel_->setText(title);
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  titleLabel_->setTextColor(colorWithHex(0x333333));
  titleLabel_->setFont(vzfont::appFont(15));
  backView_->addSubview(titleLabel_);

  auto nameBox = box({15, titleLabel_->frame().maxY() + 15, bw - 30, 35});
  backView_->addSubview(nameBox);
  firstTextField_ = kit::make<kit::TextField>();
  firstTextField_->initWithFrame({5, 0, nameBox->frame().width() - 10, 35});
  firstTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  firstTextField_->setPlaceholder(placeholder1);
  firstTextField_->setReturnKeyType(kit::ReturnKeyType::Done);
  firstTextField_->setFont(vzfont::appFont(14));
  firstTextField_->setDelegate(std::weak_ptr<kit::TextFieldDelegate>(self<VZCustomAlbumeAlterView>()));
  nameBox->addSubview(firstTextField_);

  auto detailBox = box({15, nameBox->frame().maxY() + 8, bw - 30, 75});
  backView_->addSubview(detailBox);
  const kit::Rect inner{5, 0, detailBox->frame().width() - 10, 75};
  std::shared_ptr<kit::TextView> detail;
  if (isShowPlaceholder_) {
    secondTextViewForEditAlbum_ = kit::make<kit::TextView>();
    secondTextViewForEditAlbum_->initWithFrame(inner);
    secondTextViewForEditAlbum_->setText(placeholder2);
    detail = secondTextViewForEditAlbum_;
  } else {
    secondTextView_ = kit::make<VZBasetTextView>();
    secondTextView_->initWithFrame(inner);
    secondTextView_->setPlaceholder(placeholder2);
    detail = secondTextView_;
  }
  detail->setScrollEnabled(true);
  detail->setBackgroundColor(kit::Color::clearColor());
  detail->setFont(vzfont::appFont(14));
  detail->setShowsVerticalScrollIndicator(false);
  detail->setShowsHorizontalScrollIndicator(false);
  detail->setReturnKeyType(kit::ReturnKeyType::Done);
  detail->setDelegate(std::weak_ptr<kit::TextViewDelegate>(self<VZCustomAlbumeAlterView>()));
  detailBox->addSubview(detail);

  const double buttonWidth = (bw - 48) / 2;
  cancleButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cancleButton_->setFrame({kButtonSide, bh - 45, buttonWidth, kButtonHeight});
  cancleButton_->setTitle(cancleName, kit::ControlStateNormal);
  cancleButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  cancleButton_->setBackgroundColor(kit::Color::clearColor());
  cancleButton_->layer()->setBorderWidth(0.5);
  cancleButton_->layer()->setBorderColor(colorWithHex(0x999999));
  cancleButton_->layer()->setCornerRadius(2);
  cancleButton_->titleLabel()->setFont(vzfont::appFont(14));
  cancleButton_->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->cancleAction();
      },
      kit::ControlEventTouchUpInside);
  backView_->addSubview(cancleButton_);

  okButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  okButton_->setFrame({cancleButton_->frame().maxX() + kButtonGap, bh - 45, buttonWidth, kButtonHeight});
  okButton_->setTitle(okName, kit::ControlStateNormal);
  okButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  okButton_->setBackgroundColor(colorWithHex(0xFF4770));
  okButton_->layer()->setCornerRadius(2);
  okButton_->titleLabel()->setFont(vzfont::appFont(14));
  okButton_->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->okAction();
      },
      kit::ControlEventTouchUpInside);
  backView_->addSubview(okButton_);
}

std::shared_ptr<kit::TextView> VZCustomAlbumeAlterView::descriptionView() const {
  if (secondTextViewForEditAlbum_) return secondTextViewForEditAlbum_;
  return secondTextView_;
}

std::string VZCustomAlbumeAlterView::descriptionText() const {
  if (secondTextViewForEditAlbum_) return secondTextViewForEditAlbum_->text();
  return secondTextView_ ? secondTextView_->text() : std::string();
}

void VZCustomAlbumeAlterView::customTextFieldShow() {
  auto window = kit::Window::keyWindow();
  if (!window) return;
  window->addSubview(self<VZCustomAlbumeAlterView>());
  kit::View::animateWithDuration(kAnimationDuration, [&] { blackView_->setAlpha(1); });
  const kit::Size s = screenSize();
  auto spring = lq::SpringAnimation::animationWithPropertyNamed("center");
  spring->setToValue(kit::Point{s.width / 2, s.height / 2});
  spring->setSpringBounciness(8);
  spring->setSpringSpeed(11);
  lq::addAnimation(*backView_, spring, kSpringKey);
}

void VZCustomAlbumeAlterView::raiseCard() {
  lq::removeAnimationForKey(*backView_, kSpringKey);
  const kit::Size s = screenSize();
  kit::View::animateWithDuration(kAnimationDuration, [&] {
    backView_->setCenter({s.width / 2, s.height / 2 - kEditingRaise});
  });
}

bool VZCustomAlbumeAlterView::textFieldShouldBeginEditing(kit::TextField&) {
  raiseCard();
  return true;
}

bool VZCustomAlbumeAlterView::textViewShouldBeginEditing(kit::TextView&) {
  raiseCard();
  return true;
}

bool VZCustomAlbumeAlterView::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  return true;
}

bool VZCustomAlbumeAlterView::shouldChangeTextInRange(kit::TextView& view, kit::Range, const std::string& replacement) {
  // A line break closes the keyboard and is still typed.
  if (replacement == "\n") view.resignFirstResponder();
  return true;
}

void VZCustomAlbumeAlterView::endEditingOfFields() {
  if (firstTextField_->isEditing()) firstTextField_->resignFirstResponder();
  if (auto detail = descriptionView(); detail && detail->isEditing()) detail->resignFirstResponder();
}

void VZCustomAlbumeAlterView::tapBackKeyBoard() {
  lq::removeAnimationForKey(*backView_, kSpringKey);
  endEditingOfFields();
}

void VZCustomAlbumeAlterView::okAction() {
  auto keep = self<VZCustomAlbumeAlterView>();
  lq::removeAnimationForKey(*backView_, kSpringKey);
  endEditingOfFields();
  if (auto d = delegate()) d->clickOkButtonOfCustomTextField(firstTextField_->text(), descriptionText());
  customTextFieldHide();
}

void VZCustomAlbumeAlterView::cancleAction() {
  auto keep = self<VZCustomAlbumeAlterView>();
  endEditingOfFields();
  if (auto d = delegate()) d->clickCancleButtonOfCustomTextField();
  customTextFieldHide();
}

void VZCustomAlbumeAlterView::customTextFieldHide() {
  tapBackKeyBoard();
  const kit::Size s = screenSize();
  auto weak = weakSelf<VZCustomAlbumeAlterView>();
  kit::View::animateWithDuration(
      kAnimationDuration,
      [&] {
        blackView_->setAlpha(0);
        backView_->setCenter({s.width / 2, s.height + 150});
      },
      [weak](bool) {
        if (auto self = weak.lock()) self->removeFromSuperview();
      });
}
