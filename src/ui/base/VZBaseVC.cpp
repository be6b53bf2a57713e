/*
 * Supplies what the application's screens share: the look set at load, tab bar and tap handling
 * around transitions, page statistics, the way to other screens, the empty and help views, and the
 * session's IM token. Control follows the screen's life: initWithNibName fetches the shared
 * session, viewDidLoad builds the label and calls createModel, and the appearance methods act on
 * what pageAppearance returns. The session object is shared by the screens, so signing out or
 * storing a token here affects them all. Initialisation has to come first, because several methods
 * use the session without checking for it.
 */
#include "ui/base/VZBaseVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationBar.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"
#include "service/VZAnswer.h"
#include "service/VZServices.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/base/VZBaseVC+Links.h"
#include "ui/routes/VZAccountRoutes.h"
#include "ui/routes/VZPostRoutes.h"
#include "umeng/MobClick.h"

namespace {

constexpr double kEmptyLabelHeight = 60;
constexpr double kEmptyPictureWidth = 140;
constexpr double kEmptyPictureHeight = 100;

// The vertical centre of the empty label in a view of height h.
double emptyCentreY(double h) {
  // For a view 568 points high this is (568 - 69) / 2 + 29 = 278.5.
  return (h - 69) / 2 + 29;
}

}  // namespace

VZBaseVC::VZBaseVC() = default;

VZBaseVC::~VZBaseVC() {
  // Ends the registrations made under this address, which must not outlive the object.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZBaseVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  BaseVC::initWithNibName(nibName, bundle);
  gdm_ = GlobalDataModel::sharedInstance();
  isFirstLoadData_ = true;
}

void VZBaseVC::viewDidLoad() {
  BaseVC::viewDidLoad();
  auto v = view();
  v->setAutoresizingMask(0);
  // Replaces the white that BaseVC::viewDidLoad has just set, so it has to come after that call.
  v->setBackgroundColor(colorWithHex(0xF2F2F2));
  if (auto nav = navigationController()) {
    auto bar = nav->navigationBar();
    // The bar belongs to the navigation controller, so these settings also show on the other
    // screens in its stack.
    bar->setTranslucent(true);
    kit::TextAttributes attributes;
    attributes.foregroundColor = colorWithHex(0x333333);
    attributes.font = vzfont::appFont(18);
    bar->setTitleTextAttributes(attributes);
  }
  double w = v->bounds().size.width;
  emptyLabel_ = vzlabel::clear({40, 0, w - 80, kEmptyLabelHeight}, 14, 0x999999);
  emptyLabel_->setNumberOfLines(0);
  emptyLabel_->setLineBreakMode(kit::LineBreakMode::CharWrap);
  v->addSubview(emptyLabel_);
  // Runs when the view and the empty label exist, but before the rest of a subclass's viewDidLoad,
  // which can therefore rely on the model.
  createModel();
  if (vzsystem::isSystem7OrLater()) setAutomaticallyAdjustsScrollViewInsets(false);
}

void VZBaseVC::viewWillAppear(bool animated) {
  BaseVC::viewWillAppear(animated);
  // Taps on the tab bar and navigation bar are blocked until viewDidAppear turns them on again, so
  // a second move cannot start during the transition. An override of viewDidAppear must call this
  // class's version, or the bars stay dead.
  setTransitionTapsEnabled(false);
  const PageAppearance page = pageAppearance();
  if (page.tabBar != TabBarOnAppear::Kept) VZRoutes::hidesTabBar(true, page.tabBar == TabBarOnAppear::Hidden);
  if (!page.enteredPage.empty()) MobClick::beginLogPageView(page.enteredPage);
}

void VZBaseVC::viewDidAppear(bool animated) {
  BaseVC::viewDidAppear(animated);
  setTransitionTapsEnabled(true);
}

void VZBaseVC::viewWillDisappear(bool animated) {
  BaseVC::viewWillDisappear(animated);
  // The page is asked for again on leaving, so a subclass must return names that still match the
  // ones used on appearing, or the begin and end records will not pair up.
  const PageAppearance page = pageAppearance();
  if (!page.leftPage.empty()) MobClick::endLogPageView(page.leftPage);
}

void VZBaseVC::viewDidDisappear(bool animated) {
  BaseVC::viewDidDisappear(animated);
}

void VZBaseVC::setTransitionTapsEnabled(bool enabled) {
  VZRoutes::setTabBarButtonsEnabled(enabled);
  if (auto nav = navigationController()) nav->navigationBar()->setUserInteractionEnabled(enabled);
}

void VZBaseVC::didReceiveMemoryWarning() {
  // The platform's part releases the view of a screen that is in no window.
  BaseVC::didReceiveMemoryWarning();
  clearMemory();
}

void VZBaseVC::clearMemory() {
  vzbase::freeImageMemory();
}

void VZBaseVC::loadData() {
  // The flag changes here and not when data arrives, so an override has to call this version for
  // the first load to count as done.
  isFirstLoadData_ = false;
  BaseVC::loadData();
}

bool VZBaseVC::checkNetWork() const {
  auto session = gdm_ ? gdm_ : GlobalDataModel::sharedInstance();
  return session->isNetworkReachable();
}

// The network is tested first on purpose: showLoginVC signs the user out, which should not happen
// just because the device is offline.
bool VZBaseVC::checkNetWorkAndLogin() {
  if (!checkNetWork()) {
    showNoNetTip();
    return false;
  }
  if (!gdm()->isLogin()) {
    showLoginVC(false);
    return false;
  }
  return true;
}

void VZBaseVC::pushVC(const std::shared_ptr<kit::ViewController>& vc) {
  if (!vc) return;
  VZRoutes::setTabBarButtonsEnabled(false);
  VZRoutes::hidesTabBar(true, true);
  VZRoutes::setTabBarTransparent(true);
  auto host = parentVC();
  // A parent screen's navigation controller takes precedence. If there is a parent but it has no
  // controller, this screen's own is not tried and nothing is pushed.
  auto nav = host ? host->navigationController() : navigationController();
  if (nav) nav->pushViewController(vc, true);
}

void VZBaseVC::showLoginVC() {
  presentLogin(false, true);
}

void VZBaseVC::showLoginVC(bool isChangeTab) {
  presentLogin(isChangeTab, false);
}

// Signs out and then presents the login screen on the root tab bar controller. The sign-out comes
// before the root is looked up, so it takes effect even when there is no root to present on.
void VZBaseVC::presentLogin(bool isChangeTab, bool announce) {
  auto session = GlobalDataModel::sharedInstance();
  // Several requests can fail for the same lapsed session; while the login screen is up, later
  // calls stop here and neither sign out again nor present a second one.
  if (session->isShowingLogin()) return;
  session->loginOut();
  if (announce) kit::NotificationCenter::defaultCenter().post(vzsession::kLogOut);
  auto nav = VZRoutes::login(isChangeTab);
  auto root = VZRoutes::rootTabBarController();
  if (!root) return;
  // Raised before presenting, so that a call arriving during the presentation is already turned
  // away.
  session->setIsShowingLogin(true);
  root->presentViewController(nav, true);
  // A refused presentation (the root already presents something) must not leave the guard up.
  if (root->presentedViewController() != nav) session->setIsShowingLogin(false);
}

void VZBaseVC::showRegVC() {
  auto nav = VZRoutes::registration();
  if (auto root = VZRoutes::rootTabBarController()) root->presentViewController(nav, true);
}

void VZBaseVC::showDetailVC(const PostList& posts, uint64_t index, bool showTabbar) {
  // With three posts the indexes 0 to 2 are accepted; 3 is refused.
  if (posts.empty() || index >= posts.size()) return;
  if (auto detail = VZRoutes::postDetail(posts, index, showTabbar)) pushVC(detail);
}

void VZBaseVC::showBannerVC(const std::shared_ptr<kit::Object>& banner) {
  if (auto target = VZRoutes::banner(banner)) pushVC(target);
}

// Showing affects the label alone, while hiding also hides the picture. A screen that wants the
// picture asks emptyView for it.
void VZBaseVC::showEmptyView(const std::optional<std::string>& text, bool isShow) {
  auto v = view();
  if (!emptyLabel_) return;
  if (isShow) {
    // Measured at each showing, because the view's size may have changed since it loaded.
    auto size = v->bounds().size;
    emptyLabel_->setCenter({size.width / 2, emptyCentreY(size.height)});
    emptyLabel_->setTextAlignment(kit::TextAlignment::Center);
    emptyLabel_->setText(text.value_or(""));
    emptyLabel_->setHidden(false);
    v->bringSubviewToFront(emptyLabel_);
  } else {
    emptyLabel_->setHidden(true);
    v->sendSubviewToBack(emptyLabel_);
    if (emptyView_) {
      emptyView_->setHidden(true);
      v->sendSubviewToBack(emptyView_);
    }
  }
}

// Creates the picture on first use and unhides it at every call, so merely asking for it makes it
// visible. isHappyEmpty_ is read only at creation; changing it later does not swap the image.
std::shared_ptr<kit::ImageView> VZBaseVC::emptyView() {
  auto v = view();
  if (!emptyView_) {
    auto size = v->bounds().size;
    double labelHeight = emptyLabel_ ? emptyLabel_->bounds().size.height : kEmptyLabelHeight;
    emptyView_ = kit::make<kit::ImageView>();
    // Sits directly on top of the label: in a 320 by 568 view with a 60-point label, x is 90 and y
    // is 278.5 - 100 - 30 = 148.5, so the picture ends at 248.5, where the label begins.
    emptyView_->initWithFrame({(size.width - kEmptyPictureWidth) / 2,
                               emptyCentreY(size.height) - kEmptyPictureHeight - labelHeight / 2, kEmptyPictureWidth,
                               kEmptyPictureHeight});
    auto path = kit::Bundle::main().pathForResource(isHappyEmpty_ ? "empty_happy@2x" : "3tag_nodata@2x", "png");
    emptyView_->setImage(path ? kit::Image::imageWithContentsOfFile(*path) : nullptr);
    v->addSubview(emptyView_);
  }
  emptyView_->setHidden(false);
  return emptyView_;
}

void VZBaseVC::showHelpView(int64_t type) {
  // A help view that is still open is reused and given the new type, so two never lie on top of
  // each other.
  if (!helpView_) {
    helpView_ = kit::make<VZHelpView>();
    helpView_->initWithFrame({});
  }
  helpView_->setDelegate(self<VZBaseVC>());
  helpView_->setHelptype(type);
  helpView_->show();
  if (auto hud = window(*this)) hud->addSubview(helpView_);
}

void VZBaseVC::closeHelpView() {
  if (!helpView_) return;
  helpView_->removeFromSuperview();
  // Dropped as well as removed, so the next showHelpView starts with a new one.
  helpView_.reset();
}

void VZBaseVC::closeHelpView(int64_t /*type*/) {
  closeHelpView();
}

void VZBaseVC::closeHelpView(kit::Point /*point*/, int64_t /*type*/) {
  closeHelpView();
}

// Requests an IM token, stores it in the session, saves the session and connects. An answer
// without a usable token changes nothing, and a failed request is passed over in silence.
void VZBaseVC::getUserToken() {
  vzservices::madeOnce(userService_);
  userService_->getRongYunUserToken(nlohmann::json::object(),
                                    kit::guard(weakSelf<VZBaseVC>(),
                                               [this](const std::string&, const nlohmann::json& response) {
                                                 // Points into the response and is valid only while
                                                 // this callback runs; the text is copied out below.
                                                 const nlohmann::json* token = nullptr;
                                                 if (const nlohmann::json* content = vzanswer::contentObject(response);
                                                     content && content->contains("token"))
                                                   token = &(*content)["token"];
                                                 if (!token || !token->is_string() ||
                                                     !VZStringUtil::shareInstance()->isNONil(token->get<std::string>()))
                                                   return;
                                                 gdm_->setUser_token(token->get<std::string>());
                                                 gdm_->archive();
                                                 connectIMToken();
                                               }),
                                    [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

void VZBaseVC::connectIMToken() {
  if (isConnected_ || !VZStringUtil::shareInstance()->isNONil(gdm_->user_token())) return;
  // Set before the attempt, not after its success, so that a second call made while connecting
  // does not open another connection.
  isConnected_ = true;
  // A failed connection can be made again by this screen's next sign-in; a rejected token is
  // dropped (unless a newer one has taken its place) so that the next sign-in asks for a new one.
  vzbase::connectIM(*gdm_, kit::guard(weakSelf<VZBaseVC>(), [this, token = gdm_->user_token()](bool tokenRejected) {
    isConnected_ = false;
    // The token captured at the start is compared with the present one: if A was rejected after B
    // was stored, B stays.
    if (tokenRejected && gdm_->user_token() == token) {
      gdm_->setUser_token(std::nullopt);
      gdm_->archive();
    }
  }));
}

void VZBaseVC::checkUserMessage() {
  if (!gdm_->isLogin()) return;
  vzservices::madeOnce(userService_);
  // An absent id is sent as a JSON null, so the key is present either way.
  nlohmann::json parameters = {{"user_id", gdm_->userId() ? nlohmann::json(*gdm_->userId()) : nlohmann::json()}};
  userService_->sendCheckNewMessage(
      parameters,
      kit::guard(weakSelf<VZBaseVC>(),
                 [](const std::string&, const nlohmann::json& response) { vzbase::announceMessages(response); }),
      [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}

void VZBaseVC::loadCityData() {
  // A filled list is kept, so the copy from the parser is made once per screen. An empty result
  // leaves the list empty, and the next call tries again.
  if (!allCityData_.empty()) return;
  allHotCityData_.clear();
  const auto& cities = VZCityParse::sharedInstance()->allCity();
  allCityData_.assign(cities.begin(), cities.end());
  gdm_->setIsLoadCityData(true);
}
