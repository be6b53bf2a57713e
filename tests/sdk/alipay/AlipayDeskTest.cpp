// The Alipay stand-in at the desktop: the development sheet of a payment, its outcomes answered as
// the SDK answers them, the settling of a confirmed payment first, and the order texts it refuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "alipay/AlipaySDK.h"
#include "kit/controls/Alert.h"
#include "support/DeskChannelHost.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using nlohmann::json;

const std::string kOrder =
    R"(partner="2088"&out_trade_no="LQP17001"&subject="樱花粉单色"&total_fee="123.00"&sign="s"&sign_type="RSA")";

// Puts a fake host behind the payment sheet for the length of one test. The host is set outside
// the fixture object, so TearDown has to take it away again or it would still be in place for the
// next test.
class AlipayDesk : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    devchannel::setHost(host);
  }
  void TearDown() override {
    devchannel::setHost(nullptr);
    WindowTest::TearDown();
  }
  // Pays the order text; the results the callback got.
  std::vector<json>& pay(const std::string& order) {
    // The reference returned is to the member, so answers that arrive after pay has returned show
    // up in it too.
    AlipaySDK::defaultService()->payOrder(order, "lacquer", [this](const json& r) { results.push_back(r); });
    return results;
  }
  std::shared_ptr<lqtest::deskchannel::FakeHost> host = std::make_shared<lqtest::deskchannel::FakeHost>();
  std::vector<json> results;
};

TEST_F(AlipayDesk, TheSheetShowsTheOrderAndEachOutcomeAnswersAsTheSdk) {
  struct Row {
    const char* button;
    std::optional<std::string> refusal;
    bool unanswered;
    const char* status;
    // Counts the notices that reached the host, not the successes: a refused or unanswered notice
    // still counts 1, while cancelling or failing the payment sends none.
    size_t settled;
  } rows[] = {
      {"确认付款", std::nullopt, false, "9000", 1},
      {"确认付款", "订单已支付", false, "4000", 1},  // the service refused the notice: no success
      {"确认付款", std::nullopt, true, "6004", 1},   // no answer to the notice: the outcome is unknown
      {"取消", std::nullopt, false, "6001", 0},
      {"付款失败", std::nullopt, false, "4000", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.button) + " " + row.refusal.value_or("") + (row.unanswered ? " unanswered" : ""));
    results.clear();
    // The rows share one host and one result list, so what the previous row left must go first or
    // the counts below would add up.
    host->settled.clear();
    host->refusal = row.refusal;
    host->unanswered = row.unanswered;
    pay(kOrder);
    auto sheet = kit::Alert::top();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "支付宝（开发环境）");
    for (const char* part : {"樱花粉单色", "LQP17001", "￥123.00"})
      EXPECT_NE(sheet->message().find(part), std::string::npos) << part;
    EXPECT_TRUE(results.empty()) << "nothing is answered before the person chooses";
    ASSERT_TRUE(lqtest::deskchannel::choose(row.button));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["resultStatus"], row.status);
    // A refusal's own wording is handed on to the caller as the memo.
    if (row.refusal) {
      EXPECT_EQ(results[0]["memo"], *row.refusal);
    }
    EXPECT_EQ(host->settled.size(), row.settled);
    if (row.settled) {
      // The amount arrives in hundredths: "123.00" in the order text becomes 12300.
      EXPECT_EQ(host->settled[0], "alipay LQP17001 12300");
    }
    EXPECT_FALSE(kit::Alert::top()) << "the sheet closes";
  }
}

// Besides a missing number, a missing amount and an empty text, an amount with three decimals
// (1.234) and a negative one (-1) are refused.
TEST_F(AlipayDesk, AnOrderTextWithoutItsNumberOrAmountFailsWithoutASheet) {
  for (const std::string& order :
       {std::string(R"(subject="x"&total_fee="1.00")"), std::string(R"(out_trade_no="A1"&subject="x")"),
        std::string(R"(out_trade_no="A1"&total_fee="1.234")"), std::string(R"(out_trade_no="A1"&total_fee="-1")"),
        std::string("")}) {
    SCOPED_TRACE(order);
    results.clear();
    pay(order);
    EXPECT_FALSE(kit::Alert::top());
    // The failure may come after payOrder has returned, so the test runs the loop until it is
    // there.
    ASSERT_TRUE(lqtest::runUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0]["resultStatus"], "4000");
  }
  EXPECT_TRUE(host->settled.empty());
}

TEST_F(AlipayDesk, AScriptedResultOrNoHostShowsNoSheet) {
  // The scripted result takes precedence although a host is set and could show the sheet.
  AlipaySDK::defaultService()->setResultForTests({{"resultStatus", "9000"}});
  EXPECT_EQ(pay(kOrder).size(), 1u) << "a test's answer comes at once";
  EXPECT_FALSE(kit::Alert::top());
  // The service is shared, so the script must be cleared or it would answer the next payment as
  // well.
  AlipaySDK::defaultService()->setResultForTests(nullptr);
  devchannel::setHost(nullptr);
  results.clear();
  pay(kOrder);
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_TRUE(results.empty()) << "without a host the stand-in stays silent";
}

}  // namespace
