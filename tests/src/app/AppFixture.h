#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppDelegate.h"
#include "common/SDKCallLog.h"
#include "kit/system/Application.h"
#include "service/session/GlobalDataModel.h"
#include "support/ServiceFixture.h"

namespace apptest {

using nlohmann::json;

// An application delegate installed on the application object, with the service's bases on the
// loopback service and made-up SDK keys in the settings.
class AppTest : public svc::ServiceTest {
 protected:
  void SetUp() override {
    svc::ServiceTest::SetUp();
    service.onJson("mapi/get_start_ad_img", R"({"code":"1","content":{}})");
    auto& s = kit::Settings::shared();
    s.setForTests("umeng_app_key", "0123456789abcdef01234567");
    s.setForTests("wechat_app_id", "wx0123456789abcdef");
    s.setForTests("weibo_app_key", "1234567890");
    s.setForTests("qq_app_id", "100200300");
    s.setForTests("crashlytics_api_key", "0123456789012345678901234567890123456789");
    s.setForTests("rongcloud_app_key", "abcdefghij123");
    s.setForTests("app_store_id", "1000000001");
    // A home city is stored, so the Home tab opens no city chooser over the screens under test.
    GlobalDataModel::sharedInstance()->setUser_selected_city(std::string("上海"));
    delegate = kit::make<AppDelegate>();
    app().setDelegate(delegate);
  }
  void TearDown() override {
    app().setDelegate(nullptr);
    delegate.reset();
  }

  static kit::Application& app() { return kit::Application::sharedApplication(); }
  void launch(const json& options = json::object()) { ASSERT_TRUE(app().injectLaunch(options)); }
  static std::vector<std::string> sdkNames() { return SDKCallLog::shared().names(); }

  std::shared_ptr<AppDelegate> delegate;
};

}  // namespace apptest
