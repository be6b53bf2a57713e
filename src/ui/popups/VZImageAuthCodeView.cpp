#include "ui/popups/VZImageAuthCodeView.h"

#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/DeviceIdentifier.h"
#include "lq/images/WebImageManager.h"
#include "lq/views/KeyboardManager.h"
#include "lq/views/SpringAnimation.h"
#include "service/VZInterface.h"
#include "ui/controls/VZActionButton.h"

namespace {

constexpr double kCardHeight = 180;
constexpr double kPictureWidth = 85;
constexpr double kSlide = 0.3;
constexpr uint32_t kHairline = 0xDFDFDF;

void addLine(kit::View& parent, const kit::Rect& frame) {
  auto line = vzview::filled(frame, colorWithHex(kHairline));
  parent.addSubview(line);
}

// The bar over the keyboard with "完成".
std::shared_ptr<kit::View> keyboardBar(std::function<void()> done) {
  const double w = vzscreen::width();
  auto bar = vzview::filled({0, 0, w, 30}, colorWithHex(0xF8F8F8));
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame({w - 50, 0, 50, 30});
  button->setTitle(std::string("完成"), kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(0x000000), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  button->addTarget(bar.get(), std::move(done), kit::ControlEventTouchUpInside);
  bar->addSubview(button);
  return bar;
}

std::shared_ptr<kit::Button> dialogButton(const kit::Rect& frame, const char* title) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame(frame);
  button->setTitle(std::string(title), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(14));
  button->layer()->setCornerRadius(2);
  return button;
}

}  // namespace

std::string VZImageAuthCodeView::imageCodeURL() {
  return VZInterface::sharedInstance()->getAPIWithKey("onLineApi").value_or("") +
         "mapi/imagecode?lq_dt=" + urlEncode(lq::DeviceIdentifier::value()).value_or("");
}

void VZImageAuthCodeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpViewsWithImage();
  loadImage();
}

void VZImageAuthCodeView::setUpViewsWithImage() {
  const double screenW = vzscreen::width();
  const double screenH = vzscreen::height();
  const kit::Rect bounds = this->bounds();
  blackView_ = vzview::filled(bounds, kit::Color{0, 0, 0, 0.6});
  blackView_->setAlpha(0);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [this](kit::GestureRecognizer&) { tapBackKeyBoard(); });
  blackView_->addGestureRecognizer(tap);
  addSubview(blackView_);

  const double w = screenW - 60;
  backView_ = vzview::filled({30, screenH + 50, w, kCardHeight}, kit::Color::whiteColor());
  backView_->layer()->setCornerRadius(2);
  addSubview(backView_);

  auto title = vzlabel::make({15, 25, w - 30, 15}, 15, 0x333333);
  title->setText("请输入验证码");
  title->setTextAlignment(kit::TextAlignment::Center);
  backView_->addSubview(title);
  const double lineY = 25 + 15 + 10;
  addLine(*backView_, {19, lineY, w - 38, 0.5});

  const kit::Rect box{19, lineY + 0.5 + 25, w - 38 - 10 - kPictureWidth, 35};
  auto inputBox = vzview::filled(box, colorWithHex(0xEAEAEA));
  inputBox->layer()->setCornerRadius(2);
  backView_->addSubview(inputBox);
  inPutTextField_ = kit::make<kit::TextField>();
  inPutTextField_->initWithFrame({5, 0, box.size.width - 10, 35});
  inPutTextField_->setFont(vzfont::appFont(18));
  inPutTextField_->setTextAlignment(kit::TextAlignment::Center);
  inPutTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  inPutTextField_->setReturnKeyType(kit::ReturnKeyType::Done);
  inPutTextField_->setDelegate(std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZImageAuthCodeView>()));
  inPutTextField_->setInputAccessoryView(
      keyboardBar(kit::guard(weakSelf<VZImageAuthCodeView>(), [this] { returnKeyAction(); })));
  inputBox->addSubview(inPutTextField_);

  tipOfFailLabel_ = vzlabel::make({box.origin.x, box.origin.y + box.size.height + 5, box.size.width, 15}, 11, 0xFF4770);
  tipOfFailLabel_->setText("输入的验证码错误！");
  tipOfFailLabel_->setTextAlignment(kit::TextAlignment::Center);
  tipOfFailLabel_->setHidden(true);
  backView_->addSubview(tipOfFailLabel_);

  codeImageView_ = kit::make<kit::ImageView>();
  codeImageView_->initWithFrame({box.origin.x + box.size.width + 10, box.origin.y, kPictureWidth, box.size.height});
  codeImageView_->setBackgroundColor(kit::Color::clearColor());
  codeImageView_->layer()->setCornerRadius(2);
  codeImageView_->setClipsToBounds(true);
  codeImageView_->setUserInteractionEnabled(true);
  auto pictureTap = kit::make<kit::TapGestureRecognizer>();
  pictureTap->initWithTarget(this, [this](kit::GestureRecognizer&) { imageTapAction(); });
  codeImageView_->addGestureRecognizer(pictureTap);
  backView_->addSubview(codeImageView_);

  const double buttonW = (w - 38 - 12) / 2;
  const double buttonY = kCardHeight - 8 - 34;
  cancelButton_ = dialogButton({19, buttonY, buttonW, 34}, "取消");
  cancelButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  cancelButton_->setBackgroundColor(kit::Color::whiteColor());
  cancelButton_->layer()->setBorderWidth(0.5);
  cancelButton_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  cancelButton_->addTarget(
      this, [this] { cancleAction(); }, kit::ControlEventTouchUpInside);
  backView_->addSubview(cancelButton_);
  okButton_ = dialogButton({19 + buttonW + 12, buttonY, buttonW, 34}, "确定");
  okButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  vzactionbutton::setActionEnabled(*okButton_, true);
  okButton_->addTarget(
      this, [this] { okAction(); }, kit::ControlEventTouchUpInside);
  backView_->addSubview(okButton_);
}

void VZImageAuthCodeView::loadImage() {
  lq::WebImageManager::sharedManager()->downloadImageWithURL(
      imageCodeURL(), lq::WebImageRefreshCached | lq::WebImageRetryFailed, nullptr,
      kit::guard(weakSelf<VZImageAuthCodeView>(),
                 [this](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool, const std::string&) {
                   if (image) codeImageView_->setImage(image);
                 }));
}

void VZImageAuthCodeView::showImageAuthCodeView() {
  lq::KeyboardManager::sharedManager()->setEnable(false);
  inPutTextField_->becomeFirstResponder();
  setOkButtonEnable();
  if (auto window = kit::Window::keyWindow()) window->addSubview(self<kit::View>());
  kit::View::animateWithDuration(kSlide, [this] { blackView_->setAlpha(1); });
  auto spring = lq::SpringAnimation::animationWithPropertyNamed("center");
  spring->setToValue(kit::Value(kit::Point{vzscreen::width() / 2, vzscreen::height() / 2 - 70}));
  spring->setSpringBounciness(4);
  spring->setSpringSpeed(11);
  lq::addAnimation(*backView_, spring, "changePoint");
}

void VZImageAuthCodeView::hideImageAuthCodeView() {
  lq::KeyboardManager::sharedManager()->setEnable(true);
  lq::removeAllAnimations(*backView_);
  if (inPutTextField_->isFirstResponder()) inPutTextField_->resignFirstResponder();
  auto self = this->self<VZImageAuthCodeView>();
  kit::View::animateWithDuration(
      kSlide,
      [this] {
        blackView_->setAlpha(0);
        kit::Rect card = backView_->frame();
        card.origin.y = vzscreen::height() + 50;
        backView_->setFrame(card);
      },
      [self](bool) { self->removeFromSuperview(); });
}

void VZImageAuthCodeView::showAuthFailTip() {
  tipOfFailLabel_->setHidden(false);
}

void VZImageAuthCodeView::setOkButtonEnable() {
  vzactionbutton::setActionEnabled(*okButton_, true);
}

void VZImageAuthCodeView::okAction() {
  inPutTextField_->resignFirstResponder();
  auto d = delegate();
  if (!d) return;
  vzactionbutton::setActionEnabled(*okButton_, false);
  d->clickAuthCodeViewOkButtonWithCode(inPutTextField_->text());
}

void VZImageAuthCodeView::cancleAction() {
  hideImageAuthCodeView();
}

void VZImageAuthCodeView::imageTapAction() {
  inPutTextField_->setText("");
  loadImage();
}

void VZImageAuthCodeView::tapBackKeyBoard() {
  inPutTextField_->resignFirstResponder();
  hideImageAuthCodeView();
}

void VZImageAuthCodeView::returnKeyAction() {
  inPutTextField_->resignFirstResponder();
}

void VZImageAuthCodeView::textFieldDidBeginEditing(kit::TextField&) {
  tipOfFailLabel_->setHidden(true);
}

bool VZImageAuthCodeView::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  return true;
}
