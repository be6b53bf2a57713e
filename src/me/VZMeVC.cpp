/*
 * Builds the Me tab's layered page and keeps it in step with the session. Appearing, login checks
 * and announced changes lead to getMeUserInfo, whose answer fills the cover, the header and the
 * session's copy and then asks for the balance; checkUserMessage fetches the message counts beside
 * it. Answers are kept in userInfo_, myBalance_ and numberOfMessage_, and a table reload shows
 * them. forgetUser clears these three, and answers arriving after a logout are dropped.
 * createModels has to run before a request can go out, since it supplies the service.
 */
#include "me/VZMeVC.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "lq/Convert.h"
#include "lq/ImageBlur.h"
#include "lq/images/WebImageManager.h"
#include "me/VZMeVCCell.h"
#include "service/VZAnswer.h"
#include "service/VZInterface.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZMeRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZPayRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/routes/VZWalletRoutes.h"

using json = nlohmann::json;
using vzanswer::member;

namespace {

constexpr const char* kCellIdentifier = "MeTableViewCellReuseIdentifier";
// Values kept in the session's three help marks. A mark that is unset or holds other text counts
// as not yet seen, so changing a value here brings its help screen, or the red dot, back once
// more.
constexpr const char* kBalanceHelpShown = "3.9.7_1";
constexpr const char* kScanHelpShown = "3.9.7_2";
constexpr const char* kSettingsOpened = "3.9.7_3";
constexpr double kCoverHeight = 220;
constexpr double kHeaderHeight = 237;
constexpr double kBarHeight = 64;
// Scroll distance over which the bar goes from clear to opaque.
constexpr double kFadeDistance = 150;

// Announcements after which the page reloads the profile.
const char* const kProfileChanges[] = {
    vzsession::kLoginSuccess,         "UserUpdateSuccessNotificationName", "LikeSuccessNotificationName",
    "FollowNotificationName",         "FollowSuccessNotificationName",     "CancelFollowSuccessNotifiactionName",
    "CreatedNewShopNotificationName", "PostDeleteSuccessNotificationName", "PostSuccessNotificationName",
    "CreateAlbumNotificationName",    "DeleteAlbumNotificationName",       "AddToCollectSuccessNoticationName",
    "OrderSuccessNotification",
};

bool marked(const std::optional<std::string>& mark, const char* value) {
  return mark && *mark == value;
}

// Null in gives null out, so a picture that could not be loaded simply leaves the image view
// empty.
kit::ImagePtr blurred(const kit::ImagePtr& image) {
  return image ? lq::applyBlur(*image, 20, kit::Color::clearColor(), 1) : nullptr;
}

}  // namespace

VZMeVC::~VZMeVC() {
  // The observers are registered under this object's address, so they have to go before the
  // address becomes invalid.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZMeVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
  auto& center = kit::NotificationCenter::defaultCenter();
  // Clearing first keeps a repeated init from leaving two login checks registered.
  center.removeObserver(this);
  // Registered at init and not in viewDidLoad, so choosing the tab is heard even before the view
  // exists. The requests then return early, as there is no user service yet.
  center.addObserver(this, "UserClickMemberCenterSuccessName",
                     kit::guard(weakSelf<VZMeVC>(), [this](const kit::Notification&) { checkLoginStatus(); }));
}

bool VZMeVC::signedIn() const {
  return GlobalDataModel::sharedInstance()->isLogin();
}

// Tests the type of the visible screen, not its identity, and is false without a navigation
// controller. It decides whether a login screen or a balance error may appear.
bool VZMeVC::isVisibleScreen() const {
  auto nav = navigationController();
  auto visible = nav ? nav->visibleViewController() : nullptr;
  return visible && dynamic_cast<VZMeVC*>(visible.get());
}

void VZMeVC::createModels() {
  auto service = kit::make<VZUserService>();
  service->init();
  setUserService(service);
}

void VZMeVC::addUserNotity() {
  auto& center = kit::NotificationCenter::defaultCenter();
  // The handlers capture a bare this; the guard on the weak reference is what keeps them from
  // running after the page is gone.
  auto weak = weakSelf<VZMeVC>();
  center.addObserver(this, vzsession::kLogOut,
                     kit::guard(weak, [this](const kit::Notification&) { userLoginOutSuccess(); }));
  for (const char* name : kProfileChanges) {
    center.addObserver(this, name, kit::guard(weak, [this](const kit::Notification&) { getMeUserInfo(); }));
  }
  // The chat count is not stored here. A table reload is enough, because cellForRowAtIndexPath
  // reads it afresh from the session.
  center.addObserver(this, "UnReadMesCountChanged",
                     kit::guard(weak, [this](const kit::Notification&) { getNewChatNoti(); }));
}

// Gives an empty header without a delegate; both callers set the delegate themselves.
std::shared_ptr<VZMeHeaderView> VZMeVC::makeHeader() const {
  auto header = kit::make<VZMeHeaderView>();
  header->initWithFrame({0, 0, kit::Screen::main().bounds().size.width, kHeaderHeight});
  return header;
}

void VZMeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // The service must exist before checkLoginStatus, because getMeUserInfo and checkUserMessage do
  // nothing without it.
  createModels();
  addUserNotity();
  checkLoginStatus();
  const auto screen = kit::Screen::main().bounds().size;

  backHeaderImageView_ = kit::make<kit::ImageView>();
  backHeaderImageView_->initWithFrame({0, 0, screen.width, kCoverHeight});
  backHeaderImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  backHeaderImageView_->setClipsToBounds(true);
  // The cover goes in before the table and so lies behind it; it shows through because the table's
  // background is clear.
  view()->addSubview(backHeaderImageView_);

  meTableView_ = kit::make<kit::TableView>();
  meTableView_->initWithFrame({0, 0, screen.width, screen.height}, kit::TableViewStyle::Grouped);
  meTableView_->setDelegate(weakSelf<VZMeVC>());
  meTableView_->setDataSource(weakSelf<VZMeVC>());
  meTableView_->setBackgroundColor(kit::Color::clearColor());
  meTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
  meTableView_->setSeparatorColor(colorWithHex(0xDFDFDF));
  meTableView_->setContentInset({0, 0, 59, 0});
  meTableView_->setShowsVerticalScrollIndicator(false);
  meTableView_->setShowsHorizontalScrollIndicator(false);
  meTableView_->setRowHeight(45);
  view()->addSubview(meTableView_);

  meTableViewhaderView_ = makeHeader();
  meTableViewhaderView_->setDelegate(weakSelf<VZMeVC>());
  meTableView_->setTableHeaderView(meTableViewhaderView_);

  getMeUserInfo();
  checkUserMessage();

  customNavView_ = kit::make<VZOrderDetailCustomNavView>();
  customNavView_->initWithFrame({0, 0, screen.width, kBarHeight});
  customNavView_->setDelegate(weakSelf<VZMeVC>());
  customNavView_->toolbarView()->setAlpha(0);
  customNavView_->backButton()->setImageEdgeInsets({0, 13, 0, 26});
  setBarIcons(false);
  // Added last, so the bar stays above the scrolling list.
  view()->addSubview(customNavView_);

  // Asked for after the bar is made: markView attaches the dot at its creation and keeps it, so an
  // earlier call would leave the dot without a parent for good.
  markView()->setHidden(marked(GlobalDataModel::sharedInstance()->helpMark3(), kSettingsOpened));
}

// White icons go with the bar lying over the picture, grey ones with the opaque bar. Needs
// customNavView_ to exist.
void VZMeVC::setBarIcons(bool grey) {
  customNavView_->backButton()->setImage(vzscreenscale::scaledResource(grey ? "set_gray_icon" : "set_white_icon"),
                                         kit::ControlStateNormal);
  customNavView_->shareButton()->setImage(vzscreenscale::scaledResource(grey ? "me_scan_gray" : "me_scan_white"),
                                          kit::ControlStateNormal);
  customNavView_->setOverThePicture(!grey);
}

std::shared_ptr<kit::View> VZMeVC::markView() {
  if (!markView_) {
    markView_ = vzview::filled({35, 5, 10, 10}, kit::Color::redColor());
    // Half of the 10-point side, which makes the square a circle.
    markView_->layer()->setCornerRadius(5);
    markView_->layer()->setMasksToBounds(true);
    if (customNavView_) customNavView_->backButton()->addSubview(markView_);
  }
  return markView_;
}

void VZMeVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // The shared navigation bar is made transparent, not removed, and viewWillDisappear sets it back
  // to 1. Both halves are needed, or the next page would have an invisible bar.
  if (auto nav = navigationController()) nav->navigationBar()->setAlpha(0);
  VZRoutes::hidesTabBar(false, true);
  if (customNavView_) customNavView_->applyStatusBarStyle(*this);
  // A session can end without an announcement (an answer with code 1000): nothing of the last
  // user stays on the page.
  if (!signedIn()) forgetUser();
}

void VZMeVC::viewDidAppear(bool animated) {
  VZBaseVC::viewDidAppear(animated);
  if (auto nav = navigationController()) nav->navigationBar()->setAlpha(0);
  // Nothing to load or explain without a user; viewWillAppear has already emptied the page.
  if (!signedIn()) return;
  getMeUserInfo();
  checkUserMessage();
  auto session = GlobalDataModel::sharedInstance();
  // Type 0 is the balance help. Its mark is stored as soon as it is shown, so later appearances
  // skip it, and closing it leads on to the scan help.
  if (!marked(session->helpMark1(), kBalanceHelpShown)) {
    showHelpView(0);
    session->setHelpMark1(std::string(kBalanceHelpShown));
  }
}

void VZMeVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (auto nav = navigationController()) nav->navigationBar()->setAlpha(1);
  VZOrderDetailCustomNavView::restoreStatusBarStyle();
}

void VZMeVC::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  // Covered by a page pushed over it, the page takes the tab bar away; left for another tab (or
  // under a presented screen) it leaves the bar to the tabs, which would otherwise lose it.
  auto nav = navigationController();
  if (nav && nav->topViewController().get() != this) VZRoutes::hidesTabBar(true, true);
}

// Both overloads end in showScanHelpOnce, so the scan help follows whichever way the balance help
// is closed.
void VZMeVC::closeHelpView(kit::Point point, int64_t type) {
  VZBaseVC::closeHelpView(point, type);
  showScanHelpOnce(type);
}

void VZMeVC::closeHelpView(int64_t type) {
  VZBaseVC::closeHelpView(type);
  showScanHelpOnce(type);
}

// Only closing type 0 goes on to type 1, so closing the scan help itself ends the chain.
void VZMeVC::showScanHelpOnce(int64_t closedType) {
  auto session = GlobalDataModel::sharedInstance();
  if (closedType == 0 && !marked(session->helpMark2(), kScanHelpShown)) {
    showHelpView(1);
    session->setHelpMark2(std::string(kScanHelpShown));
  }
}

void VZMeVC::checkLoginStatus() {
  if (!signedIn()) {
    // While another screen covers the page, a signed-out check passes silently instead of putting
    // a login over that screen.
    if (isVisibleScreen()) showLoginVC(true);
    return;
  }
  getMeUserInfo();
  checkUserMessage();
}

// Also run by the announcements in kProfileChanges, so it has to cope with being called at any
// moment: signed out or before the service exists, it just returns.
void VZMeVC::getMeUserInfo() {
  if (!signedIn() || !userService()) return;
  userService()->setHostId(std::nullopt);
  userService()->sendUserHome(
      json::object(),
      kit::guard(weakSelf<VZMeVC>(),
                 [this](const std::string&, const std::shared_ptr<VZUserInfoItem>& user) {
                   // The user may have signed out while the request was under way. Without this
                   // second check the late answer would bring the last user back to the page and
                   // into the archived session.
                   if (!user || !signedIn()) return;
                   // Set before the cover is made, since assigmentBackImageView takes the avatar
                   // from userInfo_.
                   userInfo_ = user;
                   assigmentBackImageView();
                   meTableViewhaderView_->assigmentMeHeader(user);
                   meTableView_->reloadData();
                   auto session = GlobalDataModel::sharedInstance();
                   // The session is updated before it is archived, so the stored copy holds the
                   // new profile.
                   user->copyToSession(*session);
                   session->archive();
                   // Asked for here, so the balance follows each successful profile load and is
                   // not requested when that load fails.
                   getUserBalance();
                 }),
      kit::guard(weakSelf<VZMeVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        showNetWrokError(error, response);
      }));
}

void VZMeVC::getUserBalance() {
  if (!userService()) return;
  userService()->getUserBalanceSuccess(
      kit::guard(weakSelf<VZMeVC>(),
                 [this](const std::string&, const json& response) {
                   if (!signedIn()) return;
                   // When no number can be read, myBalance_ becomes empty and not 0, and the
                   // earlier figure is dropped.
                   myBalance_ = lq::convert::integerOf(member(member(response, "content"), "balance"));
                   meTableView_->reloadData();
                 }),
      kit::guard(weakSelf<VZMeVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        // A balance error is shown just while a Me page is on screen, unlike a profile error,
        // which is reported regardless.
        if (isVisibleScreen()) showNetWrokError(error, response);
      }));
}

// Adds up the three server counts for the messages row and announces unread messages to the
// application. A failed request is ignored and leaves the last count in place.
void VZMeVC::checkUserMessage() {
  if (!signedIn() || !userService()) return;
  // An unset id is sent as a JSON null.
  const auto& id = GlobalDataModel::sharedInstance()->userId();
  userService()->sendCheckNewMessage(
      {{"user_id", id ? json(*id) : json()}},
      [self = this->self<VZMeVC>()](const std::string&, const json& response) {
        // This handler holds the page itself, not a guarded weak reference, so the page lives at
        // least until the answer has been handled.
        const auto& content = member(response, "content");
        int64_t sum = 0;
        bool any = false;
        for (const char* key : {"com_status", "like_status", "msg_status"}) {
          const int64_t n = lq::convert::integerOf(member(content, key)).value_or(0);
          sum += n;
          any = any || n != 0;
        }
        // A logout during the request must not bring the old count back after forgetUser has set
        // it to 0.
        if (!self->signedIn()) return;
        self->numberOfMessage_ = sum;
        if (self->meTableView_) self->meTableView_->reloadData();
        // Posted for unread chats too, but messageCount carries just the server's sum: with counts
        // of 0 and 4 unread chats the announcement goes out with 0. Nothing is posted when there
        // is nothing unread.
        if (any || GlobalDataModel::sharedInstance()->unReadChatCount() > 0) {
          kit::NotificationCenter::defaultCenter().post("UserHasMessageNotificationName", {},
                                                        json{{"messageCount", sum}});
        }
      },
      [](const std::optional<kit::Error>&, const json&) {});
}

// Shows the blurred placeholder at once and swaps in the blurred avatar when its download arrives.
// Without an avatar, or when the download fails, the placeholder stays.
void VZMeVC::assigmentBackImageView() {
  if (!backHeaderImageView_) return;
  auto placeholder = blurred(resourceImage("3tagMeBack@2x", "png"));
  const auto& image = userInfo_ ? userInfo_->user_image() : std::nullopt;
  backHeaderImageView_->setImage(placeholder);
  if (!VZStringUtil::shareInstance()->isNONil(image)) return;
  const std::string url =
      VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("") + *image + "_640_640";
  lq::WebImageManager::sharedManager()->downloadImageWithURL(
      url, 0, nullptr,
      [self = self<VZMeVC>(), url](kit::ImagePtr picture, std::optional<kit::Error>, lq::ImageCacheType, bool,
                                   const std::string&) {
        // A later profile or a logout may have changed the avatar meanwhile.
        const auto& now = self->userInfo_ ? self->userInfo_->user_image() : std::nullopt;
        // Compares the requested address with the current avatar. If "a1" was requested and the
        // profile now says "b2", the address lacks "b2_640_640" and the picture is dropped; after
        // a logout there is no avatar to match at all.
        if (!picture || !now || url.find(*now + "_640_640") == std::string::npos) return;
        self->backHeaderImageView_->setImage(blurred(picture));
      });
}

void VZMeVC::getNewChatNoti() {
  if (meTableView_) meTableView_->reloadData();
}

void VZMeVC::userLoginOutSuccess() {
  // Cleared before the tab changes, so the page holds no data of the old user whichever tab comes
  // up.
  forgetUser();
  VZRoutes::selectPreviousTab();
  // The tab before may be this one (the centre tab closed back onto it): a signed-out Me tab asks
  // for a login, as a tap on it does, rather than staying on an empty member page.
  if ((isVisibleForAppearance() || isAppearing()) && isVisibleScreen()) showLoginVC(true);
}

void VZMeVC::forgetUser() {
  userInfo_.reset();
  myBalance_.reset();
  numberOfMessage_ = 0;
  // The values above are cleared even before the view is loaded. Past this line the cover exists
  // too, since viewDidLoad makes it before the table.
  if (!meTableView_) return;
  // Replaced and not refilled, because assigmentMeHeader ignores a null profile and would leave
  // the old nick and counters standing.
  meTableViewhaderView_ = makeHeader();
  meTableViewhaderView_->setDelegate(weakSelf<VZMeVC>());
  meTableView_->setTableHeaderView(meTableViewhaderView_);
  backHeaderImageView_->setImage(nullptr);
  meTableView_->reloadData();
}

// Sections 0 and 5 have one row and the four between them two, ten in all. The cases in
// didSelectRowAtIndexPath must match this layout.
int64_t VZMeVC::numberOfRowsInSection(kit::TableView&, int64_t section) {
  return section == 0 || section == 5 ? 1 : 2;
}

std::shared_ptr<kit::TableViewCell> VZMeVC::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
  auto cell = vzcells::reusable<VZMeVCCell>(
      table, kCellIdentifier, kit::TableViewCellStyle::Default,
      [&](VZMeVCCell& made) { made.setSelectionStyle(kit::TableViewCellSelectionStyle::None); });
  // userInfo_ and myBalance_ may both be empty here, before the first answers and after a logout.
  cell->assigmentMeCellWith(userInfo_, path, myBalance_);
  if (path.section == 1 && path.row == 0) {
    // Server messages and unread chats share one badge: 3 and 4 show "7". It is hidden at 0, and
    // from 99 upwards it stays at "99".
    const int64_t total = numberOfMessage_ + GlobalDataModel::sharedInstance()->unReadChatCount();
    cell->alterNumberLabel()->setHidden(total <= 0);
    cell->alterNumberLabel()->setText(total >= 99 ? "99" : std::to_string(total));
  }
  return cell;
}

// Section headers and footers are empty views that only stand for the gaps; their heights come
// from the height methods, 10 above and 0.5 below.
std::shared_ptr<kit::View> VZMeVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  auto v = kit::make<kit::View>();
  v->initWithFrame({});
  return v;
}

std::shared_ptr<kit::View> VZMeVC::viewForFooterInSection(kit::TableView&, int64_t) {
  auto v = kit::make<kit::View>();
  v->initWithFrame({});
  return v;
}

void VZMeVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
  if (!checkNetWork()) {
    showErrorTip(*this, "当前没有网络");
    return;
  }
  if (!signedIn()) {
    showLoginVC(true);
    return;
  }
  // Can be null even when signed in, until the first profile answer arrives, so the pages below
  // may be handed no user.
  const auto& user = userInfo_;
  auto& strings = *VZStringUtil::shareInstance();
  std::shared_ptr<kit::ViewController> page;
  // Section and row become one number, so section 3, row 1 is case 31. This stays unambiguous
  // while a section has fewer than ten rows.
  switch (path.section * 10 + path.row) {
    case 0:
      page = VZRoutes::myBalance();
      break;
    case 10:
      page = VZRoutes::messageList();
      break;
    case 11:
      // Both id and name must be present, as both are dereferenced on the next line; a user with
      // just one of them gets the empty-shop page.
      if (user && strings.isNONil(user->store_id) && strings.isNONil(user->store_name)) {
        page = VZRoutes::myStore(*user->store_id, *user->store_name);
      } else {
        page = VZRoutes::myShopOfEmpty();
      }
      break;
    case 20:
      page = VZRoutes::webPage(VZInterface::sharedInstance()->getAPIWithKey("onLineSubscribeOrderList").value_or(""));
      break;
    case 21:
      page = VZRoutes::myCouponsList();
      break;
    case 30:
      page = VZRoutes::myCoupons();
      break;
    case 31:
      // The red packets as the two-tab page shows them: hers first (the list), the mall's beside
      // them, and binding a packet by its code.
      page = VZRoutes::redPacketsAndMall(user);
      break;
    case 40:
      page = VZRoutes::showOrAlbum(user, 0);
      break;
    case 41:
      page = VZRoutes::collectAlbum(user);
      break;
    case 50:
      // Only a can_share of exactly 1 gives 0; other values, and a profile not yet loaded, give 1.
      page = VZRoutes::recommendAward(user && user->can_share == 1 ? 0 : 1);
      break;
    default:
      break;
  }
  if (page) pushVC(page);
}

// Ties the cover and the bar to the list's offset: scrolling up moves the cover along and fades
// the bar in, pulling down enlarges the cover and keeps the bar clear.
void VZMeVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
  // The table exists before the bar does, so scroll events raised while viewDidLoad is still
  // building the page are skipped.
  if (&scrollView != meTableView_.get() || !backHeaderImageView_ || !customNavView_) return;
  const double y = scrollView.contentOffset().y;
  auto frame = backHeaderImageView_->frame();
  if (y >= 0) {
    // The cover rests at -20 and moves point for point with the list: an offset of 100 puts it at
    // -120.
    frame.origin.y = -20 - y;
    backHeaderImageView_->setFrame(frame);
  } else {
    // The transform is reset before the frame is read and changed, so the scale of the previous
    // event does not build up in the new size.
    backHeaderImageView_->setTransform(kit::AffineTransform::identity());
    frame = backHeaderImageView_->frame();
    frame.origin.y = -20;
    frame.size.height = kCoverHeight - y;
    backHeaderImageView_->setFrame(frame);
    // Pulled down by 60 points, the cover gets a height of 280 and a scale of 1.2.
    const double s = 1 + (-y) / 300;
    backHeaderImageView_->setTransform(kit::AffineTransform::scale(s, s));
  }
  if (y < 0) {
    customNavView_->toolbarView()->setAlpha(0);
    customNavView_->maskImageView()->setAlpha(0.8);
    setBarIcons(false);
  } else if (y <= kFadeDistance) {
    customNavView_->toolbarView()->setAlpha(y / kFadeDistance);
    // Starts at the 0.8 used while pulled down, so there is no jump at offset 0, and reaches 0 at
    // 120. At 75 the toolbar stands at 0.5 and the mask at 0.3.
    customNavView_->maskImageView()->setAlpha((120 - y) / kFadeDistance);
    // The icons turn grey at an offset of 105, when the toolbar is 70 percent opaque.
    setBarIcons(y / kFadeDistance >= 0.7);
  } else {
    customNavView_->toolbarView()->setAlpha(1);
    customNavView_->maskImageView()->setAlpha(0);
  }
  customNavView_->applyStatusBarStyle(*this);
}

// Takes a function and not a finished page, so nothing is built for a signed-out user. The
// function may return null to open nothing.
void VZMeVC::openSignedIn(const std::function<std::shared_ptr<kit::ViewController>()>& page) {
  if (!signedIn()) {
    showLoginVC(true);
    return;
  }
  if (auto vc = page()) pushVC(vc);
}

void VZMeVC::clickHeaderImageView() {
  // The function runs before openSignedIn returns, so capturing this is enough here and in the
  // three counter actions.
  openSignedIn([this] { return VZRoutes::profileEditor(userInfo_); });
}

void VZMeVC::clickLikedButton() {
  openSignedIn([this] { return VZRoutes::userLikes(userInfo_, false); });
}

void VZMeVC::clickFansButton() {
  openSignedIn([this] { return VZRoutes::userFans(userInfo_, false); });
}

void VZMeVC::clickFellowButton() {
  openSignedIn([this] { return VZRoutes::userFollows(userInfo_, false); });
}

// The bar's back button carries the settings icon on this page. Settings open without a login, and
// the stored mark keeps the dot hidden when viewDidLoad next reads it.
void VZMeVC::clickBackButton() {
  GlobalDataModel::sharedInstance()->setHelpMark3(std::string(kSettingsOpened));
  markView()->setHidden(true);
  if (auto page = VZRoutes::meSettings()) pushVC(page);
}

void VZMeVC::clickShareButton() {
  openSignedIn([]() -> std::shared_ptr<kit::ViewController> {
    // Just an explicit denial stops here; with other states, such as a permission not yet asked
    // for, the scan page opens.
    if (kit::CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo) == kit::AuthorizationStatus::Denied) {
      auto alert = kit::make<kit::AlertView>();
      alert->initWithTitle("访问相机需要授权", "请在设置-隐私-相机中打开甲漆坊", {}, "确定", {});
      alert->show();
      // Null tells openSignedIn to push nothing, so the alert stays over the Me page.
      return nullptr;
    }
    return VZRoutes::scanCodeToPay();
  });
}
