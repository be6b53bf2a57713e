/*
 * Builds the settings page as a table of two sections inside a scroll view, with a logout button
 * below it for a signed-in user. Taps arrive in didSelectRowAtIndexPath, which sends each row to
 * its action; the row order there, in cellForRowAtIndexPath and in switchBtnClick must agree.
 * Login state, reminder switch and address badge live in the shared session object, while the
 * cache text and the cleared flag belong to the page. Work that finishes later, such as alerts,
 * the store lookup and the logout reply, goes through weak guards, so it is dropped once the page
 * is gone.
 */
#include "me/VZSettingVC.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZAppVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/text/Font.h"
#include "lq/HTTPClient.h"
#include "me/VZAboutUsVC.h"
#include "me/VZMeParts.h"
#include "me/VZRecommendVC.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZAppCache.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/me/VZSettingTableViewCell.h"
#include "ui/routes/VZAccountRoutes.h"
#include "ui/routes/VZBookingRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "ui/routes/VZShareRoutes.h"
#include "umeng/MobClick.h"

namespace {
constexpr const char* kCellIdentifier = "settingCell";
// Tapping the address row stores this text in the session, and the badge shows while the stored
// text differs. A new value here brings the badge back for users who have already dismissed it.
constexpr const char* kAddressMark = "3.9.7_4";
}  // namespace

VZSettingVC::~VZSettingVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Must run before the page is used: loginOut calls userService() without a null check, and the
// unbinding results reach onLoginOut through the delegate set here.
void VZSettingVC::initWithShowBackButton(bool isShowBackButton) {
  VZBaseVC::initWithShowBackButton(isShowBackButton);
  snsModel_ = kit::make<VZSnsModel>();
  snsModel_->setDelegate(std::dynamic_pointer_cast<VZResultDelegate>(self<VZSettingVC>()));
  setUserService(kit::make<VZUserService>());
  userService()->init();
}

// Accepts null, which leaves the page without a share model; any other model gets this page as its
// delegate, just as in initWithShowBackButton.
void VZSettingVC::setSnsModel(std::shared_ptr<VZSnsModel> model) {
  snsModel_ = std::move(model);
  if (snsModel_) snsModel_->setDelegate(std::dynamic_pointer_cast<VZResultDelegate>(self<VZSettingVC>()));
}

void VZSettingVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("个人设置");
  setAutomaticallyAdjustsScrollViewInsets(false);
  const kit::Size size = view()->bounds().size;
  contentView_ = kit::make<kit::ScrollView>();
  contentView_->initWithFrame({0, 0, size.width, size.height});
  contentView_->setBackgroundColor(kit::Color::clearColor());
  contentView_->setScrollEnabled(true);
  contentView_->setShowsVerticalScrollIndicator(false);
  contentView_->setShowsHorizontalScrollIndicator(false);
  // Automatic insets are switched off above, so this inset alone moves the content down by 64.
  contentView_->setContentInset({64, 0, 0, 0});
  view()->addSubview(contentView_);

  settingTableView_ = kit::make<kit::TableView>();
  settingTableView_->initWithFrame({0, 15, size.width, size.height}, kit::TableViewStyle::Grouped);
  // The outer scroll view does the scrolling, so that the table and the logout button move
  // together.
  settingTableView_->setScrollEnabled(false);
  settingTableView_->setShowsVerticalScrollIndicator(false);
  settingTableView_->setBackgroundColor(kit::Color::clearColor());
  // Seven rows of 44 plus headers and footers of 20.3 make 328.3; starting at 15, the rows end
  // near 343, above the button at 410. One more row still fits, two would run under the button.
  settingTableView_->setRowHeight(44);
  settingTableView_->setSeparatorColor(colorWithHex(vzme::kHairline));
  settingTableView_->setSeparatorInset({0, 0, 0, 0});
  // Has to precede the first reload, because cellForRowAtIndexPath uses the dequeued cell without
  // a null check.
  settingTableView_->registerClass<VZSettingTableViewCell>(kCellIdentifier);
  settingTableView_->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(self<VZSettingVC>()));
  settingTableView_->setDataSource(std::dynamic_pointer_cast<kit::TableViewDataSource>(self<VZSettingVC>()));
  contentView_->addSubview(settingTableView_);

  double bottom = 0;
  // The login state is read once, here. A user who signs in while the page is open gets no button
  // until the page is built again.
  if (gdm()->isLogin()) {
    editBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    editBtn_->setFrame({11, 410, size.width - 22, 44});
    editBtn_->setBackgroundColor(kit::Color::whiteColor());
    editBtn_->layer()->setBorderWidth(0.5);
    editBtn_->layer()->setBorderColor(colorWithHex(vzme::kHairline));
    editBtn_->layer()->setCornerRadius(3);
    editBtn_->setTitle(std::string("退出登录"), kit::ControlStateNormal);
    editBtn_->setTitleColor(kit::Color::redColor(), kit::ControlStateNormal);
    editBtn_->titleLabel()->setFont(vzfont::appFont(15));
    auto weak = weakSelf<VZSettingVC>();
    editBtn_->addTarget(this, vzme::tapAction(weak, [this] { editBtnClick(); }), kit::ControlEventTouchUpInside);
    contentView_->addSubview(editBtn_);
    bottom = editBtn_->frame().maxY();
  }
  // With the button, bottom is 410 + 44 = 454 and the content height 558; without it, bottom stays
  // 0 and the height is 104.
  contentView_->setContentSize({size.width, bottom + 104});
  // Measuring the cache is put off to the main run loop, so viewDidLoad returns first. Until it
  // has run, the cache row has an empty text.
  kit::RunLoop::main().post(kit::guard(weakSelf<VZSettingVC>(), [this] { getAppcache(); }));
}

void VZSettingVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::event("entersettingpage");
}

VZBaseVC::PageAppearance VZSettingVC::pageAppearance() const {
  return {"进入关于页面", "离开关于页面", TabBarOnAppear::Hidden};
}

// ---- Rows ----

int64_t VZSettingVC::numberOfSectionsInTableView(kit::TableView&) {
  return 2;
}

// A change to these counts needs matching cases in cellForRowAtIndexPath and
// didSelectRowAtIndexPath, whose default branches take the last row of section 0.
int64_t VZSettingVC::numberOfRowsInSection(kit::TableView&, int64_t section) {
  return section == 0 ? 5 : 2;
}

std::optional<double> VZSettingVC::heightForHeaderInSection(kit::TableView&, int64_t) {
  return 0.1;
}

std::optional<double> VZSettingVC::heightForFooterInSection(kit::TableView&, int64_t section) {
  return section == 0 ? 20 : 0.1;
}

std::shared_ptr<kit::View> VZSettingVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  auto v = kit::make<kit::View>();
  v->initWithFrame({0, 0, 0, 0});
  return v;
}

std::shared_ptr<kit::View> VZSettingVC::viewForFooterInSection(kit::TableView& table, int64_t section) {
  return vzview::filled({0, 0, section == 0 ? table.bounds().size.width : 0, section == 0 ? 20.0 : 0.0},
                        kit::Color::clearColor());
}

// Cells are reused, so every call sets title, arrow, value, switch and badge anew from flags that
// start at the plain row with an arrow. A row only changes the flags in which it differs.
std::shared_ptr<kit::TableViewCell> VZSettingVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                       const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZSettingTableViewCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  bool arrow = true, value = false, toggle = false, badge = false;
  std::string title;
  if (ip.section == 0) {
    switch (ip.row) {
      case 0:
        title = "我的账号";
        break;
      case 1:
        title = "常用地址";
        badge = gdm()->helpMark4().value_or("") != kAddressMark;
        break;
      case 2:
        title = "甲漆坊最炫指尖派对，邀你一起狂欢~";
        break;
      case 3:
        title = "给个评价";
        break;
      default:
        title = "消息提醒";
        arrow = false;
        toggle = true;
        break;
    }
  } else if (ip.row == 0) {
    title = "清空缓存";
    value = true;
    // Once the cleared flag is set, the fixed zero text wins over the measured one in appCache_.
    cell->contentLabel()->setText(isClearCache_ ? std::string("当前缓存大小为0MB") : appCache_.value_or(""));
  } else {
    title = "关于甲漆坊";
  }
  cell->nameLabel()->setText(title);
  cell->contentLabel()->setHidden(!value);
  cell->rightImage()->setHidden(!arrow);
  // The switch is touched only when this row needs it or the cell already has one; in the second
  // case a switch left from an earlier use gets hidden. The badge below follows the same pattern.
  if (toggle || cell->hasSwitchBtn()) {
    cell->switchBtn()->setHidden(!toggle);
    if (toggle) cell->switchBtn()->setOn(gdm()->isShowMessage());
  }
  if (badge || cell->hasAlterNumberLabel()) cell->alterNumberLabel()->setHidden(!badge);
  return cell;
}

void VZSettingVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  table.deselectRowAtIndexPath(ip, true);
  if (ip.section == 0) {
    switch (ip.row) {
      case 0:
        return checkIsBinding();
      case 1: {
        // The mark is stored before the page changes, so later reloads work out no badge. The
        // visible cell is updated by hand because nothing reloads the table here.
        gdm()->setHelpMark4(std::string(kAddressMark));
        auto cell = std::dynamic_pointer_cast<VZSettingTableViewCell>(table.cellForRowAtIndexPath(ip));
        // The table may have no cell for the row at this moment, hence the null check.
        if (cell && cell->hasAlterNumberLabel()) cell->alterNumberLabel()->setHidden(true);
        return goToMyCommonUseAddress();
      }
      case 2:
        return inviteFriend();
      case 3:
        return appraiseApp();
      default:
        return switchBtnClick();
    }
  }
  if (ip.row == 0) return cleaerAppCache();
  aboutUs();
}

void VZSettingVC::checkIsBinding() {
  // A visitor gets the login screen and the tap ends there; the account page is not opened after
  // the login.
  if (!gdm()->isLogin()) {
    showLoginVC(false);
    return;
  }
  auto nav = navigationController();
  if (auto page = VZRoutes::accountPage(); page && nav) nav->pushViewController(page, true);
}

void VZSettingVC::goToMyCommonUseAddress() {
  if (auto page = VZRoutes::commonAddresses()) pushVC(page);
}

void VZSettingVC::inviteFriend() {
  auto nav = navigationController();
  if (auto page = VZRoutes::invite(); page && nav) nav->pushViewController(page, true);
}

void VZSettingVC::syncSetting() {
  auto nav = navigationController();
  if (auto page = VZRoutes::syncSettings(); page && nav) nav->pushViewController(page, true);
}

void VZSettingVC::getRecommend() {
  auto page = kit::make<VZRecommendVC>();
  page->initWithShowBackButton(true);
  if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void VZSettingVC::aboutUs() {
  auto page = kit::make<VZAboutUsVC>();
  page->initWithShowBackButton(true);
  if (auto nav = navigationController()) nav->pushViewController(page, true);
}

// Flips the value in the session first and then copies it to the visible switch. If row 4 has no
// cell just now, nothing is lost, since cellForRowAtIndexPath reads the session again when it
// builds the row.
void VZSettingVC::switchBtnClick() {
  auto session = gdm();
  const bool on = !session->isShowMessage();
  session->setIsShowMessage(on);
  auto cell = std::dynamic_pointer_cast<VZSettingTableViewCell>(
      settingTableView_->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(4, 0)));
  if (cell) cell->switchBtn()->setOn(on);
}

// ---- Rating and the store's version ----

void VZSettingVC::openStorePage() {
  const std::string id = vzme::setting("app_store_id");
  // The encoded id is appended at the very end, so both configured addresses must be written to
  // finish where the id belongs. If the encoding yields nothing, the address is opened without an
  // id.
  const std::string page =
      vzme::systemSevenOrLater() ? vzme::setting("store_app_page") : vzme::setting("store_review_page");
  kit::Application::sharedApplication().openURL(page + urlEncode(id).value_or(""));
}

void VZSettingVC::appraiseApp() {
  openStorePage();
}

void VZSettingVC::checkAppVersion() {
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有连接网络,请检查您的网络");
    return;
  }
  startCheckAppVersion();
}

void VZSettingVC::startCheckAppVersion() {
  showErrorTip(*this, "正在检查新版本");
  lq::HTTPRequest request;
  request.method = "POST";
  request.url = vzappversion::lookupAddress();
  request.timeoutSeconds = kit::Settings::shared().number("request_timeout", 20);
  // Created at the first check and then kept by the page, so the client outlives this method while
  // the request is under way and serves later checks too.
  if (!lookupClient_) lookupClient_ = std::make_shared<lq::HTTPClient>();
  lookupClient_->send(request, lq::ResponseReader::raw(),
                      kit::guard(weakSelf<VZSettingVC>(), [this](const lq::HTTPResult& result) {
                        // Only a successful answer is evaluated; after any other result the page
                        // stays as it is.
                        if (result.ok()) storeAnswered(result.response.body);
                      }));
}

// Goes from the raw body to the result list and then to the store's version; if either step yields
// nothing, it ends without a message.
void VZSettingVC::storeAnswered(const std::string& body) {
  const auto results = vzappversion::lookupResults(body);
  const auto store = results ? vzappversion::storeVersion(*results) : std::nullopt;
  if (!store) return;
  // Equal versions compare as 0 and count as up to date, and so does an installed version that is
  // ahead of the store. Only a store version that is greater leads to the alert.
  if (vzappversion::compare(*store, vzappversion::installed()) <= 0) {
    showErrorTip(*this, "已经是最新版本");
    return;
  }
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("有新版本下载可以下载哦!~", "快取看看新版本有哪些功能吧!~", {}, std::nullopt, {});
  auto weak = weakSelf<VZSettingVC>();
  alert->addButtonWithTitle("稍侯再说", kit::AlertActionStyle::Cancel,
                            kit::guard(weak, [this] { showErrorTip(*this, "不更新新版本可能会错失新功能哦!~"); }));
  // The loading view is taken down before the app hands over to the store page. The guard matters
  // because the alert can outlive this page.
  alert->addButtonWithTitle("立即下载", kit::AlertActionStyle::Default, kit::guard(weak, [this] {
                              hidLoadingView(*this);
                              openStorePage();
                            }));
  alert->show();
}

// ---- Cache ----

void VZSettingVC::getAppcache() {
  // A size of 12.34 becomes "当前缓存大小12.3MB". The caption takes 18 bytes in UTF-8, which leaves
  // ample room for the number, and snprintf cuts off anything longer. The size must be a
  // floating-point value to match the format.
  char text[64];
  std::snprintf(text, sizeof text, "当前缓存大小%3.1fMB", VZAppCache::defaultAppCache()->appCache());
  appCache_ = std::string(text);
  // The method is public and may be called before viewDidLoad has made the table; the text is then
  // kept for the first display.
  if (settingTableView_) settingTableView_->reloadData();
}

// Only asks. "取消" has no handler, so the cache stays untouched unless "确定" is chosen.
void VZSettingVC::cleaerAppCache() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("确定要清空缓存吗？", "清除缓存可能导致你在没有网络\n的时候不能查看图片哦! 你确定要这样吗？", {},
                       std::nullopt, {});
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default, kit::guard(weakSelf<VZSettingVC>(), [this] {
                              isClearCache_ = true;
                              clearCache();
                            }));
  alert->show();
}

void VZSettingVC::clearCache() {
  showLoadingView(*this, std::string("正在删除缓存"));
  bool removed = false;
  // The callback writes to a local variable by reference and the result is read on the next lines,
  // so clearAppCache must call it before returning. Without a call, removed stays false and the
  // failure tip appears.
  VZAppCache::defaultAppCache()->clearAppCache([&removed](bool found) { removed = found; });
  hidLoadingView(*this);
  if (removed) {
    showSuccessTip(*this, "缓存删除成功");
    isClearCache_ = true;
    // The reload makes the cache row pick up the cleared flag and show the zero text.
    settingTableView_->reloadData();
  } else {
    showErrorTip(*this, "缓存删除失败");
  }
}

// ---- Logout ----

void VZSettingVC::editBtnClick() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("提示", "你确定要退出吗？", {}, std::nullopt, {});
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  // The logout starts only from this button; the guard skips it if the page has gone in the
  // meantime.
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZSettingVC>(), [this] { logOut(); }));
  alert->show();
}

void VZSettingVC::logOut() {
  // goBack may release the last outside reference to the page, so this one keeps it alive until
  // the notifications are posted.
  auto keep = self<VZSettingVC>();
  // signOut receives loginOut as its way to send the request, and the share model as a plain
  // pointer that may be null. The lambda holds a bare this, so it relies on being called while
  // keep still exists.
  vzaccount::signOut(*gdm(), snsModel_.get(), [this](const nlohmann::json& parameters) { loginOut(parameters); });
  goBack();
  auto& center = kit::NotificationCenter::defaultCenter();
  // Posted after signOut and goBack, so observers run when the session has been through the
  // sign-out and the page has been told to leave.
  center.post(vzsession::kLogOut);
  center.post(vzsession::kUserMessagesRemoved);
  center.post(vzsession::kCleanPost);
}

// Since logOut leaves the page right after this, the reply may find it gone, and the guard then
// drops the tip. A failure is ignored on purpose by the empty handler, and the local logout does
// not wait for either outcome.
void VZSettingVC::loginOut(const nlohmann::json& parameters) {
  userService()->getLoginOut(
      parameters,
      kit::guard(weakSelf<VZSettingVC>(),
                 [this](const std::string&, const nlohmann::json&) { showTextTip(*this, "退出成功"); }),
      [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

bool VZSettingVC::onLoginOut(int64_t site) {
  // Only sites 2 and 8 have a message; any other site is accepted silently with the same return
  // value.
  if (site == 2) showErrorTip(*this, "新浪微博退出成功");
  if (site == 8) showErrorTip(*this, "QQ空间退出成功");
  return true;
}
