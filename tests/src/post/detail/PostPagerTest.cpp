// The post pager: pages made around the current post, the header and title, likes after the
// answer, the loading panel, and the drawn pager.
#include <nlohmann/json.hpp>

#include "PostTestSupport.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "post/detail/VZContentViewController.h"
#include "post/detail/VZNewDetailVC.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "support/ScreenCheck.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZContentTabBar.h"
#include "ui/post/VZContentTagView.h"

namespace posttest {
namespace {

class PostPager : public PagerTest {
 protected:
  void settleAndDraw(const std::string& name) {
    // Answers arrive while the run loop turns, but timed steps follow the test clock, so each
    // round moves both. Six rounds make 0.3 of waiting and 3 on the clock. The condition is
    // constantly false, so runUntil uses its whole time.
    for (int i = 0; i < 6; ++i) {
      lqtest::runUntil([] { return false; }, 0.05);
      lqtest::clock().advance(0.5);
    }
    window->layoutIfNeeded();
    // If the picture cannot be written to the folder, drawing in memory is enough to pass. A
    // failure here leaves this helper, not the calling test.
    ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-post-" + name + ".png") ||
                kit::Renderer::render(*window, 2));
  }
};

TEST_F(PostPager, OpensAtKWithItsNeighboursAndTitlesByTheNickCutTo12) {
  json post = plotPost(11);
  // The nick has 14 characters, and the title is expected to keep the first 12. Each of them takes
  // three bytes in UTF-8, so the cut has to count characters.
  post["user_info"]["user_nick"] = "一二三四五六七八九十壹贰叁肆";
  serve(post, 2, 1);
  auto pager = open({{10, "plot"}, {11, "plot"}, {12, "plot"}, {13, "plot"}}, 1);
  ASSERT_TRUE(lqtest::runUntil([&] { return pager->title() == "一二三四五六七八九十壹贰"; }, 10));
  const auto& pages = pager->viewControllerArray();
  // The array has a slot for each entry, but a slot holds a page once that page is made. Opened at
  // 1, the pager has made pages 0, 1 and 2; nothing is asserted about slot 3.
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_TRUE(pages[0] && pages[1] && pages[2]);
  EXPECT_EQ(pager->lastIndex(), 1);
  EXPECT_EQ(pages[1]->currentIndex(), 1);
  bool askedForK = false;  // requests travel on several connections: their order is not fixed
  for (const auto& r : requestsTo("mapi/get_post_info")) askedForK |= r.field("post_id") == "11";
  EXPECT_TRUE(askedForK);
}

TEST_F(PostPager, LikeAndUnlikeChangeThePageOnlyAfterTheAnswer) {
  logIn("9");
  serve(plotPost(), 1, 0);
  service.onJson("mapi/like_action", answer(json::object()));
  service.onJson("mapi/unlike_action", answer(json::object()));
  auto pager = open({{7, "plot"}}, 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*pager); }, 10));
  auto page = pager->viewControllerArray()[0];
  EXPECT_TRUE(pager->tabBar()->likeBtn()->isEnabled()) << "another's post";
  // The hold is set before the click, otherwise the answer could arrive before the unchanged state
  // is checked.
  service.hold("mapi/like_action");
  pager->onContentLikeClick();
  // Once the request is known to be waiting at the server, an unchanged count of 3 means that the
  // page waits for the answer, not that nothing was sent.
  ASSERT_TRUE(service.waitForHeld("mapi/like_action", 1));
  EXPECT_FALSE(page->isLiked());
  EXPECT_EQ(page->likeNum(), 3);
  const auto like = requestsTo("mapi/like_action").at(0);
  EXPECT_EQ(like.field("post_id"), "7");
  EXPECT_EQ(like.field("user_id"), "9");
  service.releaseAll("mapi/like_action");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->isLiked(); }, 10));
  EXPECT_EQ(page->likeNum(), 4);
  // The first request belongs to opening the page, the second follows the like. Counting takes the
  // path with a leading slash, while registering an answer takes it without.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/common_like") >= 2; }, 10))
      << "the page reloads its likers";

  // The same click now sends the unlike, because the page is liked, and the count goes from 4 back
  // to 3.
  pager->onContentLikeClick();
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->isLiked(); }, 10));
  EXPECT_EQ(page->likeNum(), 3);
}

TEST_F(PostPager, TheHeartGrowsOverThePageAndFadesAway) {
  logIn("9");
  serve(plotPost(), 1, 0);
  service.onJson("mapi/like_action", answer(json::object()));
  auto pager = open({{7, "plot"}}, 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*pager); }, 10));
  // Recognises the heart as an image view of width 75 directly under the pager's view. Another
  // image of that width there would be taken for it.
  auto heart = [&]() -> std::shared_ptr<kit::View> {
    for (const auto& v : pager->view()->subviews())
      if (std::dynamic_pointer_cast<kit::ImageView>(v) && v->bounds().size.width == 75) return v;
    return nullptr;
  };
  pager->onContentLikeClick();
  auto shown = heart();
  // The run loop has not turned since the click, so the heart cannot depend on the answer.
  ASSERT_TRUE(shown) << "at once, before the answer";
  const auto size = pager->view()->bounds().size;
  // Centred in the height that is left after taking off 36 and 80: for a view 667 high the middle
  // is at (667 - 116) / 2 = 275.5.
  EXPECT_EQ(shown->center(), (kit::Point{size.width / 2, (size.height - 36 - 80) / 2}));
  EXPECT_EQ(shown->bounds().size.height, 75);
  for (int i = 0; i < 6; ++i) {
    lqtest::runUntil([] { return false; }, 0.05);
    lqtest::clock().advance(0.5);
  }
  EXPECT_FALSE(heart()) << "faded and removed";
}

TEST_F(PostPager, TheLikeGateSendsNothing) {
  serve(plotPost(), 0, 0);
  auto pager = open({{7, "plot"}}, 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*pager); }, 10));
  pager->onContentLikeClick();  // logged out
  // That nothing was sent can be judged only after giving a request time to arrive.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("/mapi/like_action"), 0u);
}

TEST_F(PostPager, ASlideEntryTakesTheLoadingPanelDown) {
  // No answers are registered here, since the slide entry is expected to load no likers and still
  // end its loading state.
  auto pager = open({{3, "slide"}}, 0);
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_FALSE(isLoadingViewExists(*pager));
  EXPECT_EQ(service.requestCount("/mapi/common_like"), 0u);
}

TEST_F(PostPager, DrawnPlotPostWithEverything) {
  serve(plotPost(), 4, 3);
  auto pager = open({{7, "plot"}}, 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*pager); }, 10));
  settleAndDraw("plot");
  EXPECT_FALSE(isLoadingViewExists(*pager));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"花花的美甲小屋", "爱美甲", "秋冬法式美甲分享"}));
  // Scrolled to the lower blocks.
  auto page = pager->viewControllerArray()[0];
  // Scrolls until the tag block starts 64 below the top of the scroll view, which brings the
  // blocks under it into the drawn window.
  page->rootScrollView()->setContentOffset({0, page->tagView()->frame().origin.y - 64});
  settleAndDraw("plot-lower");
  EXPECT_TRUE(lqtest::showsReadably(*window,
                                    {"标签", "法式", "店铺", "小美美甲", "68.00", "喜欢", "评论", "评论者0", "好看0"}));
}

TEST_F(PostPager, DrawnPostWithoutComments) {
  json post = plotPost();
  post["post_type"] = "post";
  // For this kind the content is a plain string and the picture sits beside it in image_info,
  // unlike the object with a slide list that plotPost() makes.
  post["post_content"] = "一张图的帖子";
  post["image_info"] = {{"imageid", "i"}, {"width", 600}, {"height", 400}};
  serve(post, 0, 0);
  auto pager = open({{7, "post"}}, 0);
  ASSERT_TRUE(lqtest::runUntil([&] { return loaded(*pager); }, 10));
  auto page = pager->viewControllerArray()[0];
  page->rootScrollView()->setContentOffset({0, page->tagView()->frame().origin.y - 64});
  settleAndDraw("no-comments");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"还没有人喜欢我哦,快来喜欢我吧!~", "还没有人评论哦,快来评论吧!~"}));
}

}  // namespace
}  // namespace posttest
