/*
 * Sets up the scroll view and the shared social model, and turns a login answer into a stored
 * session. thirdLoginResult and facebookLoginResult are the two ways in: each takes the usable
 * content out of the answer or stops at contentMissing, fills the session and hands over to
 * finishSocialLogin. The request side must have set numOfAccount_ before that, and
 * thirdLoginResult also reads thirdType_ and thirdId_, since these are members and not arguments.
 * The session is filled before it is archived and before the login notifications go out.
 */
#include "account/VZLoginBaseController.h"

#include <nlohmann/json.hpp>

#include "account/VZAccountParts.h"
#include "account/VZShortcutVC.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VScrollView.h"

void VZLoginBaseController::createModel() {
  vzaccount::ensureUserService(*this);
}

void VZLoginBaseController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  snsModel_ = VZSnsModel::shareInstance();
  snsModel_->setDelegate(std::dynamic_pointer_cast<VZResultDelegate>(self<VZLoginBaseController>()));
  createModel();
  const kit::Size size = view()->bounds().size;
  loginScroll_ = VScrollView::content({0, 0, size.width, size.height});
  // The content is 5 points taller than the scroll view, so the page can be dragged even when the
  // form fits.
  loginScroll_->setContentSize({size.width, size.height + 5});
  view()->addSubview(loginScroll_);
}

void VZLoginBaseController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // The social model is one shared object, so another login page may have become its delegate
  // while this one was covered. Taking the role back on each appearance brings the results to the
  // page on screen.
  if (snsModel_) {
    snsModel_ = VZSnsModel::shareInstance();
    snsModel_->setDelegate(std::dynamic_pointer_cast<VZResultDelegate>(self<VZLoginBaseController>()));
  }
}

std::shared_ptr<VZShortcutVC> VZLoginBaseController::shortCut() {
  if (!shortCut_) {
    shortCut_ = kit::make<VZShortcutVC>();
    shortCut_->initWithFrame({0, 0, view()->bounds().size.width, 80});
    shortCut_->setDelegate(std::dynamic_pointer_cast<VZShortcutDelegate>(self<VZLoginBaseController>()));
    // The row is attached only when it is created, so loginScroll_ must exist before the first
    // call for the row to show.
    if (loginScroll_) loginScroll_->addSubview(shortCut_);
  }
  return shortCut_;
}

void VZLoginBaseController::showProtocols() {
  auto page = vzaccount::agreementPage();
  auto nav = navigationController();
  // The agreement is presented from this page when a login page is the visible one. In other
  // cases, including no navigation controller, the tab bar root presents it, and without a root
  // nothing happens.
  if (nav && std::dynamic_pointer_cast<VZLoginBaseController>(nav->visibleViewController())) {
    presentViewController(page, true);
  } else if (auto root = VZRoutes::rootTabBarController()) {
    root->presentViewController(page, true);
  }
}

// Does nothing by default; a page that has to act on a first social login overrides it.
void VZLoginBaseController::onThirdTypeFirstLogin(const nlohmann::json&, int64_t) {}

void VZLoginBaseController::contentMissing() {
  vzaccount::contentMissing(*this);
}

void VZLoginBaseController::thirdLoginResult(const nlohmann::json& response, const nlohmann::json& object,
                                             int64_t site) {
  const nlohmann::json* content = vzaccount::loginContent(response);
  // Checked before any session field is written, so an unusable answer leaves the session as it
  // was.
  if (!content) {
    contentMissing();
    return;
  }
  hidLoadingView(*this);
  auto session = gdm();
  session->setUser_type(vzaccount::sessionText(*content, "user_type"));
  session->setThirdSiteType(thirdType_);
  session->setThirdUserId(thirdId_);
  session->setUserId(vzaccount::sessionText(*content, "user_id"));
  session->setUserNick(vzaccount::sessionText(*content, "user_name"));
  session->setUserSession(vzaccount::sessionText(*content, "session_id"));
  session->setIsShowMessage(true);
  finishSocialLogin(*content, object, site);
}

void VZLoginBaseController::facebookLoginResult(const nlohmann::json& response, const nlohmann::json& record) {
  const nlohmann::json* content = vzaccount::loginContent(response);
  if (!content) {
    contentMissing();
    return;
  }
  auto session = gdm();
  session->setUserId(vzaccount::sessionText(*content, "user_id"));
  session->setUserName(vzaccount::sessionText(*content, "user_name"));
  session->setUserSession(vzaccount::sessionText(*content, "session_id"));
  session->setUser_type(vzaccount::sessionText(*content, "user_type"));
  // The Facebook requests do not set thirdType_, so the site is written here as a fixed text.
  session->setThirdSiteType(std::string("32"));
  session->setIsShowMessage(true);
  hidLoadingView(*this);
  showErrorTip(*this, "登录成功");
  finishSocialLogin(*content, record, 32);
}

// The common end of every social login: the IM token, the session written back, then either
// the first-login hook or the two login notifications, then the push binding.
void VZLoginBaseController::finishSocialLogin(const nlohmann::json& content, const nlohmann::json& object,
                                              int64_t site) {
  vzaccount::takeIMToken(*this, content);
  gdm()->archive();
  // The value -1 comes from the check's exist_code and marks a first login. Any other value,
  // including the 0 used when the code is absent, posts the success notifications.
  if (numOfAccount_ == -1) {
    onThirdTypeFirstLogin(object, site);
  } else {
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post(vzaccount::kLoginSuccess);
    center.post(vzaccount::kLoginInCustom);
  }
  vzaccount::bindPushToken(*this, content);
}
