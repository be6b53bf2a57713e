#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "lq/data/Model.h"
#include "order/deals/VZOrderConfirmController.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/TestEnvironment.h"
#include "ui/pay/VZPayTypeCell.h"
#include "ui/routes/VZOrderRoutes.h"

namespace ordertest {

using nlohmann::json;

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}
inline std::string failure(const std::string& code, const std::string& msg) {
  return json{{"code", code}, {"msg", msg}}.dump();
}

// How the confirmation page is opened: from the submit page (the created order `myItem`) or to
// pay an unpaid order again (`rePay`, the order record as price source).
struct Opening {
  bool rePay = false;
  json paying = "30.00";
  json total = "40.00";
  std::string redValue;  // none when empty
  std::string orderID = "A100";
  bool isFreePay = false;
  bool withMyItem = true;
};

// The confirmation page pushed over a first screen, signed in, against the loopback service,
// with a balance of 50.00.
class ConfirmPageTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    gdm->setUser_finance_password_status(true);
    service.onJson("api/finance/user/balance", answer({{"balance", 5000}}));
  }

  // Opens the page and, unless told not to, waits for the balance.
  void open(const Opening& o = {}, const std::shared_ptr<kit::ViewController>& below = nullptr) {
    VZRoutes::DealOrderConfirmation c;
    c.orderCount = "2";
    c.orderType = "coupons";
    c.orderID = o.orderID;
    c.rePay = o.rePay;
    c.isFreePay = o.isFreePay;
    c.phone = "13800138000";
    c.orderInfo = VZCouponsItem::orderRecord({{"order_id", o.orderID},
                                              {"order_title", "法式渐变美甲套餐"},
                                              {"paying_price", o.paying},
                                              {"order_price", o.total}});
    if (o.withMyItem) {
      c.myItem = kit::make<myCouponsItem>();
      lq::mapInto(*c.myItem, json{{"paying_price", o.paying}, {"order_price", o.total}});
    }
    if (!o.redValue.empty()) {
      c.userRed = kit::make<VZRedPacketItem>();
      c.userRed->red_value = o.redValue;
    }
    page = std::dynamic_pointer_cast<VZOrderConfirmController>(VZRoutes::dealOrderConfirm(c));
    root = below ? below : plainScreen();
    show(root);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    if (waitForBalance) {
      ASSERT_TRUE(lqtest::runUntil([&] { return page->myBalance().has_value(); }));
    }
  }
  void holdBalance() {
    waitForBalance = false;
    service.hold("api/finance/user/balance");
  }
  static std::shared_ptr<kit::ViewController> plainScreen() {
    auto vc = kit::make<kit::ViewController>();
    vc->init();
    return vc;
  }
  std::shared_ptr<VZPayTypeCell> row(int64_t r) const {
    return std::dynamic_pointer_cast<VZPayTypeCell>(page->payTypeTableView()->cellForRowAtIndexPath({0, r}));
  }
  std::string tipText() const { return lqtest::hudText(*window, kTipViewTag); }
  std::string loadingText() const { return lqtest::hudText(*window, kLoadingViewTag); }
  // Runs the loop for a moment of real time: answers that may come arrive.
  static void settle() {
    lqtest::runUntil([] { return false; }, 0.3);
  }
  // Lets a shown tip go.
  static void clearTip() { lqtest::clock().advance(2); }
  template <class T>
  std::shared_ptr<T> top() const {
    return std::dynamic_pointer_cast<T>(nav->topViewController());
  }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZOrderConfirmController> page;
  bool waitForBalance = true;  // open() waits until the balance arrived
};

}  // namespace ordertest
