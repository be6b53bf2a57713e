/*
 * Opens the goods page against a loopback service and gives tests the means to drive it. A test
 * calls serve to register the JSON answers, then open to push a page, then loaded to run the loop
 * and the manual clock until the page is built. Network status, signed-in user and order info live
 * in shared singletons, so they are reset both before and after a test. A second open replaces
 * root and page, so the checks then see the newer page.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GoodsFixture.h"
#include "foundation/views/UIViewController+HUD.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/records/VZEvalutionItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"

namespace goodstest {

// The goods page pushed over a first screen, against the loopback service.
class GoodsPageBase : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    GlobalDataModel::sharedInstance()->loginOut();
    VZOrderTypeInfoObject::defaultOrderObject()->reSetInfo();
  }
  // Undoes what a test left in the singletons, such as a NotReachable status or a signed-in user,
  // before the base class tears its part down.
  void TearDown() override {
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    GlobalDataModel::sharedInstance()->loginOut();
    VZOrderTypeInfoObject::defaultOrderObject()->reSetInfo();
    LoopbackScreenTest::TearDown();
  }
  // Writes the session fields straight into the shared model, without a login request. A page that
  // is already open has to be told by posting kLoginSuccess. Passing nullopt gives a signed-in
  // user without a phone.
  static void logIn(std::optional<std::string> phone = std::string("13900001111")) {
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    gdm->setUser_moible_phone(std::move(phone));
  }
  // Answers for every request of the page: the goods, the grades, a newest evaluation, twelve
  // evaluations of the goods, no red packets and two more goods besides this one.
  void serve(const json& goods = goodsAnswer(), bool newest = true) {
    service.onJson("mapi/get_goods_info", answer(goods));
    service.onJson("mapi/get_evaluation_info_of_a_store", answer({{"total_store_grade",
                                                                   {{"average_grade", 4.5},
                                                                    {"average_image_grade", 4.5},
                                                                    {"average_punctual_grade", 5},
                                                                    {"average_effect_grade", 4},
                                                                    {"average_server_grade", 3.5}}}}));
    service.onJson("mapi/get_evaluation_info_of_a_goods", answer({{"evaluation_count", {{"all_count", 12}}}}));
    // With newest false the count is 0 and no evaluation object is sent, which drops the
    // evaluation row.
    service.onJson(
        "mapi/get_one_goods_evaluation",
        answer(newest ? json{{"count", 1}, {"evaluation", {{"user_nick", "小美"}, {"evaluation_content", "很好看"}}}}
                      : json{{"count", 0}}));
    // "0" keeps the page from asking for the packet list, so the list answer below matters only
    // when a test registers 1 for this path afterwards.
    service.onJson("mapi/check_store_red_packets_status", answer("0"));
    service.onJson(
        "mapi/get_red_packets_list",
        answer(json::array({{{"red_id", "r1"}, {"red_value", "10.5"}, {"extra", {{"red_min_order_val", "100"}}}}})));
    // Goods 5 is the default id of open, so the page has to filter it out and keep 6 and 7.
    service.onJson("mapi/get_store_goods",
                   answer(json::array({goodsAnswer(3, 5), goodsAnswer(1, 6), goodsAnswer(2, 7)})));
  }
  std::shared_ptr<VZOrderGoodsDetailVC> open(std::optional<std::string> goodsId = "5",
                                             std::optional<std::string> storeId = "77") {
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZOrderGoodsDetailVC>();
    page->initWithShowBackButton(true);
    page->setGoodsID(std::move(goodsId));
    page->setStoreID(std::move(storeId));
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    return page;
  }
  // Waits for the goods and the answers that follow it.
  // The page waits half a second on the manual clock before it builds.
  bool loaded() {
    // Each round waits up to 0.1 s and then moves the manual clock by 0.1 s, so the half second
    // takes about five rounds and a page that never builds gives false after 100.
    bool ok = false;
    for (int i = 0; i < 100 && !ok; ++i) {
      ok = lqtest::runUntil([&] { return page->contentTableView() && page->evaluOfGoodsCountItem(); }, 0.1);
      if (!ok) lqtest::clock().advance(0.1);
    }
    // The loop ends on the evaluation count, one of several parallel answers; this gives the
    // others time to arrive.
    settle();
    return ok;
  }
  static void settle() {
    lqtest::runUntil([] { return false; }, 0.3);
  }
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
  static void clearTip() { lqtest::clock().advance(3); }
  std::vector<std::string> pathsSent() const {
    std::vector<std::string> out;
    for (const auto& r : service.requests()) {
      const auto slash = r.path.find("mapi/");
      if (slash != std::string::npos) out.push_back(r.path.substr(slash));
    }
    return out;
  }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZOrderGoodsDetailVC> page;
};

}  // namespace goodstest
