#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/TextField.h"
#include "kit/core/Singleton.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Keychain.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Reachability.h"
#include "lq/data/Model.h"
#include "order/deals/VZSummitOrderController.h"
#include "order/deals/summitOrderView.h"
#include "order/deals/verifyPhoneNumber.h"
#include "service/orders/VZCouponsItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/TestEnvironment.h"
#include "ui/routes/VZOrderRoutes.h"

namespace ordertest {

using nlohmann::json;

// The submission screen of a group deal pushed over a first screen, against the loopback service
// with its account and order requests answered, the network reachable.
class SummitOrderTest : public lqtest::LoopbackScreenTest {
 protected:
  static constexpr const char* kBound = "13800138000";

  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    service.onJson("mapi/send_gate_code", ok(json::object()));
    service.onJson("mapi/logout", ok(json::object()));
    service.onJson("mapi/login_from_gate", ok({{"user_id", 77},
                                               {"user_name", "甲友"},
                                               {"session_id", "s77"},
                                               {"user_type", "1"},
                                               {"my_mobile_phone", nullptr},
                                               {"token", "im77"}}));
    service.onJson("api/add_to_order", ok({{"order_id", "LQD1"},
                                           {"order_title", "法式渐变美甲双人套餐"},
                                           {"order_price", "119.80"},
                                           {"paying_price", "119.80"}}));
    service.onJson("api/finance/user/balance", ok({{"balance", 5000}}));
  }

  static std::string ok(const json& content, const json& top = json::object()) {
    json answer = {{"code", "1"}, {"msg", ""}, {"content", content}};
    answer.update(top);
    return answer.dump();
  }
  // The binding answer: whether the request was signed in and the account's bound number.
  void bindStatus(int isLogin, const std::string& mobile) {
    service.onJson("mapi/mobile_bind_status", ok(json::object(), {{"is_login", isLogin}, {"mobile_phone", mobile}}));
  }
  static void signIn() {
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s501"));
  }
  static std::shared_ptr<VZCouponsItem> deal(const json& fields = json::object()) {
    json all = {{"coupons_id", 1024}, {"coupons_name", "法式渐变美甲双人套餐"}, {"real_price", "59.90"}};
    all.update(fields);
    auto d = kit::make<VZCouponsItem>();
    lq::mapInto(*d, all);
    return d;
  }
  // Opens the screen for the deal and waits for the session query's answer.
  void open(const std::shared_ptr<VZCouponsItem>& item = deal()) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = std::dynamic_pointer_cast<VZSummitOrderController>(VZRoutes::summitOrder(item));
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    ASSERT_TRUE(waitFor("mapi/mobile_bind_status", 1));
    settle();
  }
  // Runs the loop for a moment of real time: answers that may come arrive.
  static void settle() {
    lqtest::runUntil([] { return false; }, 0.3);
  }
  void typeNumberAndCode(const std::string& phone, const std::string& code = "246810") {
    page->numberView()->phoneField()->setText(phone);
    page->numberView()->codeField()->setText(code);
  }
  // The paths of the account and order requests so far, in order; "bind" carries its number.
  std::vector<std::string> roads() const {
    static const std::set<std::string> kept = {"mapi/mobile_bind_status", "mapi/send_gate_code", "mapi/login_from_gate",
                                               "mapi/check_user_mobile",  "mapi/logout",         "api/add_to_order"};
    std::vector<std::string> out;
    for (const auto& r : service.requests()) {
      std::string path = r.path.starts_with("/") ? r.path.substr(1) : r.path;
      if (!kept.count(path)) continue;
      if (path == "mapi/mobile_bind_status")
        path = "bind " + (r.hasField("mobilephone") ? r.field("mobilephone") : "-");
      out.push_back(path);
    }
    return out;
  }
  // The requests once `count` have arrived. After a sign-in the page asks for the session again and
  // then orders, in one turn: the two can reach the service in either order, so they are put back in
  // the order the page sent them.
  std::vector<std::string> roadsAsSent(size_t count) const {
    lqtest::runUntil([&] { return roads().size() >= count; }, 10);
    auto out = roads();
    if (out.size() >= 2 && out.back() == "bind -" && out[out.size() - 2] == "api/add_to_order")
      std::swap(out.back(), out[out.size() - 2]);
    return out;
  }
  std::string tipText() const { return lqtest::hudText(*window, kTipViewTag); }
  // Starts the process anew: the singletons dropped, the stores read back from disk.
  void restartApp() {
    if (window) window->setHidden(true);
    page.reset();
    nav.reset();
    kit::resetSingletonsForTests();
    kit::UserDefaults::standard().reloadForTests();
    kit::Keychain::shared().reloadForTests();
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }

  std::shared_ptr<VZSummitOrderController> page;
};

}  // namespace ordertest
