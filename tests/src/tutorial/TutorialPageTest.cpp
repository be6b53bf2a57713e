// The tutorial page: its request chain, the likers, the analytics names, load errors and a reload.
#include <algorithm>

#include "TutorialTestSupport.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "service/records/VZImageTextItem.h"
#include "ui/post/VZContentLikeView.h"

namespace tuttest {
namespace {

using Page = TutorialPageTest;

// Keeps the order of arrival and drops requests outside /mapi/, so other traffic such as pictures
// can't upset the count. rfind with position 0 only tests the start of the path.
std::vector<std::string> pathsIn(const std::vector<lqtest::LoopbackService::Request>& requests) {
  std::vector<std::string> out;
  for (const auto& r : requests)
    if (r.path.rfind("/mapi/", 0) == 0) out.push_back(r.path);
  return out;
}

// openLoaded returns once the comments are laid out, and they are the last link of the chain, so
// all four requests have been recorded by then.
TEST_F(Page, LoadsTheTutorialThenRecommendationAndLikersThenComments) {
  serve(tutorialJson());
  auto page = openLoaded();
  const auto paths = pathsIn(service.requests());
  // An assertion and not an expectation, since the lines below index into the list.
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths[0], "/mapi/get_post_info");
  // The recommendation and the likers go out together: which reaches the service first is the
  // network's choice.
  std::vector<std::string> together{paths[1], paths[2]};
  std::sort(together.begin(), together.end());
  EXPECT_EQ(together, (std::vector<std::string>{"/mapi/common_like", "/mapi/get_banners"}));
  EXPECT_EQ(paths[3], "/mapi/get_comments");
  EXPECT_EQ(requestsTo("mapi/get_post_info")[0].field("post_id"), "88");
  const auto likers = requestsTo("mapi/common_like")[0];
  EXPECT_EQ(likers.field("post_id"), "88");
  EXPECT_EQ(likers.field("page_size"), "15");
  const auto comments = requestsTo("mapi/get_comments")[0];
  EXPECT_EQ(comments.field("is_new"), "1");
  EXPECT_EQ(comments.field("page_size"), "11");
  EXPECT_EQ(comments.field("page_index"), "0");

  ASSERT_TRUE(page->imageTextItem());
  EXPECT_EQ(page->title(), "花花老师");
  EXPECT_TRUE(page->activityIndicator()->isHidden());
  const auto& row = page->contentLikeView();
  // The likes row starts 10 points below the article, so it depends on the article's final height.
  EXPECT_EQ(row->frame().origin.y, page->contentView()->frame().size.height + 10);
  // The number comes from the tutorial's like_num of 12, not from the two likers sent back.
  EXPECT_EQ(row->lblLikeNum()->text(), "12");
  EXPECT_EQ(page->likeUserArray().size(), 2u);
}

TEST_F(Page, WithoutAnIdNothingIsSentAndTheIndicatorSpins) {
  serve(tutorialJson());
  auto page = open(std::nullopt);
  // Runs whatever opening the page has queued, so that a request merely waiting its turn would
  // show up in the count.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(service.requestCount(), 0u);
  EXPECT_FALSE(page->activityIndicator()->isHidden());
}

TEST_F(Page, FailedLikersShowATipAndStillLoadTheComments) {
  serve(tutorialJson());
  // Registered after serve, so it replaces the likers' answer alone. Code "0" marks a failure,
  // where answer() writes "1".
  service.onJson("mapi/common_like", R"({"code":"0","msg":"错误"})");
  auto page = open();
  ASSERT_TRUE(waitFor("mapi/get_comments", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return commentsShown(*page); }, 10));
  EXPECT_EQ(tipText(), "加载失败");
  // The 12 was set from the tutorial itself, and the failed likers must not clear it.
  EXPECT_EQ(page->contentLikeView()->lblLikeNum()->text(), "12") << "the row keeps its counts";
}

// Opening the page logs the enter name and covering it logs the leave name, so each row yields
// exactly one of both. An empty banner title has to act like a missing one, or the name would have
// a gap in the middle.
TEST_F(Page, AnalyticsNamesWithAndWithoutABannerTitle) {
  struct Row {
    std::optional<std::string> baseTitle;
    const char* enter;
    const char* leave;
  } rows[] = {
      {std::nullopt, "进入教程详情页", "离开教程详情页"},
      {"冬季活动", "进入冬季活动教程页面", "离开冬季活动教程页面"},
      {"", "进入教程详情页", "离开教程详情页"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.enter);
    // The call log is shared, so without clearing it the second row would also see the first row's
    // names.
    SDKCallLog::shared().clear();
    serve(tutorialJson());
    auto page = open("88", row.baseTitle);
    auto cover = kit::make<kit::ViewController>();
    cover->init();
    nav->pushViewController(cover, false);
    EXPECT_EQ(eventsOf("beginLogPageView"), std::vector<std::string>{row.enter});
    EXPECT_EQ(eventsOf("endLogPageView"), std::vector<std::string>{row.leave});
  }
}

TEST_F(Page, ALoadErrorShowsOnlyWhileATutorialPageIsOnTop) {
  for (bool covered : {false, true}) {
    SCOPED_TRACE(covered ? "covered" : "on top");
    service.onJson("mapi/get_post_info", R"({"code":"0","message":"帖子不存在"})");
    // Held before the page opens, so the error can't arrive until the test has decided whether the
    // page is covered.
    service.hold("mapi/get_post_info");
    auto page = open();
    // Makes sure the request has really reached the service before the cover goes up and the
    // answer is let go.
    ASSERT_TRUE(service.waitForHeld("mapi/get_post_info", 1));
    if (covered) {
      auto cover = kit::make<kit::ViewController>();
      cover->init();
      nav->pushViewController(cover, false);
    }
    service.releaseAll("mapi/get_post_info");
    service.unhold("mapi/get_post_info");
    if (covered) {
      // A tip that must not appear gives nothing to wait for, so the loop gets a fixed 0.3 s in
      // which it could have shown.
      lqtest::runUntil([] { return false; }, 0.3);
      EXPECT_EQ(tipText(), "");
    } else {
      EXPECT_TRUE(lqtest::runUntil([&] { return tipText() == "帖子不存在"; }, 5));
    }
    EXPECT_FALSE(page->activityIndicator()->isHidden()) << "the page stays empty, spinning";
    service.clearRequests();
  }
}

TEST_F(Page, AReloadRebuildsTheArticleOnceWithTheSameTags) {
  serve(tutorialJson());
  auto page = openLoaded();
  // This copy of the pointer keeps the first article alive after the page drops it. Its superview
  // can then still be asked for, and the new article can't turn up at the same address.
  const auto firstTotal = page->totalView();
  page->loadDetailData(std::string("88"));
  // The comments of the first load are still laid out, so commentsShown alone would be true at
  // once; the changed article shows that the reload has happened.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->totalView() != firstTotal && commentsShown(*page); }, 10));
  EXPECT_FALSE(firstTotal->superview()) << "the earlier article is gone";
  size_t articles = 0;
  for (const auto& v : page->scrollView()->subviews())
    if (v == page->totalView() || v == firstTotal) ++articles;
  EXPECT_EQ(articles, 1u);
  auto& content = *page->contentView();
  // The tutorial has two pictures and two videos, matching tags 100 and 101, 200 and 201. If
  // numbering carried on from the first load, 102 and 202 would exist.
  EXPECT_TRUE(content.viewWithTag(100));
  EXPECT_TRUE(content.viewWithTag(101));
  EXPECT_FALSE(content.viewWithTag(102));
  EXPECT_TRUE(content.viewWithTag(200));
  EXPECT_TRUE(content.viewWithTag(201));
  EXPECT_FALSE(content.viewWithTag(202));
}

}  // namespace
}  // namespace tuttest
