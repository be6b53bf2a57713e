#pragma once
// The booking pay page in a key window against the loopback service: the screen under it (the
// commit page, the scanning screen or the web page, by origin) hears the page as its delegate.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "pay/VZPaymentCheck.h"
#include "service/VZAnswer.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/TestEnvironment.h"
#include "ui/pay/VZPayTypeCell.h"
#include "ui/pay/payView.h"
#include "wechat/WXApi.h"

namespace paytest {

using nlohmann::json;

// The screen the pay page returns to, and its delegate.
class Opener : public kit::ViewController, public VZOrderPayMoneyVCDelegate {
 public:
  void paySuccess(const std::string& orderId) override { paid.push_back(orderId); }
  bool cleanSubscribeTimeAndRedItem() override {
    ++cleaned;
    return true;
  }
  std::vector<std::string> paid;
  int cleaned = 0;
};

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", "ok"}, {"content", content}}.dump();
}

inline std::string refusal(const std::string& code, const std::string& msg) {
  return json{{"code", code}, {"msg", msg}, {"message", msg}}.dump();
}

// A booking order as "api/add_to_order" creates it: 30.00 less a 5.00 red packet, 900 s to pay.
inline json bookingOrder(const json& changes = json::object()) {
  json order = {{"order_id", "O100"},  {"order_title", "法式渐变美甲"}, {"order_price", "30.00"},
                {"red_price", "5.00"}, {"pay_time_left", 900},          {"items_list", {{{"item_id", 501}}}}};
  order.update(changes);
  return order;
}

class PayPageTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    GlobalDataModel::sharedInstance()->setUser_finance_password_status(true);
    WXApi::setInstalledForTests(true);
    WXApi::setSupportsApiForTests(true);
    service.onJson("api/finance/user/balance", answer({{"balance", 123456}}));
    paymentResult("done");
    service.onJson("mapi/get_subscribe_info", answer({{"order_id", "O200"},
                                                      {"goods_title", "猫眼美甲"},
                                                      {"goods_price", "88.00"},
                                                      {"save_pay", "8.50"},
                                                      {"last_pay_time", 600}}));
    payParty("free");
  }

  // What "api/get_payment_result" answers once the page has paid. A page of origin 2 first asks
  // for the state of the booking it opens, which is unpaid unless bookingPaidAtOpen is set.
  void paymentResult(const json& content) {
    paymentResult_ = content;
    service.onJson("api/get_payment_result", answer(content));
  }

  // What "api/pay_order" answers: the channel the service chose.
  void payParty(const json& party) { service.onJson("api/pay_order", answer({{"pay_party", party}})); }

  // Opens the pay page of the origin over the root and the opener; origins 0 and 1 pay `order`.
  void open(int64_t origin, const json& order = bookingOrder(), bool waitForBalance = true) {
    root = kit::make<kit::ViewController>();
    root->init();
    opener = kit::make<Opener>();
    opener->init();
    show(root);
    nav->pushViewController(opener, false);
    page = kit::make<VZOrderPayMoneyVC>();
    page->initWithShowBackButton(true);
    page->setFromeType(static_cast<VZOrderPayMoneyVC::Origin>(origin));
    if (origin == 2) {
      page->setSubscribe_id("S9");
      if (!bookingPaidAtOpen)
        service.onSequence("api/get_payment_result", {{200, answer("wait")}, {200, answer(paymentResult_)}});
    } else {
      page->setOrderItem(vzanswer::contentModel<VZSubscribeOrderPayInfo>(json{{"content", order}}));
    }
    page->setDelegate(opener);
    nav->pushViewController(page, false);
    if (waitForBalance) {
      ASSERT_TRUE(lqtest::runUntil([&] { return page->myBalance().has_value(); }));
    }
  }

  std::shared_ptr<VZPayTypeCell> payRow(int64_t row) {
    return std::dynamic_pointer_cast<VZPayTypeCell>(page->payMoneyTableViw()->cellForRowAtIndexPath({1, row}));
  }
  std::string rowText(int64_t section, int64_t row) {
    auto cell = page->payMoneyTableViw()->cellForRowAtIndexPath({section, row});
    std::string text;
    for (const auto& seen : cell->contentView()->subviews())
      if (auto label = std::dynamic_pointer_cast<kit::Label>(seen)) text += label->displayedText().string();
    return text;
  }
  // The user's tap on a row of the table.
  void choose(int64_t section, int64_t row) {
    kit::input::tap(page->payMoneyTableViw()->cellForRowAtIndexPath({section, row}));
  }
  void tapPay() { kit::input::tap(page->payBar()->payButton()); }

  std::string hud(long tag) {
    for (const auto& w : kit::Window::windows())
      if (auto text = lqtest::hudText(*w, tag); !text.empty()) return text;
    return "";
  }
  std::string tip() { return hud(kTipViewTag); }
  std::string loading() { return hud(kLoadingViewTag); }
  bool waitForTip(const std::string& text) {
    return lqtest::runUntil([&] { return tip() == text; });
  }
  void settle() { lqtest::clock().advance(0.5); }
  // Lets the 4 s before the payment check pass, and the check answer.
  bool passCheckDelay() {
    const size_t asked = service.requestCount("api/get_payment_result");
    lqtest::clock().advance(VZPaymentCheck::kDelay);
    return waitFor("api/get_payment_result", asked + 1);
  }
  // The state of the booking a page of origin 2 asked for when it opened has arrived (the page's
  // requests are counted from the last clearRequests).
  bool openingCheckDone() {
    return lqtest::runUntil([&] {
      return page->payBar() && service.requestCount("api/get_payment_result") > 0 &&
             page->paymentCheck()->state() != VZPaymentCheck::State::Checking;
    });
  }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<Opener> opener;
  std::shared_ptr<VZOrderPayMoneyVC> page;
  bool bookingPaidAtOpen = false;
  json paymentResult_ = "done";
};

}  // namespace paytest
