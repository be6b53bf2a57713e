/*
 * Builds a full-screen confirmation page and offers three ways off it through the navigation
 * controller. viewDidLoad stacks the layers from back to front: the blurred picture with its veil,
 * the header, the confirmation block, then the two buttons from makeWayOn. The ways off differ in
 * reach: goBack drops one page, toContinueTakePhoto unwinds to the root of the stack, and
 * toBackToHome dismisses. Without a navigation controller they do nothing.
 */
#include "publish/VZSaveAndShareVC.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "ui/camera/VZHeaderView.h"
#include "umeng/MobClick.h"

void VZSaveAndShareVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const kit::Size size = view()->bounds().size;
  const double w = kit::Screen::main().bounds().size.width;
  view()->setBackgroundColor(kit::Color::blackColor());

  auto background = kit::make<kit::ImageView>();
  background->initWithFrame({0, 0, size.width, size.height});
  background->setContentMode(kit::ContentMode::ScaleAspectFill);
  background->setClipsToBounds(true);
  // The picture is read here, and setGaussImage does not touch the image view, so it has to be
  // called before the view loads.
  background->setImage(gaussImage_);
  auto veil = vzview::filled({0, 0, size.width, size.height}, colorWithHex(0x18141A, 0.85f));
  // The veil is a child of the picture, so it darkens the picture but not the header, text and
  // buttons added later.
  background->addSubview(veil);
  view()->addSubview(background);

  headerView_ = kit::make<VZHeaderView>();
  // The callback is tied to the page by a weak reference, since the page owns the header and a
  // strong one would make a cycle.
  headerView_->initWithFrameBlockLeftAction({0, 0, size.width, 44}, "",
                                            kit::guard(weakSelf<VZSaveAndShareVC>(), [this] { goBack(); }));
  view()->addSubview(headerView_);

  auto saved = kit::make<kit::View>();
  saved->initWithFrame({0, 44, size.width, 100});
  auto mark = vzview::picture({(size.width - 39) * 0.5, 20, 39, 39}, kit::Image::imageNamed("share_saved"));
  saved->addSubview(mark);
  savedLbl_ = vzlabel::make({0, 59, size.width, 50}, kit::Font::system(18), kit::Color::whiteColor());
  savedLbl_->setTextAlignment(kit::TextAlignment::Center);
  savedLbl_->setText("恭喜您，发帖成功!");
  saved->addSubview(savedLbl_);
  view()->addSubview(saved);

  // The pair is centred on the screen with 22 points between: at a width of 375 the left button
  // spans 37.5 to 176.5 and the right one 198.5 to 337.5.
  continueButton_ =
      makeWayOn(w / 2 - kHalfGap - kButtonWidth, "share_camera", "继续拍照", &VZSaveAndShareVC::toContinueTakePhoto);
  backToHomeButton_ = makeWayOn(w / 2 + kHalfGap, "share_back", "返回活动页", &VZSaveAndShareVC::toBackToHome);
}

std::shared_ptr<kit::Button> VZSaveAndShareVC::makeWayOn(double x, const std::string& image, const std::string& title,
                                                         void (VZSaveAndShareVC::*action)()) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame({x, kButtonTop, kButtonWidth, kButtonHeight});
  button->setBackgroundImage(kit::Image::imageNamed("share_continue"), kit::ControlStateNormal);
  for (unsigned state : {kit::ControlStateNormal, kit::ControlStateHighlighted}) {
    button->setImage(kit::Image::imageNamed(image), state);
    button->setTitle(title, state);
  }
  button->setTitleEdgeInsets({0, 10, 0, 0});
  button->titleLabel()->setFont(kit::Font::system(17));
  // The member pointer is called on this page, which lets both buttons share this code. The guard
  // takes a weak reference because the page keeps the buttons.
  button->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZSaveAndShareVC>(), [this, action] { (this->*action)(); })),
      kit::ControlEventTouchUpInside);
  view()->addSubview(button);
  return button;
}

// The action is installed as given, without the weak guard makeWayOn adds, so a caller whose
// action captures the page must see to its lifetime. The button is returned without being added to
// a view.
std::shared_ptr<kit::Button> VZSaveAndShareVC::getShareBtnWithFrame(const kit::Rect& frame, const std::string& title,
                                                                    const std::string& imageName,
                                                                    std::function<void()> action) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setImage(kit::Image::imageNamed(imageName), kit::ControlStateNormal);
  button->setImage(kit::Image::imageNamed(imageName), kit::ControlStateHighlighted);
  button->addTarget(this, std::move(action), kit::ControlEventTouchUpInside);
  auto label = vzlabel::make({0, 52, frame.size.width, 30}, kit::Font::system(12), kit::Color::whiteColor());
  label->setText(title);
  label->setTextAlignment(kit::TextAlignment::Center);
  button->addSubview(label);
  return button;
}

VZBaseVC::PageAppearance VZSaveAndShareVC::pageAppearance() const {
  return {"进入保存与分享页", "离开保存与分享页"};
}

void VZSaveAndShareVC::goBack() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void VZSaveAndShareVC::toContinueTakePhoto() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void VZSaveAndShareVC::toBackToHome() {
  if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}
