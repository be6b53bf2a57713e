#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "home/VZHomeVC.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace hometest {

using json = nlohmann::json;

inline std::string ok(const json& content) {
  return json{{"code", "1"}, {"msg", "ok"}, {"content", content}}.dump();
}

// A goods of the Home list with its first picture.
inline json goods(int64_t id, const std::string& title = "法式渐变") {
  return {
      {"id", id},
      {"title", title},
      {"store_id", 100 + id},
      {"store_name", "丽丽美甲"},
      {"discount_price", 88},
      {"sales_num", 12},
      {"is_subscribe", 3},
      {"goods_info",
       {{"image_info_list", json::array({{{"imageid", "g" + std::to_string(id)}, {"width", 600}, {"height", 600}}})}}}};
}

inline json goodsPage(int64_t first, int64_t count) {
  json page = json::array();
  for (int64_t i = 0; i < count; ++i) page.push_back(goods(first + i));
  return page;
}

inline json activities(int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"banner_id", std::to_string(i + 1)},
                    {"banner_type", "link_1"},
                    {"title", "活动" + std::to_string(i + 1)},
                    {"detail", "https://example.test/a" + std::to_string(i + 1)},
                    {"image_list", json::array({{{"imageid", "a1"}, {"width", "750"}, {"height", "720"}}})}});
  return list;
}

// The Home tab as the application shows it: the first tab of the root tab bar, inside the
// application's navigation controller, in a key window, against the loopback service. The
// session has chosen "上海" unless a test clears it before `open`.
class HomeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useSigningKey();
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    session()->setUser_selected_city(std::string("上海"));
    session()->setUser_selected_province(std::string("上海"));
    service.onJson("mapi/search_goods", ok(goodsPage(1, 3)));
    service.onJson("mapi/get_banners", ok(json::array()));
    service.onJson("mapi/get_activity_banners", ok(activities(0)));
    service.onJson("mapi/get_one_homepage_style", ok(json::object()));
    service.onJson("mapi/mobile_bind_status", ok(json::object()));
  }
  void TearDown() override {
    if (window) window->setHidden(true);
  }

  // Makes the Home tab and lets it load (its first refresh answered when the session has a city).
  std::shared_ptr<VZHomeVC> open() {
    home = kit::make<VZHomeVC>();
    home->initWithShowBackButton(false);
    nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(home);
    root = kit::make<TesselTabBarController>();
    root->initWithViewControllers(
        {nav}, {{{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}}});
    window = lqtest::keyWindow(root);
    settle();
    if (session()->user_selected_city()) {
      EXPECT_TRUE(waitFor("mapi/search_goods", 1));
    }
    settle();
    return home;
  }

  static std::shared_ptr<GlobalDataModel> session() { return GlobalDataModel::sharedInstance(); }
  static void logIn() {
    session()->setUserSession(std::string("session-1"));
    session()->setUserId(std::string("42"));
  }
  static void setReachable(bool on) {
    kit::Reachability::shared().setStatusForTests(on ? kit::Reachability::Status::ReachableViaWiFi
                                                     : kit::Reachability::Status::NotReachable);
  }

  // Lets pending answers and animations run.
  void settle() {
    lqtest::runUntil([] { return false; }, 0.15);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
  }
  bool waitFor(const std::string& path, size_t count) {
    return lqtest::runUntil([&] { return service.requestCount(path) >= count; }, 10);
  }
  // Waits until the request has arrived and its answer was handled.
  void answered(const std::string& path, size_t count) {
    EXPECT_TRUE(waitFor(path, count)) << path;
    settle();
  }
  // Runs the loop until an answer's effect shows (a loaded machine may take longer than a settle).
  static void handled(const std::function<bool()>& done) { lqtest::runUntil(done, 10); }
  std::map<std::string, std::string> formOf(const std::string& path, size_t index = 0) const {
    std::map<std::string, std::string> form;
    const auto requests = service.requestsTo(path);
    if (index >= requests.size()) return form;
    for (const auto& [key, value] : requests[index].form) form[key] = value;
    for (const auto& [key, value] : requests[index].query) form[key] = value;
    return form;
  }
  int64_t items(int64_t section) const { return home->numberOfItemsInSection(*home->homeCollectionView(), section); }
  // The texts of the tip and of the loading view on the window ("" when none shows).
  std::string tipText() const { return lqtest::hudText(*window, kTipViewTag); }
  std::string loadingText() const { return lqtest::hudText(*window, kLoadingViewTag); }
  std::shared_ptr<kit::ViewController> top() const { return nav->topViewController(); }

  lqtest::LoopbackService service;
  std::shared_ptr<VZHomeVC> home;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<TesselTabBarController> root;
  std::shared_ptr<kit::Window> window;
};

}  // namespace hometest
