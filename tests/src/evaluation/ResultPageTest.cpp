/*
 * Tests the page shown after an evaluation was sent: its banner area, its share buttons and the
 * way back. The page gets a share dictionary and photos before it is pushed and asks for banners
 * when it opens; the answer either fills the carousel or folds its area away and moves the share
 * part up. A share is recorded at the service before it goes to the other app, and a reported
 * success asks for the reward. The installed state of WeChat and Weibo is set by the tests, and
 * sent WeChat requests are read back from the SDK.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <nlohmann/json.hpp>

#include <set>

#include "EvaluationFixture.h"
#include "evaluation/VZEvaluteResultController.h"
#include "evaluation/VZEvalutionResultShareView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "share/VZShareData.h"
#include "support/HUDText.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZPlazaCycleView.h"
#include "wechat/WXApi.h"
#include "wechat/WXApiObject.h"
#include "weibo/WeiboSDK.h"

namespace evaltest {
namespace {

// Banners are numbered from 1, and a count of 0 gives an empty array. Each picture is declared 750
// × 266, the shape the page's carousel height matches.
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

// Each call of open builds a new root and a new page and replaces the one held here, so later
// checks read the newest page.
class ResultPage : public EvaluationScreenTest {
 protected:
  std::shared_ptr<VZEvaluteResultController> open(const json& shareDic = json::object(),
                                                  std::vector<kit::ImagePtr> photos = {}) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZEvaluteResultController>();
    page->initWithShowBackButton(true);
    // Given before the push, so the page has its share data by the time it loads.
    page->setShareDic(shareDic, std::move(photos));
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
  // 750 × 266 scaled to a width of 375 gives 375 × 266 / 750 = 133.
  EXPECT_EQ(page->bannerView()->frame().size.height, 133);
  EXPECT_EQ(page->evaShareTitleLabel()->frame().origin.y, page->bannerView()->frame().maxY() + 25);

  // An empty answer and a failed one must end in the same folded layout.
  struct Case {
    const char* name;
    lqtest::LoopbackService::Response answer;
  } cases[] = {{"empty", {200, answer(json::array())}}, {"failed", {500, "oops"}}};
  for (const auto& c : cases) {
    service.on("mapi/get_activity_banners", c.answer);
    open();
    ASSERT_TRUE(waitFor("mapi/get_activity_banners", service.requestCount("mapi/get_activity_banners")));
    // The thanks label stands above the banners, so it is a fixed point from which the moved title
    // can be measured.
    const double thanks = page->evaSuccessLabel()->frame().maxY();
    // The title moves when the answer has been handled, so its position is waited for: 49 below
    // the thanks label instead of 25 below the banners.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->evaShareTitleLabel()->frame().origin.y == thanks + 49; }, 10))
        << c.name;
    EXPECT_EQ(page->bannerView()->frame(), kit::Rect{}) << c.name;
    EXPECT_EQ(page->shareView()->frame().origin.y, page->evaShareTitleLabel()->frame().maxY() + 29) << c.name;
    // The line beside the title moves with it and keeps a gap of 7.
    EXPECT_DOUBLE_EQ(page->leftLine()->frame().maxX() + 7, page->evaShareTitleLabel()->frame().origin.x);
  }

  // Counted before the page opens, so an equal count afterwards means that opening it sent
  // nothing.
  const size_t asked = service.requestCount("mapi/get_activity_banners");
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  open();
  settle();
  EXPECT_EQ(service.requestCount("mapi/get_activity_banners"), asked) << "no request without a network";
  // Without a request there is no answer to fold the area, so this differs from the empty and
  // failed cases above.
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

  // Button 0 needs Weibo, while 1 and 2 both need WeChat.
  WXApi::setInstalledForTests(false);
  WeiboSDK::setInstalledForTests(false);
  const struct {
    long index;
    const char* tip;
  } missing[] = {{0, "您当前没有安装微博!~"}, {1, "您当前没有安装微信!~"}, {2, "您当前没有安装微信!~"}};
  for (const auto& m : missing) {
    // The previous tip has to be gone before the next tap. Buttons 1 and 2 give the same text, so
    // a tip left over from 1 would hide a missing one for 2.
    lqtest::clock().advance(2);
    page->shareView()->buttons()[static_cast<size_t>(m.index)]->sendActionsForControlEvents(
        kit::ControlEventTouchUpInside);
    EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), m.tip) << m.index;
  }
  // Gives a late request the time to arrive before the count is checked.
  settle();
  EXPECT_EQ(service.requestCount("mapi/set_shared_order_record"), 0u) << "nothing recorded without the app";

  // Over many shares to WeChat every text appears; each share is recorded.
  WXApi::setInstalledForTests(true);
  std::set<std::string> titles;
  // The text varies from share to share. If the four were equally likely, forty shares would miss
  // one of them about 4 times in 100,000, so a failure here is hardly chance.
  for (int i = 0; i < 40; ++i) {
    page->share(1);
    const auto sent = WXApi::sentRequestsForTests();
    ASSERT_FALSE(sent.empty());
    // The newest request is examined in each pass; the set drops repeated titles, so its size is
    // the number of different texts.
    auto request = std::dynamic_pointer_cast<SendMessageToWXReq>(sent.back());
    if (request && request->message) titles.insert(request->message->title);
  }
  EXPECT_EQ(titles.size(), 4u);
  EXPECT_TRUE(titles.count("最美的青春里，秀出最美的你"));
  // One record for each of the forty shares; the next share makes it 41.
  ASSERT_TRUE(waitFor("mapi/set_shared_order_record", 40));

  page->share(3);  // QQ has no installed check
  ASSERT_TRUE(waitFor("mapi/set_shared_order_record", 41));

  // Success is reported by hand, as no real app answers here. Two reports must give two rewards,
  // even for the same post.
  page->evalutionShareSuccess();
  page->evalutionShareSuccess();
  ASSERT_TRUE(waitFor("mapi/generate_post_reward_red_packet", 2));
  // The wait above ends at two requests; settling lets a surplus third one show itself.
  settle();
  EXPECT_EQ(service.requestCount("mapi/generate_post_reward_red_packet"), 2u) << "once per reported success";
}

// The picture shared is the first image entry's, the shop's logo only without entries; the
// evaluation's photos travel with the share, the first as its thumbnail.
TEST_F(ResultPage, TheShareCarriesTheEvaluationsPhotos) {
  service.onJson("mapi/get_activity_banners", answer(json::array()));
  // A wide and a tall photo, 40 × 30 and 30 × 40, so a swap in their order would be noticed.
  const std::vector<kit::ImagePtr> two = {kit::imageFromMat(cv::Mat(30, 40, CV_8UC4, cv::Scalar(1, 2, 3, 255))),
                                          kit::imageFromMat(cv::Mat(40, 30, CV_8UC4, cv::Scalar(3, 2, 1, 255)))};
  const json entries = json::array({{{"type", "image"}, {"file_id", "f0"}, {"width", "640"}, {"height", "480"}},
                                    {{"type", "image"}, {"file_id", "f1"}, {"width", "480"}, {"height", "640"}}});
  // With entries, the id and size come from the first one, f0, and the text "640" is read as the
  // number 640. Without entries, the logo's id is used and both sizes stay unset.
  const struct {
    const char* name;
    json postArr;
    std::vector<kit::ImagePtr> photos;
    const char* imageId;
    std::optional<int64_t> width, height;
  } cases[] = {
      {"two photos", entries, two, "f0", 640, 480},
      {"no photo", json::array(), {}, "logo7", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    open({{"post_id", "321"}, {"store_logo", "logo7"}, {"post_arr", c.postArr}}, c.photos);
    // Share data can be built from what setShareDic received, with no share button pressed.
    const auto data = page->shareData();
    EXPECT_EQ(data->postId, "321") << c.name;
    EXPECT_EQ(data->imageId, c.imageId) << c.name;
    EXPECT_EQ(data->imageWidth, c.width) << c.name;
    EXPECT_EQ(data->imageHeight, c.height) << c.name;
    ASSERT_EQ(data->contentImage.size(), c.photos.size()) << c.name;
    for (size_t i = 0; i < c.photos.size(); ++i) EXPECT_EQ(data->contentImage[i], c.photos[i]) << c.name << i;
    // Without photos there is no thumbnail at all; the logo travels as an id and not as an image.
    EXPECT_EQ(data->shareImage, c.photos.empty() ? nullptr : c.photos.front()) << c.name;
  }
}

TEST_F(ResultPage, BackLandsOnTheFirstWebPageOfTheStack) {
  service.onJson("mapi/get_activity_banners", answer(json::array()));
  auto root = kit::make<kit::ViewController>();
  root->init();
  show(root);
  // The stack becomes root, order page, other page, write page, result. With two web pages in it,
  // landing on this one shows that the search starts from the bottom and not from the nearest
  // screen.
  auto web = VZRoutes::webPage(service.baseUrl() + "order.html");
  nav->pushViewController(web, false);
  nav->pushViewController(VZRoutes::webPage(service.baseUrl() + "other.html"), false);
  auto writePage = kit::make<kit::ViewController>();
  writePage->init();
  nav->pushViewController(writePage, false);
  // Built here and not with open, which would start a new root and lose the stack.
  page = kit::make<VZEvaluteResultController>();
  page->initWithShowBackButton(true);
  page->setShareDic(json::object(), {});
  nav->pushViewController(page, false);
  window->layoutIfNeeded();
  page->goBack();
  EXPECT_EQ(nav->topViewController(), web) << "past the write page, to the first web page";
}

TEST_F(ResultPage, BackWithoutAWebPagePopsOneScreen) {
  service.onJson("mapi/get_activity_banners", answer(json::array()));
  open();
  page->goBack();
  EXPECT_NE(nav->topViewController(), page);
  // The root is left, so exactly one screen was removed.
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace evaltest
