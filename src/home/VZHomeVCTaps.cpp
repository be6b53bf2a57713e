/*
 * Builds the three navigation-bar views and turns taps on them, the service entries, the banners,
 * the tiles and the goods into pages. The session supplies the city and unread count shown at
 * creation, and its login state decides whether the service menu and the open-a-shop flow may go
 * on. The menu's chat, request and ticket pages open only after the support kit has accepted the
 * user. The open-a-shop entry relies on a bind check whose result stays in the screen: one tap
 * starts the check and a later one uses it.
 */
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZScreenScale.h"
#include "home/VZHomeVC.h"
#include "kf5/KFConfig.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Animation.h"
#include "lq/Convert.h"
#include "service/VZInterface.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZActivityItem.h"
#include "service/records/VZBannerItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/chat/VZHomeServiceView.h"
#include "ui/location/VZStoreLeftView.h"
#include "ui/routes/VZAccountRoutes.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZLocationRoutes.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/search/VZBaseSearchHeaderView.h"
#include "umeng/MobClick.h"

// The navigation-bar views of the Home tab and everything the user taps on it.

namespace {

std::string setting(const char* key) {
  return kit::Settings::shared().string(key).value_or("");
}

// Prefers the session model the screen already holds and falls back to the shared one, so callers
// get a model in both cases.
std::shared_ptr<GlobalDataModel> session(const VZBaseVC& screen) {
  return screen.gdm() ? screen.gdm() : GlobalDataModel::sharedInstance();
}

// A reply's flag as the platform's boolValue reads it: true, a non-zero number, or a text that
// starts with a non-zero digit or with "t"/"y" (either case).
bool boolValue(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (!value.is_string()) return false;
  // Leading spaces, signs and zeros are skipped and the first other character decides: "-05" is
  // true through its 5, "false" stops at its f, and "000" runs out of characters and is false.
  for (char c : value.get<std::string>()) {
    if (c == ' ' || c == '+' || c == '-' || c == '0') continue;
    return (c >= '1' && c <= '9') || c == 't' || c == 'T' || c == 'y' || c == 'Y';
  }
  return false;
}

// The five entries' analytics events, in entry order.
constexpr const char* kEntryEvents[] = {"click_home", "click_store", "enter_dianpu", "enter_showmall",
                                        "add_kaiweidian"};

}  // namespace

void VZHomeVC::createCityView() {
  leftView_ = kit::make<VZStoreLeftView>();
  leftView_->initWithFrame({1, 2, 67, 40});
  leftView_->setBackgroundColor(kit::Color::clearColor());
  leftView_->setDelegate(weakSelf<VZHomeVC>());
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(leftView_);

  auto gdm = session(*this);
  // Without a stored city the button stays as initWithFrame left it, until a fix or a pick fills
  // it in.
  if (!gdm->user_selected_city()) return;
  // The stored name is put into its suffix-free form and saved, so the button shows the same form
  // that later fixes are compared in.
  if (VZStringUtil::shareInstance()->isNONil(gdm->user_selected_city())) {
    gdm->setUser_selected_city(VZStringUtil::getCityNameWithOutSuffix(gdm->user_selected_city()));
    gdm->archive();
  }
  const std::string city = gdm->user_selected_city().value_or("");
  leftView_->placeLabel()->setText(city);
  leftView_->setCityName(city);
  leftView_->setProvinceName(gdm->user_selected_province().value_or(""));
}

void VZHomeVC::createSearchView() {
  const double width = kit::Screen::main().bounds().size.width;
  searchHeaderView_ = kit::make<VZBaseSearchHeaderView>();
  // The field starts where the city button ends (1 + 67 = 68) and leaves 55 points for the service
  // button. On a screen 320 points wide it is 320 - 68 - 55 = 197 points wide. A change to one of
  // the three frames must be carried into the others.
  searchHeaderView_->initWithFrame({68, 7, width - 68 - 55, 30}, "寻找你的美甲Style");
  searchHeaderView_->setDelegate(weakSelf<VZHomeVC>());
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(searchHeaderView_);
}

void VZHomeVC::createServiceButton() {
  serviceBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  serviceBtn_->setFrame({view()->bounds().size.width - 55, 0, 55, 44});
  serviceBtn_->setImage(vzscreenscale::scaledResource("home_service_icon"), kit::ControlStateNormal);
  serviceBtn_->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZHomeVC>(), [this] { onServiceBtnClick(); })),
                         kit::ControlEventTouchUpInside);

  messageCountLable_ = vzlabel::make({28, 8, 10, 10}, vzfont::appFont(6), kit::Color::whiteColor());
  messageCountLable_->setTextAlignment(kit::TextAlignment::Center);
  messageCountLable_->setBackgroundColor(kit::Color::redColor());
  // Half of the 10-point side turns the square label into a round badge; the clipping below cuts
  // the label's content to that shape.
  messageCountLable_->layer()->setCornerRadius(5);
  messageCountLable_->setClipsToBounds(true);
  serviceBtn_->addSubview(messageCountLable_);

  auto gdm = session(*this);
  const int64_t unread = gdm->unReadMesCount();
  // A count left in the session stays hidden while nobody is signed in. After creation,
  // countMessage updates and shows this same label when a customer-service message arrives.
  if (unread >= 1 && gdm->isLogin()) {
    messageCountLable_->setText(std::to_string(unread));
    messageCountLable_->setHidden(false);
  } else {
    messageCountLable_->setHidden(true);
  }
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(serviceBtn_);
}

void VZHomeVC::onSelectCityClick() {
  showSelectCityController(false);
}

// A failed location fix without a usable city passes true, which leaves the user no back button
// and so asks for a pick. The city button passes false.
void VZHomeVC::showSelectCityController(bool hideBackBtn) {
  auto chooser = VZRoutes::selectCity(0, weakSelf<VZHomeVC>(), hideBackBtn, !hideBackBtn);
  // The tab-bar controller presents the chooser if there is one, otherwise the navigation
  // controller does; with neither, nothing opens.
  auto root = VZRoutes::rootTabBarController();
  if (!root) root = navigationController();
  if (chooser && root) root->presentViewController(chooser, true);
}

void VZHomeVC::searchHeaderTap() {
  auto nav = navigationController();
  auto page = VZRoutes::searchMain();
  if (!nav || !page) return;
  auto transition = kit::make<kit::TransitionAnimation>();
  transition->setDuration(0.4);
  transition->setTimingFunction(kit::MediaTimingFunction::named("default"));
  transition->setType("moveIn");
  transition->setSubtype("fromRight");
  // The transition is attached to the navigation layer before the push, and the push itself is not
  // animated. Passing true there would run the standard push animation along with this one.
  nav->view()->layer()->addAnimation(transition);
  nav->pushViewController(page, false);
}

// ---- The customer-service menu ----

void VZHomeVC::onServiceBtnClick() {
  if (!session(*this)->isLogin()) {
    showErrorTip(*this, "您还没有登录呢");
    showLoginVC(false);
    return;
  }
  auto menu = kit::make<VZHomeServiceView>();
  menu->initWithTitles({"意见反馈", "查看反馈"}, std::nullopt);
  auto weak = weakSelf<VZHomeVC>();
  // The menu's handler holds the screen weakly, so an open menu does not keep it alive, and a
  // choice made after the screen is gone does nothing.
  menu->setSelectRowAtIndex([weak](long index) {
    auto me = weak.lock();
    if (!me) return;
    // The hotline needs no support-kit user, so this choice returns before the sign-in that the
    // others go through.
    if (index == 1) {
      kit::Application::sharedApplication().openURL("telprompt://" + setting("service_hotline"));
      return;
    }
    if (index != 0 && index != 2 && index != 3) return;
    // The page opens from the success callback, because chat, request and tickets need the user
    // known to the kit first. Both callbacks carry a raw pointer beside the weak reference, so a
    // pending sign-in does not own the screen.
    me->initializeWithUsersuccessBlock(
        kit::guard(weak,
                   [me = me.get(), index] {
                     if (index == 0) {
                       me->pushVC(VZRoutes::serviceChat(true));
                     } else if (index == 2) {
                       auto nav = VZRoutes::navigationController(VZRoutes::serviceRequest(session(*me)));
                       if (auto own = me->navigationController(); own && nav) own->presentViewController(nav, true);
                     } else {
                       me->pushVC(VZRoutes::serviceTickets());
                     }
                   }),
        kit::guard(weak, [me = me.get()](const std::optional<kit::Error>& error) {
          showErrorTip(*me, error ? error->localizedDescription : std::string());
        }));
  });
  menu->show();
}

void VZHomeVC::initializeWithUsersuccessBlock(std::function<void()> success,
                                              std::function<void(const std::optional<kit::Error>&)> failure) {
  KFUser user;
  // The kit knows the user by an address built from the user id: id 1024 gives 1024, an at sign
  // and the configured mail domain. The text "(null)" stands in when the session has no id.
  user.initWithHostName(setting("kf5_host"), setting("kf5_app_key"),
                        session(*this)->userId().value_or("(null)") + "@" + setting("kf5_mail_domain"), "甲漆坊APP",
                        std::nullopt);
  KFConfig::shareConfig()->initializeWithUser(
      user,
      [success](const std::string&, const std::string&) {
        if (success) success();
      },
      [failure](const std::optional<kit::Error>& error) {
        if (failure) failure(error);
      });
}

// ---- The five entries and the open-a-shop flow ----

void VZHomeVC::clickFirstSectionEntryWith(long index) {
  // The table has five events, so 0 to 4 pass and anything else is dropped before it can index
  // past the end. A new entry needs its event here and its own case below.
  if (index < 0 || index >= static_cast<long>(std::size(kEntryEvents))) return;
  MobClick::event(kEntryEvents[index]);
  switch (index) {
    case 0:
      loadSubscribeListForLocals();
      return;
    case 1:
      pushVC(VZRoutes::goodsList(1, std::nullopt));
      return;
    case 2:
      pushVC(VZRoutes::shops(std::nullopt));
      return;
    case 3:
      pushVC(VZRoutes::webPage(VZRoutes::WebPageOptions{
          .url = VZInterface::sharedInstance()->getAPIWithKey("h5WebShop"), .isBackToRoot = true}));
      return;
    default:
      break;
  }
  // Only entry 4 gets this far, as the other four return inside the switch. Without a bind result
  // this tap just starts the check; the answer stores its values and hides the loading view but
  // opens nothing, so the user goes on with another tap.
  if (!is_check_success_) {
    showLoadingView(*this, std::string("正在获取信息"));
    checkUserBindStatus();
    return;
  }
  hidLoadingView(*this);
  auto gdm = session(*this);
  // The login comes before the phone number: a signed-out user is sent to log in, a signed-in one
  // without a bound number to the binding page, and only then does the sign-up page open.
  if (!gdm->isLogin()) {
    showErrorTip(*this, "登录之后才能建立店铺哦");
    showLoginVC(false);
    return;
  }
  if (!VZStringUtil::shareInstance()->isNONil(mobile_phone_)) {
    showBindingController();
    return;
  }
  gdm->setUser_moible_phone(mobile_phone_);
  gdm->archive();
  pushVC(VZRoutes::webPage(VZRoutes::WebPageOptions{
      .url = VZInterface::sharedInstance()->getAPIWithKey("onLineSignStore"), .isBackToRoot = true}));
}

void VZHomeVC::checkUserBindStatus() {
  auto weak = weakSelf<VZHomeVC>();
  userService()->checkMobileBindStatus(nlohmann::json::object(),
                                       kit::guard(weak,
                                                  [this](const std::string&, const nlohmann::json& response) {
                                                    // An answer counts as a completed check even when it
                                                    // lacks one of the two fields; a field that is
                                                    // absent keeps its earlier value, while a null phone
                                                    // number becomes empty text.
                                                    is_check_success_ = true;
                                                    if (response.is_object() && response.contains("is_login"))
                                                      is_login_ = boolValue(response["is_login"]);
                                                    if (response.is_object() && response.contains("mobile_phone"))
                                                      mobile_phone_ =
                                                          lq::convert::textOf(response["mobile_phone"]).value_or("");
                                                    hidLoadingView(*this);
                                                  }),
                                       [weak](const std::optional<kit::Error>&, const nlohmann::json&) {
                                         auto me = weak.lock();
                                         if (!me) return;
                                         // Clearing the flag makes the next tap on the entry ask
                                         // again instead of going on with old values.
                                         me->is_check_success_ = false;
                                         hidLoadingView(*me);
                                       });
}

void VZHomeVC::showBindingController() {
  auto binding = VZRoutes::bindPhone();
  auto root = VZRoutes::rootTabBarController();
  if (!root) root = navigationController();
  if (binding && root) root->presentViewController(binding, true);
}

// ---- Banners, tiles and goods ----

void VZHomeVC::onPlazaCycleViewClick(long index) {
  if (dataOfbannerArray_.empty()) return;
  // A negative index is treated as the first banner, and one past the end is ignored: with three
  // banners, -1 opens banner 0 and 3 opens nothing.
  const auto at = static_cast<size_t>(std::max(0L, index));
  if (at >= dataOfbannerArray_.size()) return;
  showBannerVC(dataOfbannerArray_[at]);
}

void VZHomeVC::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  if (ip.section == 1 || ip.section == 2) {
    const ActivityList& list = ip.section == 1 ? dataOfactivitySecondArray_ : dataOfactivityThreeArray_;
    const auto at = static_cast<size_t>(ip.row);
    // The row's sign is tested first because the cast above turns a negative row into a huge
    // index. Empty slots in the list are skipped as well.
    if (ip.row < 0 || at >= list.size() || !list[at]) return;
    const auto& activity = *list[at];
    // The tile's fields are copied into a banner item so that tiles and carousel banners open
    // through the same showBannerVC. Only these four fields travel; a target that needs another
    // one must have it copied here too.
    auto banner = kit::make<VZBannerItem>();
    banner->banner_type = activity.banner_type;
    banner->detail = activity.detail;
    banner->jump_id = activity.jump_id;
    banner->title = activity.title;
    showBannerVC(banner);
    return;
  }
  // Row 0 of the goods section is the refresh-time cell, so goods begin at row 1 and the index is
  // one less than the row: with ten goods, row 1 opens goods 0 and row 10 opens goods 9. Taps in
  // section 0 end here too, as its entries go through clickFirstSectionEntryWith.
  if (ip.section != 3 || ip.row < 1) return;
  const auto at = static_cast<size_t>(ip.row - 1);
  if (at >= dataOfGoodsListArray_.size() || !dataOfGoodsListArray_[at]) return;
  const auto& goods = *dataOfGoodsListArray_[at];
  pushVC(VZRoutes::goods(lq::convert::describe(goods.goods_id), lq::convert::describe(goods.store_id)));
}
