#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "EvaluationFixture.h"
#include "evaluation/VZEvaluteResultController.h"
#include "evaluation/VZEvalutionResultShareView.h"
#include "home/VZPlazaCycleView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "support/HUDText.h"
#include "wechat/WXApi.h"
#include "wechat/WXApiObject.h"
#include "weibo/WeiboSDK.h"

namespace evaltest {
namespace {

json banners(int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"banner_id", std::to_string(i + 1)},
                    {"banner_type", "link_1"},
                    {"title", "活动" + std::to_string(i + 1)},
                    {"detail", "https://example.test/a" + std::to_string(i + 1)},
                    {"image_list", json::array({{{"imageid", "a1"}, {"width", "750"}, {"height", "266"}}})}});
  return list;
}

class ResultPage : public EvaluationScreenTest {
 protected:
  std::shared_ptr<VZEvaluteResultController> open(const json& shareDic = json::object()) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZEvaluteResultController>();
    page->initWithShowBackButton(true);
    page->setShareDic(shareDic, nullptr);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    return page;
  }
  std::shared_ptr<VZEvaluteResultController> page;
};

TEST_F(ResultPage, BannersFillOrTheAreaCollapses) {
  service.onJson("mapi/get_activity_banners", answer(banners(2)));
  open();
  ASSERT_TRUE(waitFor("mapi/get_activity_banners", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return page->bannerArr().size() == 2; }, 10));
  EXPECT_EQ(requestsTo("mapi/get_activity_banners")[0].field("channel"), "channel_evaluation");
  EXPECT_EQ(page->bannerView()->frame().size.height, 133);
  EXPECT_EQ(page->evaShareTitleLabel()->frame().origin.y, page->bannerView()->frame().maxY() + 25);

  struct Case {
    const char* name;
    lqtest::LoopbackService::Response answer;
  } cases[] = {{"empty", {200, answer(json::array())}}, {"failed", {500, "oops"}}};
  for (const auto& c : cases) {
    service.on("mapi/get_activity_banners", c.answer);
    open();
    ASSERT_TRUE(waitFor("mapi/get_activity_banners", service.requestCount("mapi/get_activity_banners")));
    const double thanks = page->evaSuccessLabel()->frame().maxY();
    ASSERT_TRUE(lqtest::runUntil([&] { return page->evaShareTitleLabel()->frame().origin.y == thanks + 49; }, 10))
        << c.name;
    EXPECT_EQ(page->bannerView()->frame(), kit::Rect{}) << c.name;
    EXPECT_EQ(page->shareView()->frame().origin.y, page->evaShareTitleLabel()->frame().maxY() + 29) << c.name;
    EXPECT_DOUBLE_EQ(page->leftLine()->frame().maxX() + 7, page->evaShareTitleLabel()->frame().origin.x);
  }

  const size_t asked = service.requestCount("mapi/get_activity_banners");
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  open();
  settle();
  EXPECT_EQ(service.requestCount("mapi/get_activity_banners"), asked) << "no request without a network";
  EXPECT_EQ(page->bannerView()->frame().size.height, 133) << "the empty carousel keeps its place";
}

TEST_F(ResultPage, SharesAreRecordedFirstAndRewardedPerSuccess) {
  service.onJson("mapi/get_activity_banners", answer(json::array()));
  service.onJson("mapi/set_shared_order_record", answer(json::object()));
  service.onJson("mapi/generate_post_reward_red_packet", answer(json::object()));
  open({{"post_id", "321"},
        {"store_logo", "logo7"},
        {"post_arr", json::array({{{"type", "image"}, {"file_id", "f0"}, {"width", "640"}, {"height", "480"}}})}});
  EXPECT_EQ(page->shareView()->buttons().size(), 6u);

  WXApi::setInstalledForTests(false);
  WeiboSDK::setInstalledForTests(false);
  const struct {
    long index;
    const char* tip;
  } missing[] = {{0, "您当前没有安装微博!~"}, {1, "您当前没有安装微信!~"}, {2, "您当前没有安装微信!~"}};
  for (const auto& m : missing) {
    lqtest::clock().advance(2);
    page->shareView()->buttons()[static_cast<size_t>(m.index)]->sendActionsForControlEvents(
        kit::ControlEventTouchUpInside);
    EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), m.tip) << m.index;
  }
  settle();
  EXPECT_EQ(service.requestCount("mapi/set_shared_order_record"), 0u) << "nothing recorded without the app";

  // Over many shares to WeChat every text appears; each share is recorded.
  WXApi::setInstalledForTests(true);
  std::set<std::string> titles;
  for (int i = 0; i < 40; ++i) {
    page->share(1);
    const auto sent = WXApi::sentRequestsForTests();
    ASSERT_FALSE(sent.empty());
    auto request = std::dynamic_pointer_cast<SendMessageToWXReq>(sent.back());
    if (request && request->message) titles.insert(request->message->title);
  }
  EXPECT_EQ(titles.size(), 4u);
  EXPECT_TRUE(titles.count("最美的青春里，秀出最美的你"));
  ASSERT_TRUE(waitFor("mapi/set_shared_order_record", 40));

  page->share(3);  // QQ has no installed check
  ASSERT_TRUE(waitFor("mapi/set_shared_order_record", 41));

  page->evalutionShareSuccess();
  page->evalutionShareSuccess();
  ASSERT_TRUE(waitFor("mapi/generate_post_reward_red_packet", 2));
  settle();
  EXPECT_EQ(service.requestCount("mapi/generate_post_reward_red_packet"), 2u) << "once per reported success";
}

TEST_F(ResultPage, BackWithoutAWebPagePopsOneScreen) {
  service.onJson("mapi/get_activity_banners", answer(json::array()));
  open();
  page->goBack();
  EXPECT_NE(nav->topViewController(), page);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace evaltest
