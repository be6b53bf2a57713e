#include "app/AppSession.h"

#include <nlohmann/json.hpp>

#include "amap/AMapSearchAPI.h"
#include "app/AppDelegate.h"
#include "app/DevChannelDesk.h"
#include "kit/core/Json.h"
#include "kit/core/Make.h"
#include "kit/location/LocationManager.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/web/WebLoader.h"
#include "lq/WebPageLoader.h"
#include "tencent/QQApiInterface.h"
#include "ui/web/VZWebBridge.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace apphost {

AppSession::AppSession(HostOptions options) : options_(std::move(options)) {}

AppSession::~AppSession() {
  terminate();
  if (delegate_) kit::Application::sharedApplication().setDelegate(nullptr);
  devchannel::setHost(nullptr);
  if (auto scheme = kit::Settings::shared().string("merchant_app_scheme"); scheme && !scheme->empty())
    kit::Application::sharedApplication().setOtherApplication(*scheme, nullptr);
  kit::WebLoader::setShared(nullptr);
}

std::optional<nlohmann::json> AppSession::readPushPayload(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<nlohmann::json> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (path.empty()) return fail("no push payload: start with --push FILE");
  auto text = kit::fs::readFile(path);
  if (!text) return fail("cannot read the push payload " + path);
  std::string why;
  auto payload = kit::parseJsonLimited(*text, kit::limits::kJsonDepth, &why);
  if (payload.is_discarded()) return fail("the push payload " + path + " is not JSON: " + why);
  if (!payload.is_object()) return fail("the push payload " + path + " is not a JSON object");
  return payload;
}

bool AppSession::launch(std::string* error) {
  // Before anything of the application reads its stores: a second copy on the same folder would
  // write its stale copies of them over the first one's.
  if (!homeLock_) homeLock_ = kit::HomeLock::acquire(kit::Sandbox::home(), error);
  if (!homeLock_) return false;
  // Without its settings the application would reach no service and show empty pages.
  if (auto problem = kit::Settings::shared().problem()) {
    if (error) *error = *problem;
    return false;
  }
  nlohmann::json launchOptions = nlohmann::json::object();
  if (options_.pushAtLaunch) {
    auto payload = readPushPayload(options_.pushFile, error);
    if (!payload) return false;
    launchOptions[kit::kApplicationLaunchOptionsRemoteNotificationKey] = *payload;
  }
  // The device's position comes from --location, else from the settings ("location"), and its
  // place names from the places the desktop knows (the settings' street, the districts, the
  // development service's shops).
  kit::LocationDevice::configureFromSettings(options_.location);
  AMapSearchAPI::useDeskAnswers();
  // The desktop phone has WeChat, QQ and Weibo: their sign-ins and shares go to the stand-ins, which
  // show their development sheets.
  WXApi::setInstalledForTests(true);
  QQApiInterface::setInstalledForTests(true);
  WeiboSDK::setInstalledForTests(true);
  // The outside applications a stand-in hands the person to answer on their development sheets,
  // and the pay channels' notices reach the development service.
  devchannel::setHost(std::make_shared<DevChannelDesk>());
  // The merchant edition is there too, to which the shop page hands its owner.
  if (auto scheme = kit::Settings::shared().string("merchant_app_scheme"); scheme && !scheme->empty())
    kit::Application::sharedApplication().setOtherApplication(*scheme, openMerchantEdition);
  // Web pages and their pictures come over the HTTP client, with the session's cookie for the
  // application's own pages only.
  kit::WebLoader::setShared(std::make_shared<lq::WebPageLoader>(&VZWebBridge::cookieForPage));

  auto& application = kit::Application::sharedApplication();
  delegate_ = kit::make<AppDelegate>();
  application.setDelegate(delegate_);
  if (!application.injectLaunch(launchOptions)) {
    if (error) *error = "the application did not launch";
    return false;
  }
  launched_ = true;
  application.injectDidBecomeActive();
  return true;
}

void AppSession::memoryWarning() {
  kit::input::memoryWarning();
}

bool AppSession::sendPush(std::string* error) {
  auto payload = readPushPayload(options_.pushFile, error);
  if (!payload) return false;
  kit::Application::sharedApplication().injectRemoteNotification(*payload);
  return true;
}

void AppSession::shake() {
  kit::Device::current().shake();
}

void AppSession::turnDevice() {
  using O = kit::DeviceOrientation;
  auto& device = kit::Device::current();
  O next = O::Portrait;
  switch (device.orientation()) {
    case O::Portrait:
      next = O::LandscapeLeft;
      break;
    case O::LandscapeLeft:
      next = O::PortraitUpsideDown;
      break;
    case O::PortraitUpsideDown:
      next = O::LandscapeRight;
      break;
    default:
      next = O::Portrait;
      break;
  }
  device.setOrientation(next);
}

void AppSession::enterBackground() {
  if (!launched_ || background_) return;
  background_ = true;
  auto& application = kit::Application::sharedApplication();
  application.injectWillResignActive();
  application.injectDidEnterBackground();
}

void AppSession::enterForeground() {
  if (!launched_ || !background_) return;
  background_ = false;
  auto& application = kit::Application::sharedApplication();
  application.injectWillEnterForeground();
  application.injectDidBecomeActive();
}

void AppSession::terminate() {
  if (!launched_ || terminated_) return;
  terminated_ = true;
  auto& application = kit::Application::sharedApplication();
  application.injectWillTerminate();
}

}  // namespace apphost
