/*
 * Wraps the messaging kit's conversation screen with the application's own navigation and keyboard
 * behaviour. Loading installs the back button and makes the user service; appearing and
 * disappearing switch the shared keyboard manager off and on as a pair. Leaving also restores the
 * bar through applyBarLook, which is static so that other screens can reuse it.
 */
#include "chat/VZChatViewController.h"

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "lq/views/KeyboardManager.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"

namespace {
constexpr double kBackButtonSide = 22;
}  // namespace

void VZChatViewController::init() {
  RCConversationViewController::init();
  setHidesBottomBarWhenPushed(true);
}

void VZChatViewController::initWithConversationType(int64_t conversationType, const std::string& targetId) {
  RCConversationViewController::initWithConversationType(conversationType, targetId);
}

void VZChatViewController::viewDidLoad() {
  RCConversationViewController::viewDidLoad();
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame({0, 0, kBackButtonSide, kBackButtonSide});
  button->setImage(kit::Image::imageNamed("3tagBackNromal@2x"), kit::ControlStateNormal);
  button->setImage(kit::Image::imageNamed("3tagBackHit@2x"), kit::ControlStateHighlighted);
  // The action gets a weak reference because the screen owns the button through its navigation
  // item; a strong one would close an ownership cycle, and a bare this could dangle.
  button->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZChatViewController>(), [this] { goBack(); })),
                    kit::ControlEventTouchUpInside);
  auto back = kit::make<kit::BarButtonItem>();
  back->initWithCustomView(button);
  navigationItem()->setLeftBarButtonItem(back);
  creatModel();
  gdm_ = GlobalDataModel::sharedInstance();
}

void VZChatViewController::creatModel() {
  // A repeated call keeps the service that is already there.
  if (userService_) return;
  userService_ = kit::make<VZUserService>();
  userService_->init();
}

void VZChatViewController::viewWillAppear(bool animated) {
  RCConversationViewController::viewWillAppear(animated);
  // Only the kit's input bar follows the keyboard here.
  auto keyboard = lq::KeyboardManager::sharedManager();
  keyboard->setEnable(false);
  keyboard->setEnableAutoToolbar(false);
}

void VZChatViewController::viewWillDisappear(bool animated) {
  RCConversationViewController::viewWillDisappear(animated);
  auto keyboard = lq::KeyboardManager::sharedManager();
  // Both switches go back to on whatever they were before the screen appeared, since the earlier
  // state is not saved.
  keyboard->setEnable(true);
  keyboard->setEnableAutoToolbar(true);
  setNavigationBar();
  // Other conversation types leave the count alone.
  if (conversationType() == 1) GlobalDataModel::sharedInstance()->setUnReadChatCount(0);
}

void VZChatViewController::setNavigationBar() {
  applyBarLook(*this, 0x333333);
}

void VZChatViewController::applyBarLook(kit::ViewController& screen, int64_t titleColour) {
  // Without a navigation controller only the bar's colour is skipped; the button, status bar and
  // title steps below still run.
  if (auto nav = screen.navigationController()) {
    auto bar = nav->navigationBar();
    // From system 7 on, barTintColor paints the bar's background and tintColor its items; earlier
    // systems use tintColor for the background.
    if (vzsystem::isSystem7OrLater()) {
      bar->setBarTintColor(colorWithHex(0xF8F8F8));
    } else {
      bar->setTintColor(colorWithHex(0xF8F8F8));
    }
  }
  screen.navigationItem()->setRightBarButtonItem(nullptr);
  kit::Application::sharedApplication().setStatusBarStyle(static_cast<int64_t>(kit::StatusBarStyle::Default));
  // This replaces the whole attribute set, so a title attribute set elsewhere is lost unless it is
  // repeated here. The setting belongs to the shared appearance, not to this screen's bar.
  kit::NavigationBar::appearance().titleTextAttributes = {.foregroundColor = colorWithHex(titleColour),
                                                          .font = vzfont::appFont(18.5)};
}

void VZChatViewController::goBack() {
  // A screen outside a navigation stack stays where it is.
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
