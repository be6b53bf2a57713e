// What each channel's answer leads to on the confirmation page, by the pay order's "pay_party".
#include "ConfirmPageFixture.h"
#include "alipay/AlipaySDK.h"
#include "kit/core/Notification.h"
#include "pay/VZBaiduPayWebVC.h"
#include "pay/VZPayResultController.h"
#include "pay/VZPaymentCheck.h"
#include "share/VZSnsModel.h"
#include "wechat/WXApi.h"
#include "wechat/WXApiObject.h"

namespace ordertest {
namespace {

// Follows a pay order from the service's answer to what the page does next. The answer's
// `pay_party` selects the channel, and that channel's own result then leads to the payment check,
// a tip or nothing. Alipay's result is set before paying, WeChat's is handed in afterwards through
// `VZSnsModel`, and the web cashier reports through its delegate or a notification. The loading
// text "正在处理订单" is the sign that a check has started.
class ConfirmPayOutcomes : public ConfirmPageTest {};

TEST_F(ConfirmPayOutcomes, EachPayPartyEndsInACheckATipOrNothing) {
  const json alipayFields = {{"order_info", "partner=\"2088\""}, {"sign", "abc"}, {"sign_type", "RSA"}};
  const json wxFields = {{"noncestr", "1450000000abc"}, {"prepayid", "wx01"}, {"sign", "s1"}};
  // The first word of `name` is also the `pay_party` sent back, so a new row must begin with it.
  // `checks` and `tip` describe the end state, and an empty `tip` means that none is shown, as for
  // the unlisted WeChat code 7.
  struct Row {
    const char* name;
    json content;
    std::optional<json> alipayResult;   // the Alipay app's answer
    std::optional<int64_t> weChatCode;  // WeChat's answer to the pay request
    bool checks;
    const char* tip;
  } rows[] = {
      {"alipay 9000", alipayFields, json{{"resultStatus", "9000"}}, {}, true, ""},
      {"alipay 6001", alipayFields, json{{"resultStatus", "6001"}}, {}, false, "支付失败"},
      // Alipay cannot tell the outcome: unknown at once, never "支付失败".
      {"alipay 6004", alipayFields, json{{"resultStatus", "6004"}}, {}, false, VZPaymentCheck::kUnknownTip},
      {"alipay no status", alipayFields, json::object(), {}, false, "支付失败"},
      {"alipay null sign",
       {{"order_info", "o"}, {"sign", nullptr}, {"sign_type", "RSA"}},
       {},
       {},
       false,
       "未获取支付信息"},
      {"weixin 0", wxFields, {}, 0, true, ""},
      {"weixin -1", wxFields, {}, -1, false, "普通错误类型!"},
      {"weixin -2", wxFields, {}, -2, false, "用户点击取消并返回"},
      {"weixin -3", wxFields, {}, -3, false, "发送失败"},
      {"weixin -4", wxFields, {}, -4, false, "授权失败"},
      {"weixin -5", wxFields, {}, -5, false, "微信不支持"},
      {"weixin 7", wxFields, {}, 7, false, ""},
      {"weixin null prepayid",
       {{"noncestr", "1"}, {"prepayid", nullptr}, {"sign", "s"}},
       {},
       {},
       false,
       "未获取支付信息"},
      {"balance", json::object(), {}, {}, true, ""},
      {"free", json::object(), {}, {}, true, ""},
      {"cash", json::object(), {}, {}, false, ""},
  };
  WXApi::setInstalledForTests(true);
  WXApi::setSupportsApiForTests(true);
  for (const auto& row : rows) {
    const std::string name = row.name;
    // "weixin -2" gives "weixin"; a name without a space, such as "cash", is taken whole, because
    // `find` then returns `npos`.
    const std::string party = name.substr(0, name.find(' '));
    json content = row.content;
    content["pay_party"] = party;
    service.onJson("api/pay_order", answer(content));
    AlipaySDK::defaultService()->setResultForTests(row.alipayResult.value_or(json()));
    open();
    // Only WeChat has its row tapped for it. The "balance", "free" and "cash" answers come back to
    // an order sent as "alipay", which shows that the answer decides.
    page->payTypeTableView()->tapRowForTests({0, party == "weixin" ? 2 : 0});
    const size_t before = service.requestCount("api/pay_order");
    page->pay();
    ASSERT_TRUE(waitFor("api/pay_order", before + 1)) << name;
    EXPECT_EQ(requestsTo("api/pay_order").back().field("third_party"), party == "weixin" ? "weixin" : "alipay");
    // The loading view for the pay request must be over before WeChat's answer is handed in.
    ASSERT_TRUE(lqtest::runUntil([&] { return loadingText() != "正在验证订单信息"; })) << name;
    // Tests whether a code is present, not its value, so the success code 0 is delivered too.
    if (row.weChatCode) {
      PayResp resp;
      resp.errCode = static_cast<int>(*row.weChatCode);
      VZSnsModel::shareInstance()->onResp(resp);
    }
    settle();
    EXPECT_EQ(loadingText() == "正在处理订单", row.checks) << name;
    EXPECT_EQ(tipText(), row.tip) << name;
    // Leaves the page first and then moves the clock past the 4 s wait, so that a check started in
    // this row cannot run into the next one.
    nav->popViewControllerAnimated(false);
    clearTip();
    lqtest::clock().advance(5);
    window->setHidden(true);
  }
}

TEST_F(ConfirmPayOutcomes, TheWebCashierEndsOnlyThroughItsCloseControl) {
  service.onJson("api/pay_order", answer({{"pay_party", "baiduweb"}, {"pay_url", "https://pay.example/c?o=A100"}}));
  open();
  page->payTypeTableView()->tapRowForTests({0, 3});
  page->pay();
  ASSERT_TRUE(waitFor("api/pay_order", 1));
  EXPECT_EQ(requestsTo("api/pay_order").back().field("third_party"), "baiduweb");
  ASSERT_TRUE(lqtest::runUntil([&] { return top<VZBaiduPayWebVC>() != nullptr; }));
  auto cashier = top<VZBaiduPayWebVC>();
  EXPECT_EQ(cashier->url(), "https://pay.example/c?o=A100");
  EXPECT_EQ(loadingText(), "");
  ASSERT_TRUE(cashier->delegate());
  // Closing the cashier leads past the confirmation page as well, back to the first screen, and
  // asks for no payment result.
  cashier->delegate()->clickClose();
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 0u);
}

TEST_F(ConfirmPayOutcomes, TheWebCashiersSuccessIsCheckedAndLeadsPastTheCashierToTheResult) {
  service.onJson("api/get_payment_result", answer("done"));
  open();
  // Posted while no cashier is open; the page must ignore it, even after more than the 4 s a check
  // would wait.
  kit::NotificationCenter::defaultCenter().post(VZBaiduPayWebVC::kPaySuccessNotification);
  lqtest::clock().advance(5);
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 0u) << "no payment was handed to the cashier";

  service.onJson("api/pay_order", answer({{"pay_party", "baiduweb"}, {"pay_url", "https://pay.example/c?o=A100"}}));
  page->payTypeTableView()->tapRowForTests({0, 3});
  page->pay();
  ASSERT_TRUE(lqtest::runUntil([&] { return top<VZBaiduPayWebVC>() != nullptr; }));
  lqtest::clock().advance(1);  // the cashier is shown
  kit::NotificationCenter::defaultCenter().post(VZBaiduPayWebVC::kPaySuccessNotification);
  // The same success reported twice must still lead to a single check.
  kit::NotificationCenter::defaultCenter().post(VZBaiduPayWebVC::kPaySuccessNotification);
  lqtest::clock().advance(5);
  ASSERT_TRUE(waitFor("api/get_payment_result", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return top<VZPayResultController>() != nullptr; }));
  const auto& stack = nav->viewControllers();
  ASSERT_GE(stack.size(), 2u);
  // The cashier is taken out of the stack, so going back from the result reaches the confirmation
  // page and not a finished payment.
  EXPECT_EQ(stack[stack.size() - 2], page) << "the cashier is left behind the result";
  EXPECT_EQ(service.requestCount("api/get_payment_result"), 1u) << "checked once";
}

}  // namespace
}  // namespace ordertest
