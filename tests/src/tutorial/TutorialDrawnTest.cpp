// The tutorial page and the tutorial list as a person sees them at 375 × 667, drawn from the
// loopback service.
#include <cmath>
#include "TutorialTestSupport.h"

#include "kit/controls/Button.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "support/ScreenCheck.h"
#include "tutorial/VZCourseController.h"
#include "tutorial/VZMoviePlayerViewController.h"
#include "ui/routes/VZTutorialRoutes.h"

namespace tuttest {
namespace {

using Drawn = TutorialPageTest;

TEST_F(Drawn, TheTutorialPageReadsFromTopToComments) {
  serve(tutorialJson(), likersJson(3), commentsJson(2, 0, false));
  auto page = openLoaded();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->recommendItem() != nullptr; }, 5));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"花花老师", "爱美甲", "渐变美甲教程", "来源:", "先涂一层底油"}));

  // Further down: the goods, the group, the recommendation, the likes row and the comments.
  auto& scroll = *page->scrollView();
  scroll.setContentOffset({0, page->contentView()->viewWithTag(200)->superview()->frame().maxY() - 64});
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"甲油胶", "￥12.00", "用到的工具", "海绵", "￥3.50"}));
  scroll.setContentOffset({0, page->recommendView()->frame().origin.y - 64});
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"精品推荐", "法式教程", "喜欢", "评论", "好看0"}));
}

TEST_F(Drawn, ThePageInLandscapeWhileItsVideoPlays) {
  serve(tutorialJson());
  auto page = openLoaded();
  auto play = std::dynamic_pointer_cast<kit::Button>(page->contentView()->viewWithTag(200));
  ASSERT_TRUE(play);
  page->videoButtonAction(*play);
  kit::Device::current().setOrientation(kit::DeviceOrientation::LandscapeLeft);
  page->orientationDidChange();
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window));
  EXPECT_EQ(page->player()->moviePlayer()->view()->transform(), kit::AffineTransform::rotation(M_PI / 2));
  kit::Device::current().setOrientation(kit::DeviceOrientation::Portrait);
}

TEST_F(Drawn, TheTutorialList) {
  json list = json::array();
  for (int i = 1; i <= 3; ++i)
    list.push_back({{"post_id", i},
                    {"post_type", i == 1 ? "video" : "slide"},
                    {"post_content", "渐变教程第" + std::to_string(i) + "课"},
                    {"like_num", i == 1 ? 123456 : 88},
                    {"comment_num", 5},
                    {"create_time", "2026-12-17 08:00:00"},
                    {"image_info", {{"imageid", "c"}, {"width", 640}, {"height", 300}}}});
  service.onJson("mapi/search", answer({{"pool", "post"}, {"sqs", list}}));
  auto courses = std::dynamic_pointer_cast<VZCourseController>(VZRoutes::courses());
  show(courses);
  ASSERT_TRUE(lqtest::runUntil([&] { return courses->dataArray().size() == 3; }, 5));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"搜索教程", "渐变教程第1课", "12.3万", "渐变教程第2课", "88"}));
}

}  // namespace
}  // namespace tuttest
