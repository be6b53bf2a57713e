/*
 * Prepares, opens and drives the commit-order page for tests. SetUp registers default service
 * answers and clears the shared order object; a test may then replace answers, log in and call
 * open, which builds the goods and pushes the page. After loaded() succeeds, the cell helpers can
 * find rows, type into them and read them back. Those helpers go through `page`, which is null
 * until open. The order object and the network status are process-wide, so both are reset before
 * and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/data/Model.h"
#include "order/commit/VZCommitOrderVC.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/order/VZCommitOrderInfoCell.h"
#include "ui/order/VZOrderUserRemarksCell.h"
#include "ui/pay/payView.h"

namespace ordertest {

using nlohmann::json;

// Wraps content as a successful reply, with the code as a string: {"total": 2} becomes
// {"code":"1","content":{"total":2},"msg":""}.
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A failed reply has no "content" key at all, and its numeric code is turned into a string, so 5
// is sent as "5".
inline std::string refusal(int64_t code, const std::string& message) {
  return json{{"code", std::to_string(code)}, {"msg", message}}.dump();
}

// The shop of a goods: how it books (`is_subscribe`), its kind (`store_type`) and whether it is a
// common shop; open 10:00 to 22:00 at the shop and 09:30 to 20:45 at home.
struct Shop {
  // Tests fill this struct by position, so the order of the fields matters: {3, 0, 1} means
  // isSubscribe 3, storeType 0, isCommonStore 1.
  int64_t isSubscribe = 3;
  int64_t storeType = 0;
  int64_t isCommonStore = 0;
};

inline std::shared_ptr<VZSubscribeListItem> goods(const Shop& shop = {}, const std::string& price = "88") {
  auto item = kit::make<VZSubscribeListItem>();
  // Filled through the JSON mapping, as a service reply would be. The shop's id stands both on the
  // goods and inside store_info, and the two should stay equal.
  lq::mapInto(*item, json{{"id", 5},
                          {"title", "法式渐变"},
                          {"discount_price", price},
                          {"store_id", 77},
                          {"store_info",
                           {{"store_id", 77},
                            {"store_name", "甲漆坊·三里屯店"},
                            {"store_address", "朝阳区三里屯路19号"},
                            {"store_type", shop.storeType},
                            {"is_subscribe", shop.isSubscribe},
                            {"is_common_store", shop.isCommonStore},
                            {"extinfo",
                             {{"logo", "logo77"},
                              {"subscribe_starttime", "10:00:00+0800"},
                              {"subscribe_endtime", "22:00:00+0800"},
                              {"subscribe_starttime_home", "09:30:00+0800"},
                              {"subscribe_endtime_home", "20:45:00+0800"}}}}}});
  return item;
}

// Only the id and name vary. The mobile differs from the one logIn sets, so a test can tell
// whether a shown number came from the address or from the account.
inline json address(int64_t id = 7, const std::string& name = "小美") {
  return {{"id", id},
          {"title", "望京SOHO"},
          {"common_address", "朝阳区望京街10号"},
          {"detail_address", "T1-1201"},
          {"contact_name", name},
          {"contact_mobile", "13900001111"},
          {"profile_latitude", "39.99"},
          {"profile_longitude", "116.48"}};
}

// The commit-order page pushed over a first screen, against the loopback service.
class CommitOrderBase : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    VZOrderTypeInfoObject::defaultOrderObject()->reSetInfo();
    // These answers must be in place before open, since the page sends its requests while loading.
    // A test that needs another reply registers it after SetUp and before open.
    service.onJson("mapi/timeplan/week", answer({{"week_busy_plan", json::array()}, {"service_time", {18, 40}}}));
    service.onJson("mapi/app_config", answer({{"subscribe", {{"subscribe_time_control", "1"}}}}));
    service.onJson("mapi/get_default_common_address", answer(address()));
    service.onJson("mapi/get_recommended_red_packet", answer(json::object()));
    service.onJson("mapi/get_user_red_packets", answer({{"total", 2}}));
    service.onJson("api/add_to_order", answer({{"order_id", "O1"}, {"items_list", {{{"item_id", 901}}}}}));
  }
  void TearDown() override {
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    VZOrderTypeInfoObject::defaultOrderObject()->reSetInfo();
    LoopbackScreenTest::TearDown();
  }
  static void logIn() {
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    gdm->setUser_moible_phone(std::string("13900002222"));
  }
  std::shared_ptr<VZCommitOrderVC> open(int64_t orderType, const Shop& shop = {}, const std::string& price = "88") {
    // A plain first screen goes under the page, so that the page is pushed onto a stack and has
    // something to go back to.
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZCommitOrderVC>();
    page->initWithShowBackButton(true);
    // Goods and order type are set before the push, so the page already has both when its view
    // loads and the layout below builds its rows.
    page->setGoodsItem(goods(shop, price));
    page->setOrderType(orderType);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    return page;
  }
  // Waits for the two red-packet counts, the last of the loading answers to arrive.
  bool loaded() {
    // On a timeout of the first wait, && skips settling and the result is false. Otherwise
    // settle() returns true, so the result depends on the two counts alone.
    return lqtest::runUntil([&] { return page->platformRedStr() && page->storeRedStr(); }, 10) && settle();
  }
  static bool settle() {
    // The condition is never true, so this runs the loop for the full 0.2 before giving up. The
    // result is dropped and true returned, which lets loaded() chain the call.
    lqtest::runUntil([] { return false; }, 0.2);
    return true;
  }
  std::shared_ptr<VZCommitOrderInfoCell> infoCell(int64_t section, int64_t row) const {
    // Gives null both when the table has no cell there and when the cell is of another class, so
    // callers should check it before use.
    return std::dynamic_pointer_cast<VZCommitOrderInfoCell>(
        page->commitOrderTableView()->cellForRowAtIndexPath(kit::IndexPath{section, row}));
  }
  std::shared_ptr<VZOrderUserRemarksCell> remarksCell() const {
    // The remarks row is 4 for type 1 and 2 for other types. The type is read at the moment of the
    // call, so after a switch this looks in the new place.
    return std::dynamic_pointer_cast<VZOrderUserRemarksCell>(
        page->commitOrderTableView()->cellForRowAtIndexPath(kit::IndexPath{1, page->orderType() == 1 ? 4 : 2}));
  }
  // Types into an info row of the booking section as the user would (the change notification).
  void type(int64_t row, const std::string& text) {
    auto cell = infoCell(1, row);
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on with
    // the failure recorded.
    ASSERT_TRUE(cell) << "row " << row;
    cell->contentTextField()->setText(text);
    // Posted by hand after the text is set, with the field as sender, so a listener that reads the
    // field finds the new text.
    kit::NotificationCenter::defaultCenter().post(kit::kTextFieldTextDidChangeNotification, {},
                                                  cell->contentTextField().get());
  }
  // The cell is used without a null check, so the page must be open and its remarks row available.
  void remarks(const std::string& text) { remarksCell()->contentTextView()->setText(text); }
  // The sheet of class T on the window, when one shows.
  template <class T>
  std::shared_ptr<T> sheet() const {
    // Looks only at the window's direct subviews and returns the first match, not one nested
    // deeper.
    for (const auto& v : window->subviews())
      if (auto s = std::dynamic_pointer_cast<T>(v)) return s;
    return nullptr;
  }
  std::string tipText() const { return lqtest::hudText(*window, kTipViewTag); }
  // Moves the test clock on instead of waiting in real time for the tip to run out.
  static void clearTip() { lqtest::clock().advance(3); }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZCommitOrderVC> page;
};

}  // namespace ordertest
