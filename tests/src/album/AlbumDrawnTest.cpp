// The album screens as a person sees them at 375 × 667, filled from the loopback service.
#include "AlbumFixture.h"
#include "album/VZAlbumMoveVC.h"
#include "album/VZCollectAlbumVC.h"
#include "album/VZShowOrAlbumViewController.h"
#include "album/VZUserCollectVC.h"
#include "kit/graphics/Renderer.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ScreenCheck.h"

namespace albumtest {
namespace {

// Each test starts with four stored albums, the contents of album 7 and four posts waiting in the
// loopback service. The test then puts its page above a bare root controller and checks each state
// through drawn().
class AlbumDrawn : public AlbumScreenTest {
 protected:
  // The answers are registered before a test makes its page, so even the page's first request
  // finds them. A test needing another answer registers its own under the same name before pushing
  // the page.
  void SetUp() override {
    AlbumScreenTest::SetUp();
    // The cover counts 1, 3, 4 and 0 put different fronts side by side in one picture, including
    // an album whose front_image is empty.
    service.onJson("mapi/show_collects",
                   answer(json::array({album(4, "春日粉色系", 1), album(12, "法式合集", 3, "百搭的法式"),
                                       album(13, "婚礼备选", 4), album(14, "新相册", 0)})));
    json one = album(7, "春日粉色系", 1, "收集的粉色款");
    // Host 1024 differs from the signed-in user 501, so album 7 belongs to somebody else unless a
    // test replaces this answer.
    one["host_info"] = {{"user_id", 1024}, {"user_nick", "小鹿"}};
    service.onJson("mapi/get_one_collect", answer(one));
    service.onJson("mapi/get_collect_list", answer(json::array({entry(1), entry(2, "slide"), entry(3, "plot")})));
    json posts = json::array();
    // The post list holds bare posts, so the meta_info is taken out of each entry without its
    // create_time wrapper.
    for (int i = 1; i <= 4; ++i) posts.push_back(entry(i)["meta_info"]);
    service.onJson("mapi/get_post_list_by_user_id", answer(posts));
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected,
                                   const std::shared_ptr<kit::Window>& on = nullptr) {
    // The condition is never true, so the loop runs for the full 0.3 and pending work gets its
    // turn. The clock then moves on by 1, so that the picture shows a state at rest.
    lqtest::runUntil([] { return false; }, 0.3);
    lqtest::clock().advance(1);
    auto w = on ? on : window;
    w->layoutIfNeeded();
    // The picture is written before the texts are checked, so it is there to look at when the
    // check fails. A name used twice overwrites the earlier picture.
    kit::Renderer::writePNG(*w, 2, "/tmp/lacquer-album-" + name + ".png");
    return lqtest::showsReadably(*w, expected);
  }
  std::shared_ptr<VZUserInfoItem> owner(int64_t id) {
    auto u = kit::make<VZUserInfoItem>();
    u->user_id = id;
    return u;
  }
  std::shared_ptr<kit::ViewController> root;
};

TEST_F(AlbumDrawn, TheAddToAlbumPageWithTheFormInBothModes) {
  auto page = kit::make<VZAlbumMoveVC>();
  page->init();
  page->setDataArray({post(7, "post")});
  auto holder = kit::make<kit::NavigationController>();
  holder->initWithRootViewController(page);
  nav->presentViewController(holder, false, nullptr);
  // feedView() may still be null in the first turns, hence the check before its array. The 4 is
  // the number of albums in SetUp; without the wait an unfilled list could be drawn.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView() && page->feedView()->dataArray().size() == 4; }, 10));
  EXPECT_TRUE(drawn("move", {"添加到相册", "新建", "春日粉色系", "法式合集", "婚礼备选", "新相册"}));
  page->onRightBtnClick();
  EXPECT_TRUE(drawn("move-new-form", {"新建收藏", "请输入相册名", "取消", "保存"}));
  // The first form has to leave the window before the second is shown, or both would be in the
  // next picture.
  shownForm()->customTextFieldHide();
  settle();
  auto edit = kit::make<VZCustomAlbumeAlterView>();
  edit->initWithTitle("编辑相册", "保存", "删除相册", "法式合集", "百搭的法式", true);
  edit->customTextFieldShow();
  edit->firstTextField()->setText("法式合集");
  EXPECT_TRUE(drawn("move-edit-form", {"编辑相册", "法式合集", "删除相册", "保存"}));
}

TEST_F(AlbumDrawn, AnOwnAlbumInAndOutOfEditMode) {
  json own = album(7, "春日粉色系", 1, "收集的粉色款");
  // Host 501 is the signed-in user, which makes album 7 an own one for this test.
  own["host_info"] = {{"user_id", 501}};
  service.onJson("mapi/get_one_collect", answer(own));
  auto page = kit::make<VZUserCollectVC>();
  page->initWithShowBackButton(true);
  page->setCollectId(std::string("7"));
  page->setCollectTitle(std::string("春日粉色系"));
  page->setSingleCollect(record(7, "春日粉色系"));
  page->setUserItem(kit::make<VZUserInfoItem>());
  nav->pushViewController(page, false);
  // The album record and its three contents come from two separate answers, so both are awaited.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->collectItem() && page->feedView()->dataArray().size() == 3; }, 10));
  EXPECT_TRUE(drawn("own", {"春日粉色系", "编辑", "秀1"}));
  page->onRightBtnClick();
  // The tap comes after the switch to edit mode, and the page has to stay in place: the next
  // picture still expects its move and delete buttons.
  tapItem(page->feedView(), 0);
  EXPECT_TRUE(drawn("own-editing", {"取消", "移动", "删除", "秀1"}));
}

TEST_F(AlbumDrawn, AnotherUsersAlbumWithItsHeader) {
  auto page = kit::make<VZUserCollectVC>();
  page->initWithShowBackButton(true);
  page->setCollectId(std::string("7"));
  page->setCollectTitle(std::string("春日粉色系"));
  // Owner 1024 matches the host in the default answer. No album record is handed over here, so the
  // description drawn below has to come from mapi/get_one_collect.
  page->setUserItem(owner(1024));
  page->setIsFromOther(true);
  nav->pushViewController(page, false);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->collectItem() && page->feedView()->dataArray().size() == 3; }, 10));
  EXPECT_TRUE(drawn("other", {"春日粉色系", "收集的粉色款", "秀1"}));
}

TEST_F(AlbumDrawn, MyPostsAndMyCollections) {
  auto posts = kit::make<VZShowOrAlbumViewController>();
  posts->initWithShowBackButton(true);
  posts->setUserInfoItem(owner(501));
  posts->setType(0);
  nav->pushViewController(posts, false);
  ASSERT_TRUE(lqtest::runUntil([&] { return posts->feedView()->dataArray().size() == 4; }, 10));
  EXPECT_TRUE(drawn("my-posts", {"我的秀", "秀1", "秀4"}));

  auto collections = kit::make<VZShowOrAlbumViewController>();
  collections->initWithShowBackButton(true);
  collections->setUserInfoItem(owner(501));
  collections->setType(1);
  nav->pushViewController(collections, false);
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        // The album grid sits on a page of a swipe view and collectAlbum() can be null at first.
        // Layout is therefore forced in each turn, and each link of the chain is checked before
        // the next.
        window->layoutIfNeeded();
        return collections->collectAlbum() && collections->collectAlbum()->feedView() &&
               collections->collectAlbum()->feedView()->dataArray().size() == 4;
      },
      10));
  EXPECT_TRUE(drawn("my-collections", {"我的收藏", "帖子", "商品", "新建", "春日粉色系"}));
}

TEST_F(AlbumDrawn, TheAlbumGrid) {
  auto grid = kit::make<VZCollectAlbumVC>();
  grid->initWithShowBackButton(true);
  grid->setUserInfoItem(owner(501));
  nav->pushViewController(grid, false);
  ASSERT_TRUE(lqtest::runUntil([&] { return grid->feedView()->dataArray().size() == 4; }, 10));
  EXPECT_TRUE(drawn("grid", {"我的收藏", "春日粉色系", "法式合集", "婚礼备选", "新相册", "新建"}));
  // The answer changes only after the grid has been filled with four albums, so an empty array
  // proves that loadData() replaced the old list. The create button has to remain beside the empty
  // text.
  service.onJson("mapi/show_collects", answer(json::array()));
  grid->feedView()->loadData();
  ASSERT_TRUE(lqtest::runUntil([&] { return grid->feedView()->dataArray().empty(); }, 10));
  EXPECT_TRUE(drawn("grid-empty", {"还没有收藏哦,去新建收藏吧!~", "新建"}));
}

}  // namespace
}  // namespace albumtest
