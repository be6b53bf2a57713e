/*
 * Hands ready-made service answers straight to the shared VZPayModel, with no pay page and no
 * service in between, and checks what it starts and what it reports. PayingScreen is the delegate
 * and turns each callback into a line of text, while SDKCallLog and WXApi keep what was sent to
 * the payment SDKs. hand() passes the answer and the delegate together, and results that arrive
 * later go to the delegate of the latest call. The model outlives a single test, so the tests
 * clear the reports and the call log where they count from zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "alipay/AlipaySDK.h"
#include "common/SDKCallLog.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "pay/VZBaiduPayWebVC.h"
#include "pay/VZPayModel.h"
#include "share/VZSnsModel.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"
#include "wechat/WXApi.h"

namespace {

using nlohmann::json;

// A paying screen as the system's are: a base screen that hears the pay model and the cashier.
class PayingScreen : public VZBaseVC, public PayModelDelegate, public VZBaiduPayWebVCDelegate {
 public:
  // The number is the channel's row index: WeChat Pay 0, Alipay 1, free 2, balance 6. Alipay's
  // success is thus recorded as "succeed 1".
  bool paySucceed(VZPayChannel code) override {
    reports.push_back("succeed " + std::to_string(vzpaychannel::rowIndex(code)));
    return true;
  }
  // A missing message is written as "nil", which keeps it apart from an empty one.
  bool payFailed(const std::optional<std::string>& message) override {
    reports.push_back("failed " + message.value_or("nil"));
    return true;
  }
  bool payResultUnknown(VZPayChannel code) override {
    reports.push_back("unknown " + std::to_string(vzpaychannel::rowIndex(code)));
    return true;
  }
  // In order of arrival; comparing the whole vector also catches a result reported twice.
  std::vector<std::string> reports;
};

// Parsed JSON with a numeric code, where the pay page's fixture sends text with the code as a
// string.
json answer(const json& content) {
  return {{"code", 1}, {"msg", "ok"}, {"content", content}};
}

class PayModel : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    screen = kit::make<PayingScreen>();
    screen->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    // The screen needs a navigation controller because the web cashier is pushed onto it.
    nav->initWithRootViewController(screen);
    window->setRootViewController(nav);
    // The log is shared by the whole process, so calls of an earlier test would be counted here.
    SDKCallLog::shared().clear();
  }
  void hand(const json& content) { VZPayModel::shareInstance()->payOrderWithInfo(answer(content), screen); }
  std::vector<SDKCall> sdkCalls() const { return SDKCallLog::shared().calls(); }

  std::shared_ptr<PayingScreen> screen;
  std::shared_ptr<kit::NavigationController> nav;
};

// order_info already holds quoted pairs joined by "&"; the signature and its type come separately
// and are joined to it by the model.
const json kAli = {{"pay_party", "alipay"},
                   {"order_info", "partner=\"2088\"&out_trade_no=\"A1\""},
                   {"sign", "c2lnbg=="},
                   {"sign_type", "RSA"}};
// The nonce begins with digits on purpose of the time stamp, which is read from them: "12345abc"
// gives 12345.
const json kWx = {{"pay_party", "weixin"}, {"prepayid", "wx201"}, {"noncestr", "12345abc"}, {"sign", "S1"}};

TEST_F(PayModel, DispatchesByTheChannelTheServiceChose) {
  struct Row {
    const char* name;
    json content;
    std::vector<std::string> reports;
  } rows[] = {
      {"balance", {{"pay_party", "balance"}, {"order_info", nullptr}}, {"succeed 6"}},
      {"free", {{"pay_party", "free"}}, {"succeed 2"}},
      {"web alipay is no channel", {{"pay_party", "aliweb"}}, {}},
      {"a number", {{"pay_party", 1}}, {}},
      {"no channel", json::object(), {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    screen->reports.clear();
    hand(row.content);
    EXPECT_EQ(screen->reports, row.reports);
    EXPECT_TRUE(sdkCalls().empty());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The answer is kept even when its channel starts nothing.
    EXPECT_EQ(VZPayModel::shareInstance()->infoDic()["content"], row.content);
  }
  screen->reports.clear();
  VZPayModel::shareInstance()->payOrderWithInfo({{"code", 1}, {"content", "balance"}}, screen);
  EXPECT_TRUE(screen->reports.empty()) << "a content that is no dictionary starts nothing";
}

TEST_F(PayModel, AlipayGetsTheSignedOrderTextAndItsResultIsMapped) {
  // The status comes as text in some rows and as a number in others, and both are mapped: 9000 is
  // success, 8000 and 6004 are unknown, and the rest, a missing status included, is a failure.
  struct Row {
    const char* name;
    json result;  // what the SDK answers; null: no callback
    std::vector<std::string> reports;
  } rows[] = {
      {"paid", {{"resultStatus", "9000"}}, {"succeed 1"}},
      {"cancelled", {{"resultStatus", "6001"}}, {"failed 支付失败"}},
      // Alipay could not tell the outcome: the payment may have gone through.
      {"processing", {{"resultStatus", "8000"}}, {"unknown 1"}},
      {"unknown", {{"resultStatus", 6004}}, {"unknown 1"}},
      {"failed", {{"resultStatus", 4000}}, {"failed 支付失败"}},
      {"no status", {{"memo", "?"}}, {"failed 支付失败"}},
      {"no dictionary", json::array({"9000"}), {"failed 支付失败"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    screen->reports.clear();
    SDKCallLog::shared().clear();
    // Set before hand(), since the SDK answers with it during the call; the reports are read right
    // after without waiting.
    AlipaySDK::defaultService()->setResultForTests(row.result);
    hand(kAli);
    ASSERT_EQ(sdkCalls().size(), 1u);
    EXPECT_EQ(sdkCalls()[0].name(), "AlipaySDK.payOrder");
    // The sign and its type are appended in the same quoted form as the order text. The extra
    // parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(
        sdkCalls()[0].arguments,
        (std::vector<std::string>{R"(partner="2088"&out_trade_no="A1"&sign="c2lnbg=="&sign_type="RSA")", "lacquer"}));
    EXPECT_EQ(screen->reports, row.reports);
  }
}

TEST_F(PayModel, MissingChannelDataIsReportedWithoutAnSdkCall) {
  for (const char* key : {"order_info", "sign", "sign_type"}) {
    SCOPED_TRACE(key);
    screen->reports.clear();
    json content = kAli;
    // Alipay's fields are set to null here and WeChat's are erased below, so both ways of lacking
    // a value end in the same message.
    content[key] = nullptr;
    hand(content);
    EXPECT_EQ(screen->reports, (std::vector<std::string>{"failed 未获取支付信息"}));
  }
  for (const char* key : {"noncestr", "prepayid", "sign"}) {
    SCOPED_TRACE(key);
    screen->reports.clear();
    json content = kWx;
    content.erase(key);
    hand(content);
    EXPECT_EQ(screen->reports, (std::vector<std::string>{"failed 未获取支付信息"}));
  }
  EXPECT_TRUE(sdkCalls().empty());
  EXPECT_TRUE(WXApi::sentRequestsForTests().empty());
}

TEST_F(PayModel, TheLoadingViewIsHiddenBeforeAlipayOnlyWhenItsAppIsMissing) {
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "installed" : "missing");
    kit::Application::sharedApplication().setInstalledSchemesForTests(installed ? std::set<std::string>{"alipay"}
                                                                                : std::set<std::string>{});
    showLoadingView(*screen, std::string("正在支付"));
    ASSERT_TRUE(isLoadingViewExists(*screen));
    // Stays empty if the SDK is not called, which a plain bool could not tell from a hidden
    // loading view.
    std::optional<bool> shownAtCall;
    // Looks at the screen at the moment of the SDK call; after hand() returns, the result could
    // already have changed the view.
    SDKCallLog::shared().setObserverForTests([&](const SDKCall&) { shownAtCall = isLoadingViewExists(*screen); });
    hand(kAli);
    // The observer refers to shownAtCall, so it must be gone before this pass of the loop ends.
    SDKCallLog::shared().setObserverForTests(nullptr);
    ASSERT_TRUE(shownAtCall);
    EXPECT_EQ(*shownAtCall, installed);
    hidLoadingView(*screen);
  }
}

TEST_F(PayModel, WeChatPayGetsItsRequestAndItsResponseCodesAreMapped) {
  // The partner id comes from the settings; the answer does not carry it.
  kit::Settings::shared().setForTests("wechat_pay_partner_id", "1234567890");
  hand(kWx);
  json other = kWx;
  // Without leading digits the time stamp becomes 0, and the request is still sent.
  other["noncestr"] = "abc";
  hand(other);
  auto sent = WXApi::sentRequestsForTests();
  ASSERT_EQ(sent.size(), 2u);
  auto req = std::dynamic_pointer_cast<PayReq>(sent[0]);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->partnerId, "1234567890");
  EXPECT_EQ(req->prepayId, "wx201");
  EXPECT_EQ(req->package, "Sign=WXPay");
  EXPECT_EQ(req->nonceStr, "12345abc");
  EXPECT_EQ(req->timeStamp, 12345u);
  EXPECT_EQ(req->sign, "S1");
  EXPECT_EQ(std::dynamic_pointer_cast<PayReq>(sent[1])->timeStamp, 0u);
  EXPECT_TRUE(screen->reports.empty()) << "nothing is reported until WeChat answers";

  // The answer comes back through the social model, to the pay model's current delegate.
  auto sns = kit::make<VZSnsModel>();
  const std::pair<int, const char*> codes[] = {
      {0, "succeed 0"},        {-1, "failed 普通错误类型!"}, {-2, "failed 用户点击取消并返回"},
      {-3, "failed 发送失败"}, {-4, "failed 授权失败"},      {-5, "failed 微信不支持"},
      {-6, "failed nil"}};
  for (const auto& [code, report] : codes) {
    screen->reports.clear();
    PayResp resp;
    resp.errCode = code;
    // Passed as the base type, so onResp() itself has to recognise a payment response. Code -6 has
    // no text of its own and arrives without a message, as "failed nil".
    sns->onResp(static_cast<const BaseResp&>(resp));
    EXPECT_EQ(screen->reports, (std::vector<std::string>{report})) << code;
  }
}

TEST_F(PayModel, TheWebCashierIsPushedOnTheDelegateAndReportsNothing) {
  showLoadingView(*screen, std::string("正在支付"));
  hand({{"pay_party", "baiduweb"}, {"pay_url", "https://pay.lacquer.example/cashier?o=A1"}});
  EXPECT_FALSE(isLoadingViewExists(*screen));
  ASSERT_EQ(nav->viewControllers().size(), 2u);
  auto cashier = std::dynamic_pointer_cast<VZBaiduPayWebVC>(nav->topViewController());
  ASSERT_TRUE(cashier);
  EXPECT_EQ(cashier->url(), "https://pay.lacquer.example/cashier?o=A1");
  // The cashier gets the screen as its own delegate; opening it is not yet a result, so no report
  // is expected.
  EXPECT_EQ(cashier->delegate(), std::static_pointer_cast<VZBaiduPayWebVCDelegate>(screen));
  EXPECT_TRUE(screen->reports.empty());
}

TEST_F(PayModel, ResultsGoToTheCurrentDelegateAndAreDroppedWhenItIsGone) {
  // The "safepay" link maps an Alipay result as the SDK's callback does.
  VZPayModel::shareInstance()->payOrderWithInfo(answer({{"pay_party", "none"}}), screen);
  // The "none" answer started no payment and only made the screen the delegate that hears this
  // result.
  VZPayModel::shareInstance()->reportAlipayResult({{"resultStatus", "9000"}});
  EXPECT_EQ(screen->reports, (std::vector<std::string>{"succeed 1"}));

  auto later = kit::make<PayingScreen>();
  later->initWithShowBackButton(false);
  VZPayModel::shareInstance()->payOrderWithInfo(answer({{"pay_party", "none"}}), later);
  VZPayModel::shareInstance()->reportWeChatPayResult(0);
  EXPECT_EQ(later->reports, (std::vector<std::string>{"succeed 0"}));
  // Still the one report from before: the earlier screen no longer hears results.
  EXPECT_EQ(screen->reports.size(), 1u);

  // This was the last owner, because the screen was never put on the navigation stack. The model
  // does not keep its delegate alive, so delegate() is null afterwards.
  later.reset();
  VZPayModel::shareInstance()->reportWeChatPayResult(-2);  // nobody to tell: dropped
  EXPECT_FALSE(VZPayModel::shareInstance()->delegate());
}

TEST_F(PayModel, APayTypeRowsCodeChoosesItsChannelOrATip) {
  struct Row {
    int64_t payType;
    bool weChatInstalled;
    const char* party;
    const char* tip;
  } rows[] = {
      {0, true, "weixin", nullptr},    {0, false, "", "请您先安装微信"}, {1, false, "alipay", nullptr},
      {3, true, "aliweb", nullptr},    {5, true, "baiduweb", nullptr},   {6, true, "balance", nullptr},
      {7, true, "", "请选择支付方式"}, {-1, true, "", "请选择支付方式"},
  };
  for (const auto& row : rows) {
    WXApi::setInstalledForTests(row.weChatInstalled);
    WXApi::setSupportsApiForTests(true);
    const auto payType = static_cast<VZPayChannel>(row.payType);
    const auto choice = VZPayModel::channelOfPayType(payType);
    EXPECT_EQ(choice.channel ? vzpaychannel::party(*choice.channel).value_or("") : "", row.party) << row.payType;
    EXPECT_EQ(choice.tip, row.tip ? std::optional<std::string>(row.tip) : std::nullopt) << row.payType;
    // The party name does not depend on WeChat being installed. Type 0 without the app gives a tip
    // and no channel, yet still has a party; types 7 and -1 have neither.
    EXPECT_EQ(VZPayModel::payPartyOfPayType(payType).has_value(), row.tip == nullptr || row.payType == 0);
  }
}

// No window is needed, as these are static functions. The mapping covers fewer names than the pay
// types do: "baiduweb" has a party but no reported channel, and the number 1 is not accepted for a
// name.
TEST(PayModelCodes, ChannelCodesOfTheServicesNames) {
  EXPECT_EQ(VZPayModel::reportedChannel("weixin"), VZPayChannel::WeChatPay);
  EXPECT_EQ(VZPayModel::reportedChannel("alipay"), VZPayChannel::Alipay);
  EXPECT_EQ(VZPayModel::reportedChannel("free"), VZPayChannel::Free);
  EXPECT_EQ(VZPayModel::reportedChannel("balance"), VZPayChannel::Balance);
  EXPECT_FALSE(VZPayModel::reportedChannel("baiduweb"));
  EXPECT_FALSE(VZPayModel::reportedChannel(1));
  // Too large for 32 bits, so the value stops at the maximum instead of wrapping round to
  // 1215752191.
  EXPECT_EQ(VZPayModel::timeStampOfNonce("99999999999"), 4294967295u);
}

}  // namespace
