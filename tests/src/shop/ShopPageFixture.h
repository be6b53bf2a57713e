/*
 * Opens the shop page over a plain first screen, with a loopback service giving the answers, and
 * offers the JSON builders and waits that the shop page tests share. A test first registers
 * answers with serveShop(), replaces single ones where it needs to, then opens the page by id or
 * by item and calls loaded() before it checks anything. Answers have to be registered before the
 * page opens, because opening sends the requests. The login lives in a shared session object, and
 * page points to the page opened last.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/SDKCallLog.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZStoreDetailController.h"
#include "shop/VZStoreHeader.h"
#include "support/LoopbackScreen.h"
#include "ui/feed/VZFeedView.h"

namespace shoptest {

using nlohmann::json;

// The shop page's list as the feed area built it (the page itself sees only its interface).
inline std::shared_ptr<VZFeedView> feedOf(const VZStoreDetailController& page) {
  // Gives null when the list is of another class, so callers that dereference it rely on the page
  // having built a VZFeedView.
  return std::dynamic_pointer_cast<VZFeedView>(page.feedView());
}

// Wraps the content in the envelope of a successful answer: code "1" and an empty msg.
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A shop as "mapi/get_one_store" answers it: a verified shop with premises, owned by user 900.
inline json shopAnswer(int64_t id = 77) {
  return {{"id", id},
          {"store_name", "甲漆坊天河店"},
          {"store_type", 0},
          {"store_verify", 1},
          {"store_address", "广州市天河路1号"},
          {"store_logo", "logo77"},
          {"store_phone_first", "020-12345678"},
          {"store_latitude", 23130000},
          {"store_longitude", 113320000},
          {"fans_num", 12},
          {"is_followed", 0},
          {"store_owner_id", 900},
          {"store_owner_info", {{"user_id", 900}, {"user_nick", "店长小鹿"}}},
          {"extinfo", {{"star_ac", 1}}}};
}

// The values differ so that a test can see the order of the scores. 3.25 also shows the rounding
// to one decimal, and the average 4.5 of 5 gives 0.9 of the stars.
inline json gradesAnswer() {
  return {{"total_store_grade",
           {{"average_grade", 4.5},
            {"average_image_grade", 4.5},
            {"average_punctual_grade", 5},
            {"average_effect_grade", 4},
            {"average_server_grade", 3.25}}}};
}

// Both the id and the count left are strings, as the values here are sent; a left of "0" makes a
// card that takes no taps.
inline json redPacket(const std::string& id, const std::string& left = "3") {
  return {{"red_id", id},
          {"red_value", "10"},
          {"show_red", 1},
          {"extra", {{"red_remain_num", left}, {"red_min_order_val", "100"}}}};
}

// Keeps the order of the log and takes the first argument of each matching call, or "" for a call
// without arguments, so the size of the result is the number of calls.
inline std::vector<std::string> sdkCalls(const std::string& sdk, const std::string& operation) {
  std::vector<std::string> out;
  for (const auto& call : SDKCallLog::shared().callsOf(sdk))
    if (call.operation == operation) out.push_back(call.arguments.empty() ? "" : call.arguments.at(0));
  return out;
}

// The shop page pushed over a first screen, against the loopback service.
class ShopPageTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    // Fixes the network state, so the page does not depend on the machine that runs the test.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  // Leaving out storeId also clears the shop of an earlier login, so a second logIn() in one test
  // starts without one.
  static void logIn(const std::string& id = "501", std::optional<std::string> storeId = std::nullopt) {
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(id);
    gdm->setUserSession(std::string("s"));
    gdm->setUser_store_id(std::move(storeId));
  }
  // Answers for every request of the page: the shop, its grades, no red packets, empty lists.
  void serveShop(const json& shop = shopAnswer(), const std::string& hasPackets = "0") {
    service.onJson("mapi/get_one_store", answer(shop));
    service.onJson("mapi/get_evaluation_info_of_a_store", answer(gradesAnswer()));
    service.onJson("mapi/check_store_red_packets_status", answer(hasPackets));
    // The list is answered even when the check says "0", so a test can count requests to it and
    // find none.
    service.onJson("mapi/get_red_packets_list", answer(json::array({redPacket("r1"), redPacket("r2", "0")})));
    service.onJson("mapi/get_store_goods", answer(json::array()));
    service.onJson("mapi/get_store_all_coupons", answer({{"coupons_list", json::array()}}));
    service.onJson("mapi/get_store_show", answer(json::array()));
    service.onJson("mapi/get_store_manicurists", answer(json::array()));
  }
  std::shared_ptr<VZStoreDetailController> openById(const std::optional<std::string>& id = "77") {
    page = kit::make<VZStoreDetailController>();
    page->initWithShowBackButton(true);
    // The id is set before push() shows the page, because the page uses it from the start; with
    // nullopt it sends no request.
    page->setStore_id(id);
    return push();
  }
  std::shared_ptr<VZStoreDetailController> openWithItem(const std::shared_ptr<VZShopProfileItem>& item) {
    page = kit::make<VZStoreDetailController>();
    page->initWithShowBackButton(true);
    page->setDistanceItem(item);
    return push();
  }
  // Waits for the shop, its grades and the first page of the shown tab.
  bool loaded() {
    const bool ok = lqtest::runUntil(
        [&] {
          // The order matters: the header is asked for its item only once it exists. A failed shop
          // answer leaves no item, so a test of that case has to wait for something else, such as
          // hasSelectView().
          return page->hasStoreHeader() && page->storeHeader()->item() && !page->feedView()->header()->isRefreshing();
        },
        10);
    // The grades and the packets travel on their own connections and may come after the shop, so
    // the condition above does not cover them.
    settle();
    return ok;
  }
  // Lets the answers still under way arrive.
  static void settle() {
    // The condition is never true, so the loop runs for the full 0.3 and handles whatever arrives
    // meanwhile.
    lqtest::runUntil([] { return false; }, 0.3);
  }
  std::string tipText() const {
    // No tip on the window gives "", so comparing with "" checks that the page said nothing.
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZStoreDetailController> page;

 private:
  std::shared_ptr<VZStoreDetailController> push() {
    root = kit::make<kit::ViewController>();
    root->init();
    // show() comes first because it sets up the navigation controller and window used below. The
    // push is not animated and is laid out at once, so frames can be read on return.
    show(root);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    return page;
  }
};

}  // namespace shoptest
