// The evaluation screens as a person sees them at 375 × 667, filled from the loopback service: the
// write page with photos and a text, the result page with banners and its share targets, the
// evaluations page on each list, and a post's evaluation block.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <nlohmann/json.hpp>

#include "EvaluationFixture.h"
#include "evaluation/VZEditEvaluateController.h"
#include "evaluation/VZEvaluteResultController.h"
#include "evaluation/VZEvalutionListVC.h"
#include "evaluation/VZEvalutionVC.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "lq/views/RefreshHeader.h"
#include "post/service/VZPostService.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "support/ScreenCheck.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/controls/VZContentEvatuationView.h"

namespace evaltest {
namespace {

// Each test registers its answers first, then pushes a screen, waits for what that screen loads,
// and ends in drawn, which saves a picture and looks for the expected texts in the window.
class EvaluationsDrawn : public EvaluationScreenTest {
 protected:
  // The screen goes on top of an empty root without animation, and the layout that follows gives
  // its views their frames before the test touches them.
  void push(const std::shared_ptr<kit::ViewController>& screen) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    nav->pushViewController(screen, false);
    window->layoutIfNeeded();
  }
  // A picture the image base serves under the address's last part.
  void servePicture(const std::string& name, int shade) {
    // The shade changes the second colour channel alone, so pictures served with different shades
    // can be told apart: 0 gives 60 and 90 gives 150.
    const auto picture = kit::imageFromMat(cv::Mat(112, 112, CV_8UC4, cv::Scalar(90, 60 + shade, 230, 255)));
    service.on(name, {200, kit::jpegRepresentation(*picture, 0.8).value_or(""), "image/jpeg"});
  }
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // Pending work finishes first, then the clock moves on by a second, and layout runs last so
    // that the picture and the text check see the same state.
    settle();
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    // Written before the check, so a failing test still leaves its picture to look at.
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-evaluation-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
};

TEST_F(EvaluationsDrawn, TheWritePageWithPhotosAndAText) {
  auto page = kit::make<VZEditEvaluateController>();
  page->initWithShowBackButton(true);
  // Type 1 is a booking, which gives the 预约 heading expected below.
  page->setType(1);
  push(page);
  std::vector<kit::ImagePtr> photos;
  // The first channel runs 0, 60, 120, so the three photos differ in colour.
  for (int i = 0; i < 3; ++i)
    photos.push_back(kit::imageFromMat(cv::Mat(120, 120, CV_8UC4, cv::Scalar(60 * i, 120, 220, 255))));
  page->completeEdit(photos);
  page->inputTextView()->setText("做得很精致，下次还来");
  // The change callback is called by hand after the text is set. The counter then reads 10/200:
  // five characters, the comma and four more.
  page->textViewDidChange(*page->inputTextView());
  EXPECT_TRUE(drawn("write", {"评价", "请为这次预约服务评价：", "服务：", "效果：", "形象：", "守时：", "5.0分",
                              "10/200", "点击缩略图，可以编辑美化图片哦~", "提交"}));
}

TEST_F(EvaluationsDrawn, TheResultPageWithBannersAndItsShareTargets) {
  json list = json::array();
  for (int i = 1; i <= 2; ++i)
    list.push_back({{"banner_id", std::to_string(i)},
                    {"banner_type", "link_1"},
                    {"title", "活动"},
                    {"detail", "https://example.test/a"},
                    {"image_list", json::array({{{"imageid", "a1"}, {"width", "750"}, {"height", "266"}}})}});
  // Registered before the push, because the page asks for its banners when it opens.
  service.onJson("mapi/get_activity_banners", answer(list));
  auto page = kit::make<VZEvaluteResultController>();
  page->initWithShowBackButton(true);
  page->setShareDic({{"post_id", "1"}}, {});
  push(page);
  // Without this wait the picture could be taken before the banners arrive.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->bannerArr().size() == 2; }, 10));
  EXPECT_TRUE(drawn("result", {"评价结果", "评价成功，感谢您的支持！", "马上分享到", "新浪微博", "微信好友",
                               "微信朋友圈", "QQ好友", "QQ空间", "facebook"}));
}

TEST_F(EvaluationsDrawn, TheEvaluationsPageOnEachList) {
  service.onJson("mapi/get_evaluation_info_of_a_goods", answer(summaryJson(3)));
  // The rows have no photo, one photo and six photos, so the different picture layouts appear on
  // one page.
  json rows = json::array({evaluationJson(0, "颜色很正，服务态度也好", "小鹿"), evaluationJson(1, "", "阿青"),
                           evaluationJson(6, "款式很多，值得一试", "花花")});
  // The key is removed altogether, so this row has a missing text and not just an empty one.
  rows[1].erase("evaluation_content");
  service.onJson("mapi/get_evaluations_of_a_goods", answer({{"list_data", rows}}));
  servePicture("head9_300_300", 0);
  servePicture("f0_109_112", 40);
  // Small thumbnails f0 to f3 belong to the row with six photos and get the shades 0, 30, 60 and
  // 90.
  for (int i = 0; i < 4; ++i) servePicture("f" + std::to_string(i) + "_56_56", 30 * i);
  auto page = kit::make<VZEvalutionVC>();
  page->initWithShowBackButton(true);
  page->setEvalutionType(1);
  page->setKeyWord("5");
  page->setItem_id("5");
  push(page);
  const char* names[] = {"all", "positive", "neutral", "bad"};
  for (long i = 0; i < 4; ++i) {
    // Both halves of a tab tap are done by hand: the header marks the tab, then the page is told
    // to show that list.
    page->selectHeader()->setSelectIndex(i);
    page->didSelectedItemIndex(i);
    window->layoutIfNeeded();
    // A list is created when its tab is first shown, so the pointer is tested before its header.
    // Waiting for rows as well keeps an empty table out of the picture.
    ASSERT_TRUE(lqtest::runUntil(
        [&] {
          const auto& list = page->lists()[static_cast<size_t>(i)];
          return list && !list->header()->isRefreshing() && !list->dataArray().empty();
        },
        10));
    // The service gives the same rows whatever grade is asked for, so one set of texts fits all
    // four lists, and the list's name keeps the pictures apart.
    EXPECT_TRUE(drawn(std::string("list-") + names[i],
                      {"用户评价", "综合评分", "4.3", "形象：", "服务：", "全部(3)", "好评(12)", "中评(3)", "差评",
                       "小鹿", "颜色很正，服务态度也好", "阿青", "花花"}))
        << names[i];
  }
}

TEST_F(EvaluationsDrawn, APostsEvaluationBlock) {
  // All four grades are present here, so the block is drawn with no empty score.
  auto post = kit::make<VZPostService>()->convertToDetailItem({{"post_type", "post"},
                                                               {"is_share_order", 1},
                                                               {"evaluate_info",
                                                                {{"id", 8},
                                                                 {"title", "法式渐变"},
                                                                 {"price", 99.9},
                                                                 {"store_name", "甲漆坊天河店"},
                                                                 {"server_grade", 4.5},
                                                                 {"effect_grade", 5},
                                                                 {"image_grade", 4},
                                                                 {"punctual_grade", 5}}}});
  auto screen = kit::make<kit::ViewController>();
  screen->init();
  show(screen);
  auto block = kit::make<VZContentEvatuationView>();
  block->init();
  block->setFrame({0, 100, 375, 150});
  screen->view()->setBackgroundColor(kit::Color::whiteColor());
  screen->view()->addSubview(block);
  // Filling comes after the block is in the window, and drawn does the layout that places the new
  // texts.
  block->fillEvatuationViewData(post);
  EXPECT_TRUE(drawn("post-block", {"法式渐变", "99.9", "甲漆坊天河店", "质量 :", "4.5", "效果 :", "形象 :", "守时 :"}));
}

}  // namespace
}  // namespace evaltest
