// Another user's page and her details as a person sees them at 375 × 667, filled from the
// loopback service.
#include "OtherUserFixture.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Device.h"
#include "people/VZNewOtherHeaderView.h"
#include "people/VZOtherUserInfoVC.h"
#include "support/ScreenCheck.h"

namespace peopletest {
namespace {

// Registers the lists before a test opens its page, because opening starts the requests. The
// profile is left to each test, as that is what the drawings differ in. The empty album list is
// what brings up the text "TA还没有任何收藏" on the second tab.
class OtherUserDrawn : public OtherUserTest {
 protected:
  void SetUp() override {
    OtherUserTest::SetUp();
    json posts = json::array();
    for (int i = 1; i <= 6; ++i) posts.push_back(post(i, i == 3 ? "slide" : "post"));
    service.onJson("mapi/get_post_list_by_user_id", answer(posts));
    service.onJson("mapi/show_collects", answer(json::array()));
  }
  // Lets the list lay out and the transitions end, then draws the window.
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // The condition never holds, so this runs the loop for the full 0.3 and lets late answers and
    // pictures come in. The test clock is moved separately after it, and the layout comes last so
    // that it sees both.
    lqtest::runUntil([] { return false; }, 0.3);
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    // The picture is for looking at and is compared with nothing; the result comes from the text
    // check alone.
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-people-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
};

TEST_F(OtherUserDrawn, ATechnicianWithAShopOnHerPostsTab) {
  service.onJson("mapi/home", answer(profile()));
  open();
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(drawn("technician", {"小鹿", "甲ID：lq1024", "12", "喜欢", "粉丝", "关注", "TA的店铺", "甲漆坊天河店",
                                   "地址：天河路1号", "TA的秀", "TA的相册"}));
}

TEST_F(OtherUserDrawn, AnOrdinaryUserOnHerAlbumsTab) {
  json p = profile(2048);
  // The approval in "extinfo" stays as profile() gives it; the type is what makes her an ordinary
  // user. Erasing the shop's id and name takes the shop block away.
  p["user_type"] = 0;
  p["user_nick"] = "路人甲";
  p.erase("user_store_id");
  p.erase("user_store_name");
  service.onJson("mapi/home", answer(p));
  open(2048);
  ASSERT_TRUE(loaded());
  switchTab(1);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->viewType() == 2; }));
  EXPECT_TRUE(drawn("ordinary-albums", {"路人甲", "TA的秀", "TA的相册", "TA还没有任何收藏"}));
}

TEST_F(OtherUserDrawn, TheOwnPageWithoutTheButtonsScrolledUnderTheWhiteBar) {
  // The session has the same id as the opened page, which makes it the user's own; it must be set
  // before open.
  logIn("1024");
  service.onJson("mapi/home", answer(profile()));
  open();
  ASSERT_TRUE(loaded());
  EXPECT_TRUE(drawn("own", {"小鹿", "TA的秀"}));
  // 120 is past the 70 at which the bar turns white.
  page->feedView()->collectionView()->setContentOffset({0, 120});
  EXPECT_TRUE(drawn("own-scrolled", {"小鹿"}));
}

TEST_F(OtherUserDrawn, TheDetailsPage) {
  service.onJson("mapi/home", answer(profile()));
  open();
  ASSERT_TRUE(loaded());
  // The page's own record is changed in place after the profile has come, since the profile
  // carries none of these fields. The tap then hands them to the details page.
  auto user = page->otherUserInforItem();
  user->sex = 0;
  user->province = "广东省";
  user->city = "广州市";
  user->district = "天河区";
  user->signature = "爱做指甲的小鹿，每周更新新款。";
  page->clickHeaderImageView();
  ASSERT_TRUE(std::dynamic_pointer_cast<VZOtherUserInfoVC>(nav->topViewController()));
  EXPECT_TRUE(
      drawn("details", {"TA的资料", "小鹿", "甲ID：lq1024", "Ta的身份", "已通过甲漆坊官方认证美甲师", "二维码名片",
                        "性别", "女", "所在地", "广东省 广州市 天河区", "个人简介", "爱做指甲的小鹿"}));
}

}  // namespace
}  // namespace peopletest
