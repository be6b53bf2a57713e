// Writing an evaluation end to end: the write page uploads two photos and creates the evaluation
// at the development service, and the shop's list and summary then include it.
#include <opencv2/core.hpp>

#include "DevServiceFixture.h"
#include "evaluation/VZEditEvaluateController.h"
#include "evaluation/VZEvaluteResultController.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "service/records/VZEvalutionItem.h"
#include "shop/VZShopService.h"
#include "support/TestWindow.h"

namespace devtest {
namespace {

using DevServiceEvaluations = DevServiceTest;

// Runs one shop service request to its end and returns what it gave. The caller names Result, and
// the call receives the service with both callbacks. On failure or timeout the value-initialised
// Result comes back: a null pointer, an empty list or a null json, depending on the type, so
// pointer results are checked before use.
template <class Result, class Call>
Result ask(uint64_t type, Call call) {
  auto shops = kit::make<VZShopService>();
  shops->init();
  // The evaluation type is state of the service object and not a request field, so it is set
  // before the call is made.
  shops->setEvalutionType(type);
  Result result{};
  bool done = false;
  call(
      *shops, [&](const std::string&, const Result& r) { result = r, done = true; },
      [&](const std::optional<kit::Error>&, const json&) { done = true; });
  EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 20));
  return result;
}

TEST_F(DevServiceEvaluations, AnEvaluationWithTwoPhotosIsWrittenAndReadBack) {
  login();
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  // The count before writing is the baseline: the last check expects one more than this, whatever
  // number of evaluations the sample shop starts with.
  auto before = ask<std::shared_ptr<VZEvalutionItem>>(0, [](VZShopService& s, auto ok, auto f) {
    s.getEvaluationInfo({{"store_id", "1"}}, ok, f);
  });
  ASSERT_TRUE(before && before->evaluation_count);
  const int64_t count = before->evaluation_count->all_count.value_or(0);

  auto root = kit::make<kit::ViewController>();
  root->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(root);
  auto window = lqtest::keyWindow(nav);
  auto page = kit::make<VZEditEvaluateController>();
  page->initWithShowBackButton(true);
  page->setType(1);
  page->setOrder_id(std::string("LQ20261201001"));
  page->setStoreName(std::string("甲漆坊旗舰店"));
  nav->pushViewController(page, false);
  window->layoutIfNeeded();
  // A matrix takes rows before columns, so the first photo is 80 wide and 60 high and the second
  // 60 wide and 80 high. One landscape and one portrait picture go through the upload.
  page->completeEdit({kit::imageFromMat(cv::Mat(60, 80, CV_8UC4, cv::Scalar(40, 80, 220, 255))),
                      kit::imageFromMat(cv::Mat(80, 60, CV_8UC4, cv::Scalar(200, 90, 60, 255)))});
  // A score is a share of five stars: 0.6 gives 3, the punctual_grade looked for in the shop's
  // list below.
  page->starRows()[3]->setScorePercent(0.6);
  // Starts the whole chain of uploading both photos, creating the evaluation and opening the
  // result page. The long wait that follows covers all of it.
  page->startUploadImages();
  ASSERT_TRUE(lqtest::runUntil(
      [&] { return std::dynamic_pointer_cast<VZEvaluteResultController>(nav->topViewController()) != nullptr; }, 30))
      << "a booking's evaluation opens the result page";
  auto result = std::dynamic_pointer_cast<VZEvaluteResultController>(nav->topViewController());
  EXPECT_EQ(result->shareDic()["post_arr"].size(), 2u);
  // The evaluation became the user's post: the result page shares that post.
  const std::string postId = result->shareDic()["post_id"].get<std::string>();
  auto post = send("mapi/get_post_info", {{"post_id", postId}});
  ASSERT_EQ(post.successes, 1) << "post " << postId << ": " << post.response.dump();
  // The test types no text, so this title is the automatic one, and the list check below expects
  // the same words.
  EXPECT_EQ(post.response["content"]["post_content"]["title"], "好评");
  EXPECT_EQ(post.response["content"]["post_content"]["slide"].size(), 2u);

  auto list = ask<VZShopService::EvaluationList>(0, [](VZShopService& s, auto ok, auto f) {
    s.getEvatulation({{"store_id", "1"}, {"require_type", "all"}}, false, ok, f);
  });
  // The evaluation is recognised by its photo count, grade and text together, since the test has
  // no evaluation id to look for.
  bool found = false;
  for (const auto& e : list) {
    if (e->photos().size() == 2 && e->punctual_grade == 3 && e->evaluation_content == "好评") found = true;
  }
  EXPECT_TRUE(found) << "the new evaluation, its photos, grades and automatic text, in the shop's list";
  auto after = ask<std::shared_ptr<VZEvalutionItem>>(0, [](VZShopService& s, auto ok, auto f) {
    s.getEvaluationInfo({{"store_id", "1"}}, ok, f);
  });
  ASSERT_TRUE(after && after->evaluation_count);
  EXPECT_EQ(after->evaluation_count->all_count.value_or(0), count + 1);
  // The window is local to this test and the fixture is the plain base class, so it is hidden here
  // and not in a TearDown.
  window->setHidden(true);
}

// An order is evaluated once, by its own user, and a group-deal order only once it is completed.
TEST_F(DevServiceEvaluations, OnlyTheUsersUnevaluatedOrdersAreEvaluated) {
  login();
  // Grades travel as text, and a whole number is accepted with or without decimals: both 4 and 5.0
  // pass, while 3.5 is refused at the end of the test.
  const json grades = {{"image_grade", "5.0"},
                       {"server_grade", "4.0"},
                       {"effect_grade", "4"},
                       {"punctual_grade", "3.0"},
                       {"evaluation_content", "还不错"}};
  // Each call works on its own copy of the grades, so the forms differ in the order id alone and
  // any difference in the answers comes from the order.
  auto form = [&](const std::string& orderId) {
    json f = grades;
    f["order_id"] = orderId;
    return f;
  };
  // Must come before the refused cases, because the first of them sends this same order again and
  // expects to hear that it is already evaluated.
  auto first = send("mapi/create_new_evaluation", form("LQ20261201002"));
  ASSERT_EQ(first.successes, 1) << first.response.dump();
  EXPECT_TRUE(first.response["content"]["post"]["post_id"].is_number());
  auto completed = send("mapi/create_new_evaluation", form("LQ20261210003"));
  EXPECT_EQ(completed.successes, 1) << "a completed group-deal order: " << completed.response.dump();

  const struct {
    const char* orderId;
    const char* message;
  } refused[] = {
      {"LQ20261201002", "该订单已评价"},              // evaluated already
      {"LQ20261210001", "订单尚未完成，暂不能评价"},  // a paid group-deal order whose vouchers are unused
      {"LQB20261218001", "订单不存在"},               // a booking still to be paid
      {"LQ-NO-SUCH-ORDER", "订单不存在"},
  };
  for (const auto& r : refused) {
    auto o = send("mapi/create_new_evaluation", form(r.orderId));
    EXPECT_EQ(o.failures, 1) << r.orderId;
    // A response without a message falls back to null json, which fails the comparison and prints
    // the response instead of throwing.
    EXPECT_EQ(o.response.value("message", json()), r.message) << r.orderId << ": " << o.response.dump();
  }
  // Once paid, the booking is evaluated.
  auto paid = send(
      "api/pay_order",
      {{"order_id", "LQB20261218001"}, {"third_party", "balance"}, {"user_pwd", "123456"}, {"finance_type", "user"}});
  // Payment is what changes the answer: the same booking was refused as not existing a moment ago
  // and is accepted next.
  ASSERT_EQ(paid.successes, 1) << paid.response.dump();
  auto booking = send("mapi/create_new_evaluation", form("LQB20261218001"));
  EXPECT_EQ(booking.successes, 1) << "a paid booking: " << booking.response.dump();

  // The shop service asks whether an order is evaluated; the answer comes as the service gave it.
  const struct {
    const char* orderId;
    int evaluated;
  } statuses[] = {{"LQ20261201002", 1}, {"LQB20261218001", 1}, {"LQ20261201001", 0}};
  // The first two orders were evaluated above and the third was not. The test of the two photos
  // evaluates that third order, so the expected 0 needs sample data which that test has not
  // changed.
  for (const auto& r : statuses) {
    const json answer = ask<json>(0, [&](VZShopService& shops, auto success, auto failure) {
      shops.checkEvaluationStatus({{"order_id", r.orderId}}, success, failure);
    });
    EXPECT_EQ(answer["content"]["evaluated"], r.evaluated) << r.orderId << ": " << answer.dump();
  }
  // An unknown order is a failure, not an order reported as unevaluated.
  EXPECT_EQ(send("mapi/check_evaluation_status", {{"order_id", "LQ-NO-SUCH-ORDER"}}).failures, 1);

  // This order is still unevaluated and is accepted with whole grades in the photo test, so the
  // refusal here comes from the grade of 3.5 and not from the order.
  json bad = form("LQ20261201001");
  bad["punctual_grade"] = "3.5";
  EXPECT_EQ(send("mapi/create_new_evaluation", bad).failures, 1) << "a grade is a whole number of stars";
}

}  // namespace
}  // namespace devtest
