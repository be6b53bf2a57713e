#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "me/VZMeVC.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"

namespace metest {

using nlohmann::json;

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A signed-in shop owner with counts, a shop and the finance flags.
inline json ownerProfile() {
  return {{"user_id", 501},
          {"user_nick", "小甲"},
          {"user_name", "lq501"},
          {"user_image", "avatar501"},
          {"user_type", 2},
          {"like_num", 12345},
          {"fans_num", 27},
          {"following", 9999},
          {"post_num", 27},
          {"can_share", 1},
          {"province", "广东省"},
          {"city", "广州市"},
          {"district", nullptr},
          {"user_store_id", 77},
          {"user_store_name", "甲漆坊天河店"},
          {"user_store_latitude", "23.13"},
          {"user_store_longitude", "113.32"},
          {"user_finance_password_status", 1},
          {"user_finance_issue_status", 0}};
}

// The Me page as the application shows it: the second tab of the root tab bar, in its own
// navigation controller, over the loopback service (the secure base under "secure/").
class MePageTest : public ::testing::Test {
 public:
  void SetUp() override {
    lqtest::useSigningKey();
    bases = lqtest::loopbackBases(service);
    bases["onLineSecureApi"] = service.baseUrl() + "secure/";
    lqtest::useEnvironment(bases);
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    service.onJson("mapi/check_new_msg", answer({{"com_status", 0}, {"like_status", 0}, {"msg_status", 0}}));
    service.onJson("secure/api/finance/user/balance", answer({{"balance", 12345}}));
    service.onJson("mapi/home", answer(ownerProfile()));
    // The help overlays are not under test unless a test says so.
    GlobalDataModel::sharedInstance()->setHelpMark1(std::string("3.9.7_1"));
    GlobalDataModel::sharedInstance()->setHelpMark2(std::string("3.9.7_2"));
  }
  void TearDown() override {
    if (window) window->setHidden(true);
  }
  static void logIn() {
    GlobalDataModel::sharedInstance()->setUserId(std::string("501"));
    GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  }
  // Builds the tab bar with a first tab and the Me tab, and shows the Me tab.
  std::shared_ptr<VZMeVC> open() {
    auto home = kit::make<VZBaseVC>();
    home->initWithShowBackButton(false);
    auto homeNav = kit::make<CustomNavigationCtlViewController>();
    homeNav->initWithRootViewController(home);
    me = kit::make<VZMeVC>();
    me->init();
    nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(me);
    root = kit::make<TesselTabBarController>();
    const std::vector<TesselTabImages> images(
        2, {{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}});
    root->initWithViewControllers({homeNav, nav}, images);
    window = lqtest::keyWindow(root);
    root->setSelectedIndex(1);
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    return me;
  }
  // Takes away the login screen a signed-out Me tab asks for.
  void dismissLogin() {
    lqtest::clock().advance(1);
    if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
    GlobalDataModel::sharedInstance()->setIsShowingLogin(false);
  }
  // Waits until the page has its profile and balance.
  bool loaded() {
    return lqtest::runUntil([&] { return me->userInfo() && me->myBalance(); }, 10);
  }
  std::vector<lqtest::LoopbackService::Request> requestsTo(const std::string& path) const {
    std::vector<lqtest::LoopbackService::Request> out;
    for (const auto& r : service.requests())
      if (r.path == "/" + path) out.push_back(r);
    return out;
  }
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }

  lqtest::LoopbackService service;
  json bases;
  std::shared_ptr<VZMeVC> me;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<TesselTabBarController> root;
  std::shared_ptr<kit::Window> window;
};

}  // namespace metest
