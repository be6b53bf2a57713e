/*
 * Confirms a recharge and leads on from there: to the first page, to the balance, or to the page
 * the recharge came from. viewDidLoad() builds the page once from item_, then asks homeService_
 * for an activity, whose answer later fills actImageV_ and resizes contentScroll_. The
 * service-phone button is not part of the page's own view; it sits on the navigation bar and is
 * shown and hidden as the page comes and goes. The card has to be set before the view loads, and
 * rechargeSuccFromType_ before goBack() runs.
 */
#include "wallet/balance/VZRechargeSucVC.h"

#include <nlohmann/json.hpp>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationBar.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/VZHomeService.h"
#include "service/VZServices.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZBannerItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/lists/VScrollView.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZPayRoutes.h"
#include "ui/routes/VZWalletRoutes.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletSettings.h"
#include "wallet/balance/VZMyBalanceVC.h"
#include "wallet/balance/VZRechargeableCardsVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"

using json = nlohmann::json;

namespace {

constexpr int64_t kPink = 0xFF4770;

// The page's scale against the 320 × 568 screen it was drawn for (1 on 480-point-high screens).
kit::Size scaleFactors() {
  const auto screen = kit::Screen::main().bounds().size;
  // A 375 × 667 screen gives about 1.17 both ways. At a height of 480 the factor would be 0.85 and
  // squeeze the page, so such screens keep the drawn sizes.
  if (screen.height > 480) return {screen.width / 320, screen.height / 568};
  return {1, 1};
}

std::shared_ptr<kit::Button> pinkButton(const kit::Rect& frame, const std::string& title) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  button->setBackgroundColor(colorWithHex(kPink));
  return button;
}

}  // namespace

void VZRechargeSucVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  // The order counts: createModel() makes the service that loadActivty() calls, and the answer to
  // that call touches views made by loadSubViews().
  loadSubViews();
  loadActivty();
  checkUserPayPsdStatus();
}

void VZRechargeSucVC::createModel() {
  vzservices::madeOnce(homeService_);
}

void VZRechargeSucVC::loadSubViews() {
  const auto screen = kit::Screen::main().bounds().size;
  const double w = screen.width;
  const auto k = scaleFactors();
  contentScroll_ = VScrollView::content(view()->bounds());
  view()->addSubview(contentScroll_);

  // Only the position of the mark is scaled, not its 22 pt size. Each view below takes its place
  // from the frame of one above it, so moving the mark moves them all.
  getImageV_ =
      vzview::picture({105 * k.width, 33 * k.height, 22, 22}, vzscreenscale::scaledResource("rechargeCard_succee"));
  contentScroll_->addSubview(getImageV_);

  const auto mark = getImageV_->frame();
  chargeSucL_ = vzlabel::make({mark.maxX() + 10, mark.y(), 100, 22}, 18, 0x333333);
  chargeSucL_->setText("充值成功!");
  contentScroll_->addSubview(chargeSucL_);

  chargeDetailL_ = vzlabel::make({10, chargeSucL_->frame().maxY() + 16, w - 20, 22}, 14, 0x666666);
  chargeDetailL_->setTextAlignment(kit::TextAlignment::Center);
  chargeDetailL_->setText("本次充值金额为" + vzmoney::yuanText(item_ ? item_->gcard_value.value_or(0) : 0) + "元!");
  contentScroll_->addSubview(chargeDetailL_);

  auto weak = weakSelf<VZRechargeSucVC>();
  // The two buttons are centred as one group: 126 + 16 + 126 = 268. At 320 pt they begin at 26 and
  // 168, and the second ends at 294.
  backHomeBtn_ = pinkButton({(w - 268) / 2, chargeDetailL_->frame().maxY() + 41, 126, 35}, "返回首页");
  backHomeBtn_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { backToHome(); })),
                          kit::ControlEventTouchUpInside);
  contentScroll_->addSubview(backHomeBtn_);
  checkBalanceBtn_ = pinkButton({backHomeBtn_->frame().maxX() + 16, backHomeBtn_->frame().y(), 126, 35}, "查看余额");
  checkBalanceBtn_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { checkBalance(); })),
                              kit::ControlEventTouchUpInside);
  contentScroll_->addSubview(checkBalanceBtn_);

  actTitleL_ = vzlabel::make({10, backHomeBtn_->frame().maxY() + 37, w - 20, 20}, 14, 0x666666);
  actTitleL_->setTextAlignment(kit::TextAlignment::Center);
  actTitleL_->setText("热门活动");
  actTitleL_->setHidden(true);
  const double lineWidth = (actTitleL_->frame().width() - 90) / 2;
  for (double x : {0.0, actTitleL_->frame().width() - lineWidth}) {
    auto line = vzfeed::strip(actTitleL_, {x, 10, lineWidth, 0.5}, 0xDFDFDF);
  }
  contentScroll_->addSubview(actTitleL_);

  actImageV_ = kit::make<kit::ImageView>();
  // A provisional height, kept until a picture arrives and fitActivityImage() works out the real
  // one.
  actImageV_->initWithFrame({0, actTitleL_->frame().maxY() + 15, w, 280 * k.height + 53});
  actImageV_->setClipsToBounds(true);
  actImageV_->setUserInteractionEnabled(true);
  actImageV_->setHidden(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer&) { activeTap(); }));
  actImageV_->addGestureRecognizer(tap);
  contentScroll_->addSubview(actImageV_);
  contentScroll_->setContentSize({w, actImageV_->frame().maxY()});

  rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightBtn_->setTitle("客服电话", kit::ControlStateNormal);
  rightBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
  rightBtn_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { serviceCall(); })),
                       kit::ControlEventTouchUpInside);
}

void VZRechargeSucVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  if (auto nav = navigationController(); nav && rightBtn_) {
    const auto bar = nav->navigationBar()->bounds().size;
    rightBtn_->setFrame({bar.width - 80, (bar.height - 40) / 2, 80, 40});
    // The bar is shared with the other pages on the stack, so viewWillDisappear() has to hide the
    // button or it would stay over the next page. Coming back places it again and shows it.
    nav->navigationBar()->addSubview(rightBtn_);
  }
  if (rightBtn_) rightBtn_->setHidden(false);
}

void VZRechargeSucVC::viewDidAppear(bool animated) {
  VZBaseVC::viewDidAppear(animated);
  MobClick::beginLogPageView("进入充值成功页面");
  if (auto nav = navigationController()) {
    if (const auto& gesture = nav->interactivePopGestureRecognizer()) gesture->setDelegate(weakSelf<VZRechargeSucVC>());
  }
}

void VZRechargeSucVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (rightBtn_) rightBtn_->setHidden(true);
}

void VZRechargeSucVC::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  MobClick::endLogPageView("离开充值成功页面");
}

bool VZRechargeSucVC::gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) {
  auto nav = navigationController();
  // Refuses just the pop gesture, recognised by its address; any other gesture may begin. A swipe
  // would pop one page, back to the recharge page that pushed this one, whereas goBack() picks its
  // page by type. viewDidAppear() makes this page the gesture's delegate so that it is asked here.
  return !(nav && &gesture == nav->interactivePopGestureRecognizer().get());
}

// ---- The activity banner ----

void VZRechargeSucVC::loadActivty() {
  auto weak = weakSelf<VZRechargeSucVC>();
  homeService_->getHomeActivity(
      json{{"channel", "channel_recharge"}},
      kit::guard(weak,
                 [this](const std::string&, const std::optional<VZHomeService::ActivityList>& list) {
                   actTitleL_->setHidden(false);
                   actImageV_->setHidden(false);
                   // A missing or empty list passes null, which leaves actitem_ empty and
                   // activeTap() without effect.
                   showActivityImage(list && !list->empty() ? list->front() : nullptr);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>&, const json&) {
        actTitleL_->setHidden(true);
        actImageV_->setHidden(true);
        // Takes back the room reserved for the banner: scrolling now ends 50 pt under the buttons.
        contentScroll_->setContentSize({kit::Screen::main().bounds().width(), backHomeBtn_->frame().maxY() + 50});
      }));
}

void VZRechargeSucVC::showActivityImage(const std::shared_ptr<VZActivityItem>& activity) {
  // Stored before the picture is looked at, so an activity without a picture, or one whose
  // download fails, can still be opened by a tap.
  actitem_ = activity;
  if (!activity || activity->image_list.empty() || !activity->image_list.front()) return;
  auto weak = weakSelf<VZRechargeSucVC>();
  imageWithUrlStr(actImageV_, activity->image_list.front()->getDefaultImageURL(), nullptr, nullptr,
                  kit::guard(weak, [this](kit::ImagePtr image, std::optional<kit::Error>, lq::ImageCacheType, bool,
                                          const std::string&) {
                    if (image) fitActivityImage(image->size());
                  }));
}

void VZRechargeSucVC::fitActivityImage(const kit::Size& imageSize) {
  // Guards the division below. A 640 × 400 picture on a 320 pt screen becomes 200 high, and the
  // content is lengthened or shortened to end with it.
  if (imageSize.width <= 0 || imageSize.height <= 0) return;
  const double w = kit::Screen::main().bounds().width();
  const auto frame = actImageV_->frame();
  actImageV_->setFrame({0, frame.y(), w, w * imageSize.height / imageSize.width});
  contentScroll_->setContentSize({w, actImageV_->frame().maxY()});
}

void VZRechargeSucVC::activeTap() {
  if (!actitem_) return;
  auto banner = kit::make<VZBannerItem>();
  banner->banner_type = actitem_->banner_type;
  banner->detail = actitem_->detail;
  banner->jump_id = actitem_->jump_id;
  banner->title = actitem_->title;
  showBannerVC(banner);
}

// ---- The pay-password offer ----

void VZRechargeSucVC::checkUserPayPsdStatus() {
  if (GlobalDataModel::sharedInstance()->user_finance_password_status()) return;
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("为了您的账户安全，请尽快设置支付密码", "", {}, std::nullopt, {});
  alert->addButtonWithTitle("稍后再说", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle("去设置", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZRechargeSucVC>(), [this] { setPayPsd(); }));
  alert->show();
}

void VZRechargeSucVC::setPayPsd() {
  auto set = kit::make<VZSetPayPasswordVC>();
  set->initWithShowBackButton(true);
  set->setSetPayPasswordType(0);
  // Matches the presentation below, where the page comes wrapped in its own navigation controller.
  // As its delegate, this page answers clickGotoSetSecurityVC() by presenting the
  // security-question page in turn.
  set->setIsPresent(true);
  set->setDelegate(weakSelf<VZRechargeSucVC>());
  presentViewController(VZRoutes::navigationController(set), false);
}

bool VZRechargeSucVC::clickGotoSetSecurityVC() {
  presentViewController(VZRoutes::navigationController(VZRoutes::setSecurityQuestion()), true);
  return true;
}

// ---- Leaving ----

void VZRechargeSucVC::backToHome() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void VZRechargeSucVC::checkBalance() {
  auto nav = navigationController();
  if (!nav) return;
  for (const auto& screen : nav->viewControllers()) {
    // Searches from the root and reuses a balance page already on the stack, which keeps a second
    // one from piling up when the recharge began there.
    if (std::dynamic_pointer_cast<VZMyBalanceVC>(screen)) {
      nav->popToViewController(screen, true);
      return;
    }
  }
  auto balance = kit::make<VZMyBalanceVC>();
  balance->initWithShowBackButton(true, true, false);
  pushVC(balance);
}

void VZRechargeSucVC::serviceCall() {
  // On iOS the telprompt scheme asks the user before it dials.
  kit::Application::sharedApplication().openURL("telprompt://" + vzwalletsettings::serviceHotline());
}

void VZRechargeSucVC::goBack() {
  // Posted ahead of the checks below, so the news goes out even when there is no navigation
  // controller or no page to return to. backToHome() and checkBalance() do not post it.
  kit::NotificationCenter::defaultCenter().post(kRechargeSuccessNotification);
  auto nav = navigationController();
  if (!nav) return;
  for (const auto& screen : nav->viewControllers()) {
    // The type handed over by the recharge page must fit the stack, since without a match nothing
    // is popped. The search starts at the root, so of several matching pages the lowest wins. With
    // type 1 either a booking pay page or a deal order confirmation will do.
    const bool target = rechargeSuccFromType_ == 0 ? std::dynamic_pointer_cast<VZRechargeableCardsVC>(screen) != nullptr
                        : rechargeSuccFromType_ == 1
                            ? VZRoutes::isBookingPayPage(*screen) || VZRoutes::isDealOrderConfirm(*screen)
                            : false;
    if (target) {
      nav->popToViewController(screen, true);
      return;
    }
  }
}
