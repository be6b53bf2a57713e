// The Home screen's duties for the whole application: the version check after the start
// advertisement, the silent login again on every activation, the IM kit's user information and
// its receive hook, and the cancel of the loading view.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "crashlytics/Crashlytics.h"
#include "foundation/values/VZAppVersion.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "home/VZHomeVC.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "lq/Convert.h"
#include "lq/HTTPClient.h"
#include "rongcloud/RCIM.h"
#include "search/VZSearchService.h"
#include "service/VZAnswer.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/base/VZBaseVC+Links.h"
#include "ui/routes/VZChatRoutes.h"

using nlohmann::json;

namespace {

// Below this installed version the update is compulsory.
constexpr const char* kForcedUpdateFloor = "3.3";

bool present(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

// A value of a login answer as the session stores it; nothing for a missing value or null.
std::optional<std::string> answerText(const json& content, const char* key) {
  return lq::convert::textOf(vzanswer::member(content, key));
}

void openStorePage() {
  kit::Application::sharedApplication().openURL(vzappversion::storePage());
}

}  // namespace

// ---- Version check ----

void VZHomeVC::startCheckAppVersion() {
  lq::HTTPRequest request;
  request.url = vzappversion::lookupAddress();
  request.timeoutSeconds = kit::Settings::shared().number("request_timeout", 20);
  if (!versionClient_) versionClient_ = std::make_shared<lq::HTTPClient>();
  const std::string installed = vzappversion::installed();
  versionClient_->send(request, lq::ResponseReader::raw(),
                       kit::guard(weakSelf<VZHomeVC>(), [this, installed](const lq::HTTPResult& result) {
                         if (!result.ok()) return;
                         const auto results = vzappversion::lookupResults(result.response.body);
                         if (!results) return;
                         hidLoadingView(*this);
                         const auto store = vzappversion::storeVersion(*results);
                         if (!store || vzappversion::compare(installed, *store) >= 0) return;
                         showUpdateAlert(vzappversion::compare(installed, kForcedUpdateFloor) < 0);
                       }));
}

void VZHomeVC::showUpdateAlert(bool forced) {
  auto weak = weakSelf<VZHomeVC>();
  auto download = kit::guard(weak, [this] {
    hidLoadingView(*this);
    openStorePage();
  });
  auto alert = kit::make<kit::AlertView>();
  if (forced) {
    // A destructive button leaves the alert open: the user cannot go on without updating.
    alert->initWithTitle("小主，版本太低请升级", "小主，快来升级吧！~", {}, std::nullopt, {});
    alert->addButtonWithTitle("小主要升级", kit::AlertActionStyle::Destructive, download);
  } else {
    alert->initWithTitle("有新版本下载可以下载哦!~", "快去看看新版本有哪些功能吧!~", {}, std::nullopt, {});
    alert->addButtonWithTitle("稍候再说", kit::AlertActionStyle::Cancel,
                              kit::guard(weak, [this] { showErrorTip(*this, "不更新新版本可能会错失新功能哦!~"); }));
    alert->addButtonWithTitle("立即下载", kit::AlertActionStyle::Default, download);
  }
  alert->show();
}

// ---- Silent login on activation ----

void VZHomeVC::onAppBecomeActive() {
  createModel();
  auto service = userService();
  auto session = GlobalDataModel::sharedInstance();
  auto weak = weakSelf<VZHomeVC>();
  // A failed login again changes nothing and says nothing.
  auto ignored = [](const std::optional<kit::Error>&, const json&) {};
  if (present(session->thirdSiteType()) && present(session->thirdUserId())) {
    json parameters{{"third_key", *session->thirdUserId()}, {"third_type", *session->thirdSiteType()}};
    if (present(session->wxToken())) parameters["unionid"] = *session->wxToken();
    service->getThirdLogin(
        parameters,
        kit::guard(weak, [this](const std::string&, const json& response) { takeRevivedLogin(response, true); }),
        ignored);
  } else if (present(session->userLoginName()) && present(session->passWord())) {
    json parameters{{"username", *session->userLoginName()}, {"password", *session->passWord()}};
    service->getLogin(
        parameters,
        kit::guard(weak, [this](const std::string&, const json& response) { takeRevivedLogin(response, false); }),
        ignored);
  }
}

void VZHomeVC::takeRevivedLogin(const json& response, bool social) {
  const json* content = vzanswer::contentObject(response);
  if (!content || content->empty()) return;
  auto session = GlobalDataModel::sharedInstance();
  session->setUserId(answerText(*content, "user_id"));
  session->setUserName(answerText(*content, "user_name"));
  session->setUserSession(answerText(*content, "session_id"));
  session->setUser_type(answerText(*content, "user_type"));
  session->setIsShowMessage(true);
  getMeUserInfo();
  if (auto mobile = answerText(*content, "my_mobile_phone")) session->setUser_moible_phone(mobile);
  // The IM token of the answer, or a new one from the service; either connects.
  if (auto token = answerText(*content, "token"); present(token)) {
    session->setUser_token(token);
    connectIMToken();
  } else {
    getUserToken();
  }
  Crashlytics::sharedInstance()->setUserName(session->userId().value_or(""));
  session->archive();
  if (social) hidLoadingView(*this);
  checkUserMessage();
  const std::string& deviceToken = kit::Application::sharedApplication().deviceToken();
  if (social && !deviceToken.empty()) {
    userService()->sendBindingDeviceToken(
        {{"user_id", session->userId().value_or("")}, {"push_token", deviceToken}},
        [](const std::string&, const json&) {}, [](const std::optional<kit::Error>&, const json&) {});
  }
}

void VZHomeVC::getMeUserInfo() {
  createModel();
  auto service = userService();
  // The signed-in user's own profile: no host id.
  service->setHostId(std::nullopt);
  auto weak = weakSelf<VZHomeVC>();
  service->sendUserHome(json::object(),
                        kit::guard(weak,
                                   [](const std::string&, const std::shared_ptr<VZUserInfoItem>& user) {
                                     if (!user) return;
                                     auto session = GlobalDataModel::sharedInstance();
                                     user->copyToSession(*session);
                                     session->setUser_sex(user->sex);
                                     session->archive();
                                   }),
                        kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                          showNetWrokError(error, response);
                        }));
}

// ---- The IM kit's user information and receive hook ----

void VZHomeVC::setUpIMDelegates() {
  auto self = weakSelf<VZHomeVC>().lock();
  if (!self) return;
  RCIM::sharedRCIM()->setUserInfoDataSource(std::static_pointer_cast<RCIMUserInfoDataSource>(self));
  RCIM::sharedRCIM()->setReceiveMessageDelegate(std::static_pointer_cast<RCIMReceiveMessageDelegate>(self));
}

void VZHomeVC::getUserInfoWithUserId(const std::string& userId,
                                     std::function<void(std::shared_ptr<RCUserInfo>)> completion) {
  if (!completion || !VZStringUtil::shareInstance()->isNONil(userId)) return;
  // The kit may ask from any thread; the session is read on the main thread.
  std::shared_ptr<RCUserInfo> fromSession;
  std::string hostId = userId.substr(1);
  kit::RunLoop::main().performAndWait([&] {
    auto session = GlobalDataModel::sharedInstance();
    if (!present(session->userId()) || userId != "s" + *session->userId()) return;
    if (present(session->userNick())) {
      fromSession = kit::make<RCUserInfo>();
      fromSession->initWithUserId(userId, *session->userNick(), vzbase::portraitAddress(session->userImage()));
    }
    hostId = *session->userId();
  });
  if (fromSession) {
    completion(fromSession);
    return;
  }
  // An identity that is only its prefix names nobody: without a host id the request would
  // fetch the signed-in user's own profile.
  if (!VZStringUtil::shareInstance()->isNONil(hostId)) return;
  // Every look-up has a service of its own, so look-ups in flight never share a host id. The
  // answer keeps the identity asked for: a shop's "b…" stays "b…".
  kit::RunLoop::main().post([userId, hostId, completion = std::move(completion)] {
    auto service = kit::make<VZUserService>();
    service->init();
    service->setHostId(hostId);
    service->sendUserHome(
        json::object(),
        [userId, completion](const std::string&, const std::shared_ptr<VZUserInfoItem>& user) {
          if (!user) return;
          auto info = kit::make<RCUserInfo>();
          info->initWithUserId(userId, user->user_nick().value_or(""), vzbase::portraitAddress(user->user_image()));
          completion(info);
        },
        [](const std::optional<kit::Error>&, const json&) {});
  });
}

void VZHomeVC::onRCIMReceiveMessage(const RCMessage& message, int /*left*/) {
  // Counters, badge and notification are touched on the main thread only.
  kit::RunLoop::main().post(kit::guard(weakSelf<VZHomeVC>(), [this, message] { countMessage(message); }));
}

void VZHomeVC::countMessage(const RCMessage& message) {
  auto session = GlobalDataModel::sharedInstance();
  const std::string serviceId = kit::Settings::shared().string("customer_service_im_id").value_or("");
  auto nav = navigationController();
  auto visible = nav ? nav->visibleViewController() : nullptr;
  const bool chatShown = visible && VZRoutes::isChat(*visible);
  if (!serviceId.empty() && message.targetId == serviceId && !chatShown) {
    session->setUnReadMesCount(session->unReadMesCount() + 1);
    if (auto badge = messageCountLable()) {
      badge->setHidden(false);
      badge->setText(std::to_string(session->unReadMesCount()));
    }
  } else if (message.conversationType == ConversationType_PRIVATE) {
    session->setUnReadChatCount(session->unReadChatCount() + 1);
    kit::NotificationCenter::defaultCenter().post("UnReadMesCountChanged");
  }
}

void VZHomeVC::loadingViewCancle() {
  cancelToHome = true;
  hidLoadingView(*this);
  if (searchService()) searchService()->cancel();
}
