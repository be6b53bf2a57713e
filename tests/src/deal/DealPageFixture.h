/*
 * Builds the service answers for the group-deal page and opens that page over a plain first
 * screen, either as a deal found by its id or as a bought order in a given state. The JSON
 * builders supply the content, answer() wraps it, and the loopback service hands it to the page.
 * An opener registers its answer and configures the controller before the push, then waits until
 * the page holds its data. The root and page members are replaced by each push, so one test can
 * open several pages in turn.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "deal/VZVoucherController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "service/orders/VZCouponsItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"
#include "support/TestEnvironment.h"
#include "ui/lists/VScrollView.h"

namespace dealtest {

using nlohmann::json;

// Wraps the content in the service's envelope: an empty array becomes
// {"code":"1","content":[],"msg":""}. The code is a string, not a number.
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

inline constexpr const char* kDetailBase = "test-page://deals/detail?id=";

// A deal as "mapi/get_coupons_info" answers it: shop 77 owned by user 900.
inline json dealAnswer(int64_t id = 31) {
  // The prices deliberately come as a string and a number, and the cover, remark and use rule sit
  // inside extinfo rather than at the top level. At 04:00 UTC the validity dates keep the same
  // calendar day in zones from UTC-4 to UTC+14.
  return {{"id", id},
          {"coupons_name", "法式渐变美甲套餐"},
          {"real_price", "35"},
          {"market_price", 99},
          {"coupons_stock", 20},
          {"buy_num_limit", 2},
          {"support_red_packet", 1},
          {"buy_instance_amount", 128},
          {"coupons_type", 0},
          {"valid_period_begin", "2016-01-01 04:00:00+0000"},
          {"valid_period_end", "2016-03-31 04:00:00+0000"},
          {"available_period", "10:00 - 22:00"},
          {"festival_available", 1},
          {"extinfo", {{"coupons_cover", "cover31"}, {"remark", "需提前预约"}, {"use_rule", "每次限用一张"}}},
          {"store_info",
           {{"store_id", 77},
            {"store_name", "甲漆坊天河店"},
            {"store_address", "广州市天河路1号"},
            {"store_owner_info", {{"user_id", 900}, {"user_nick", "店长小鹿"}}}}}};
}

// An order as the voucher lists give it (filled as the order lists fill it).
inline std::shared_ptr<VZCouponsItem> orderRow(const json& overrides = json::object()) {
  // The end date in 2099 keeps the order valid, so a test about an expired one has to override it.
  json row = {{"order_id", "A100"},   {"order_title", "法式渐变美甲套餐"},
              {"order_price", "30"},  {"payed_price", "30"},
              {"paying_price", "30"}, {"pay_price", "10"},
              {"total_items_num", 3}, {"valid_period_end", "2099-12-31 04:00:00+0000"}};
  // update() replaces whole top-level values: a null override leaves the key in place with null,
  // which is how a test gets an order without its number.
  row.update(overrides);
  return VZCouponsItem::orderRecord(row);
}

// The order's detail ("api/get_one_order") with one code per status.
inline json orderAnswer(const std::vector<int>& statuses, const json& payPrice = "10.00") {
  // Starts as an array so that no statuses give [] and not null. {1, 2, 4} gives the codes
  // 5550001, 5550002 and 5550003 with those statuses in that order.
  json codes = json::array();
  int n = 0;
  for (int s : statuses) codes.push_back({{"consume_secret", 5550001 + n++}, {"item_status", s}});
  return {{"pay_price", payPrice},
          {"items_list", codes},
          {"store_info", {{"store_id", 77}, {"store_name", "甲漆坊天河店"}}}};
}

// The deal page pushed over a first screen, against the loopback service.
class DealPageTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    auto bases = lqtest::loopbackBases(service);
    // Replaces one entry of the loopback addresses, so it has to come before useEnvironment()
    // takes the map.
    bases["onLineCouponsDetailUrl"] = kDetailBase;
    lqtest::useEnvironment(bases);
    // Fixes the network status, so results do not depend on the connection of the machine running
    // the tests.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    // These two answers serve each test of the fixture: the count of 46 is what the evaluations
    // row shows as "46条".
    service.onJson("mapi/get_evaluation_info_of_a_coupons", answer({{"evaluation_count", {{"all_count", 46}}}}));
    service.onJson("mapi/get_evaluation_info_of_a_store", answer({{"total_store_grade", {{"average_grade", 4.5}}}}));
  }
  // The controller must be fully configured by now. The push is not animated, and the forced
  // layout gives the views their frames before the caller looks at them.
  void push(const std::shared_ptr<VZVoucherController>& vc) {
    page = vc;
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
  }
  // Opens a deal by its id and waits for it.
  void openDeal(const json& deal = dealAnswer()) {
    service.onJson("mapi/get_coupons_info", answer(deal));
    auto vc = kit::make<VZVoucherController>();
    vc->initWithShowBackButton(true);
    vc->setCouponsID(deal.value("id", int64_t{31}));
    push(vc);
    // A content height above 0 marks that the blocks have been stacked; the detail view is checked
    // first because it does not exist until the deal has arrived.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->detailView() && page->baseScro()->contentSize().height > 0; }));
    settle();
  }
  // Opens a bought order in a voucher state and waits for its detail.
  void openOrder(int64_t state, const json& detail, const std::shared_ptr<VZCouponsItem>& row = orderRow()) {
    service.onJson("api/get_one_order", answer(detail));
    auto vc = kit::make<VZVoucherController>();
    vc->initWithShowBackButton(true);
    vc->setType(1);
    vc->setItem(row);
    vc->setVoucherState(state);
    vc->setRePay(true);
    push(vc);
    // myCoupons stays null until the order's detail has been taken in, so it serves as the signal
    // that loading is done.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->myCoupons() != nullptr; }));
    settle();
  }
  static void settle() {
    // The condition is never true, so this runs for the full 0.3 s and gives late answers time to
    // land.
    lqtest::runUntil([] { return false; }, 0.3);
  }
  static void logIn() {
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
  }
  // Looks the tip up by tag in the window and then its label by tag inside it. Either one missing
  // gives an empty string, so no tip reads as "".
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZVoucherController> page;
};

}  // namespace dealtest
