// The album grid and my posts / my collections.
#include "AlbumFixture.h"
#include "album/VZCollectAlbumVC.h"
#include "album/VZShowOrAlbumViewController.h"
#include "album/VZUserCollectVC.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/core/Notification.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "post/detail/VZContentViewController.h"
#include "service/records/VZUserInfoItem.h"
#include "tryon/camera/PWTakePictureViewController.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/photo/VZSelectImageTypeView.h"

namespace albumtest {
namespace {

// The id equals the default of logIn(), so pages given this record show the signed-in user's own
// things.
std::shared_ptr<VZUserInfoItem> me() {
  auto u = kit::make<VZUserInfoItem>();
  u->user_id = 501;
  return u;
}

// The grid is the root of the navigation here, so popping to the root returns to it. The tests
// rely on the order of its two albums: the first has a description, the second has none.
class AlbumGrid : public AlbumScreenTest {
 protected:
  void SetUp() override {
    AlbumScreenTest::SetUp();
    service.onJson("mapi/show_collects", answer(json::array({album(4, "春日", 2, "粉色款"), album(12, "无描述", 0)})));
    grid = kit::make<VZCollectAlbumVC>();
    grid->initWithShowBackButton(true);
    grid->setUserInfoItem(me());
    show(grid);
    settle();
  }
  // The count alone is not enough: a reload of the same list keeps it unchanged, so the header
  // must also have stopped refreshing. False means that this did not happen within the limit of
  // 10.
  bool listed(size_t count) {
    return lqtest::runUntil(
        [&] { return grid->feedView()->dataArray().size() == count && !grid->feedView()->header()->isRefreshing(); },
        10);
  }
  std::shared_ptr<VZSingleCollectItem> albumAt(size_t i) {
    // at() throws beyond the end, so tests wait with listed() before they ask for an album. An
    // item of another type gives null.
    return std::dynamic_pointer_cast<VZSingleCollectItem>(grid->feedView()->dataArray().at(i));
  }
  std::shared_ptr<VZCollectAlbumVC> grid;
};

TEST_F(AlbumGrid, ListsTheUsersAlbumsWholeAndOpensOne) {
  ASSERT_TRUE(listed(2));
  EXPECT_EQ(requestsTo("mapi/show_collects").at(0).field("host_id"), "501");
  // The albums arrive in one answer, so there is no further page to pull and the footer stays
  // hidden.
  EXPECT_TRUE(grid->feedView()->footer()->isHidden());
  // The button is 49 high at the bottom edge, and its sides lie one point outside the view: at a
  // width of 375 it runs from −1 to 376.
  EXPECT_EQ(grid->createButton()->frame(),
            (kit::Rect{-1, grid->view()->bounds().size.height - 49, grid->view()->bounds().size.width + 2, 49}));
  tapItem(grid->feedView(), 0);
  auto page = std::dynamic_pointer_cast<VZUserCollectVC>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->collectId(), "4");
  EXPECT_EQ(page->collectTitle(), "春日");
  // The page gets the very record from the list, not one with equal values; the pointers are
  // compared.
  EXPECT_EQ(page->singleCollect(), albumAt(0));
  EXPECT_FALSE(page->isFromOther());
  nav->popToRootViewControllerAnimated(false);
  // The total of 2 is the load on opening plus the one that this notification causes.
  kit::NotificationCenter::defaultCenter().post("AddToCollectSuccessNoticationName");
  EXPECT_TRUE(waitFor("mapi/show_collects", 2)) << "an addition anywhere reloads the grid";
}

TEST_F(AlbumGrid, CreatesSendingTheDescriptionOnlyWhenTyped) {
  ASSERT_TRUE(listed(2));
  service.onJson("mapi/create_collect", answer({{"id", 40}}));
  // tip is the text expected after pressing save. sent says whether a request goes out at all, and
  // withDetail whether it carries a "detail" field.
  const struct {
    std::string name, detail, tip;
    bool sent, withDetail;
  } rows[] = {{"", "x", "相册名称太短", false, false},
              {"春日", "", "已有同名的相册", false, false},
              {"秋", "", "相册创建成功", true, false},
              {"冬", "y", "相册创建成功", true, true}};
  // waitFor() takes the total number of requests so far, not those of one row, so the counter runs
  // on: the two creations wait for 1 and 2.
  size_t sent = 0;
  for (const auto& row : rows) {
    grid->onRightBtnClick();
    auto form = shownForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(grid->isCreateAlbum());
    form->firstTextField()->setText(row.name);
    form->secondTextView()->setText(row.detail);
    form->okAction();
    if (row.sent) {
      ASSERT_TRUE(waitFor("mapi/create_collect", ++sent));
      auto r = requestsTo("mapi/create_collect").back();
      EXPECT_EQ(r.hasField("detail"), row.withDetail) << row.name;
      // A success tip follows the service's answer and has to be awaited, while a refusal on the
      // device is there as soon as okAction() returns.
      ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == row.tip; }, 10));
    } else {
      EXPECT_EQ(tipText(), row.tip);
    }
    // The tip and the form must be gone before the next row. The last two rows expect the same
    // tip, so a leftover one would satisfy the second of them too early.
    settle(3);
  }
  EXPECT_EQ(service.requestCount("mapi/create_collect"), 2u);
  // One load on opening and one after each of the two creations make 3.
  EXPECT_TRUE(waitFor("mapi/show_collects", 3)) << "each creation reloads";
}

// Editing an album: the form starts with its name and description; an album without one offers an
// empty box whose hint is never saved; "删除相册" asks first and deletes only on "确定".
TEST_F(AlbumGrid, RenamesAndDeletesThroughTheNameBar) {
  ASSERT_TRUE(listed(2));
  service.onJson("mapi/update_collect", answer({}));
  grid->onFeedViewAlbumBottomClick(albumAt(0));
  auto form = shownForm();
  ASSERT_TRUE(form && form->secondTextViewForEditAlbum());
  EXPECT_EQ(form->titleLabel()->text(), "编辑相册");
  EXPECT_EQ(form->firstTextField()->text(), "春日");
  EXPECT_EQ(form->secondTextViewForEditAlbum()->text(), "粉色款");
  // Clearing a text that was there is a change to be saved, unlike a creation without a
  // description, where the field is left out.
  form->secondTextViewForEditAlbum()->setText("");
  form->okAction();
  ASSERT_TRUE(waitFor("mapi/update_collect", 1));
  auto r = requestsTo("mapi/update_collect")[0];
  EXPECT_EQ(r.field("collect_id"), "4");
  EXPECT_EQ(r.field("title"), "春日");
  // Presence is checked apart from the value, so a missing field cannot pass for one sent empty.
  EXPECT_TRUE(r.hasField("detail"));
  EXPECT_EQ(r.field("detail"), "") << "a cleared description is sent empty";
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "修改成功"; }, 10));
  settle(3);

  grid->onFeedViewAlbumBottomClick(albumAt(1));
  form = shownForm();
  // Without a stored description, even the edit form uses the box with a placeholder, so the hint
  // is kept apart from the text that is saved.
  ASSERT_TRUE(form && form->secondTextView());
  EXPECT_TRUE(form->secondTextView()->isPlaceholderShowing());
  EXPECT_EQ(form->secondTextView()->placeholder(), "请输入相册描述");
  form->okAction();
  ASSERT_TRUE(waitFor("mapi/update_collect", 2));
  EXPECT_EQ(requestsTo("mapi/update_collect")[1].field("detail"), "") << "the hint is never the description";
  settle(3);

  service.onJson("mapi/delete_collect", answer({}));
  grid->onFeedViewAlbumBottomClick(albumAt(1));
  // In edit mode the second button reads "删除相册", so this press asks for the deletion and brings up
  // the alert.
  shownForm()->cancleAction();
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "删除相册");
  EXPECT_EQ(alert->message(), "您确定要删除 无描述 相册吗?");
  ASSERT_TRUE(choose("取消"));
  // Some time passes before the count is read, so a request sent late after "取消" would still be
  // noticed.
  settle(0.2);
  EXPECT_EQ(service.requestCount("mapi/delete_collect"), 0u);
  // The press on the second button closed the form, so it is opened again for the path that does
  // delete.
  grid->onFeedViewAlbumBottomClick(albumAt(1));
  shownForm()->cancleAction();
  ASSERT_TRUE(choose("确定"));
  ASSERT_TRUE(waitFor("mapi/delete_collect", 1));
  EXPECT_EQ(requestsTo("mapi/delete_collect")[0].field("collect_id"), "12");
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "删除成功"; }, 10));
}

TEST_F(AlbumGrid, OfflineTapsShowTheTipAndNoForm) {
  ASSERT_TRUE(listed(2));
  // The network goes away only after the list has loaded, because the second tap needs an album to
  // work on. The next test's SetUp brings it back.
  offline();
  grid->onRightBtnClick();
  EXPECT_FALSE(shownForm());
  EXPECT_FALSE(tipText().empty());
  // The first tip gets time to go before the second tap.
  settle(3);
  grid->onFeedViewAlbumBottomClick(albumAt(0));
  EXPECT_FALSE(shownForm());
}

// Holds fifteen posts, exactly one page of the list, and a plain root over which open() pushes the
// page. Post 1 is a "slide", post 3 a "topic" and the rest are "post".
class MyPosts : public AlbumScreenTest {
 protected:
  void SetUp() override {
    AlbumScreenTest::SetUp();
    json posts = json::array();
    for (int i = 1; i <= 15; ++i) posts.push_back(entry(i, i == 1 ? "slide" : i == 3 ? "topic" : "post")["meta_info"]);
    service.onJson("mapi/get_post_list_by_user_id", answer(posts));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  // User and type are set before the push, since the page takes its layout and its first request
  // from them: 0 gives the posts, 1 the collections with their tabs.
  std::shared_ptr<VZShowOrAlbumViewController> open(int64_t type) {
    page = kit::make<VZShowOrAlbumViewController>();
    page->initWithShowBackButton(true);
    page->setUserInfoItem(me());
    page->setType(type);
    nav->pushViewController(page, false);
    settle();
    return page;
  }
  std::shared_ptr<VZShowOrAlbumViewController> page;
};

TEST_F(MyPosts, PagesByFifteenAndReloadsOnLoginPublishingAndDeleting) {
  open(0);
  EXPECT_EQ(page->title(), "我的秀");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 15; }, 10));
  auto first = requestsTo("mapi/get_post_list_by_user_id").at(0);
  EXPECT_EQ(first.field("page_size"), "15");
  EXPECT_EQ(first.field("page_index"), "0");
  // A full page of 15 suggests that more may follow, so the footer stays in view, unlike in the
  // album grid.
  EXPECT_FALSE(page->feedView()->footer()->isHidden());
  page->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_post_list_by_user_id", 2));
  // page_index counts pages from 0, not posts, so the second request asks for 1 and not 15.
  EXPECT_EQ(requestsTo("mapi/get_post_list_by_user_id")[1].field("page_index"), "1");
  // The opening load and the one for more make 2, so the three notifications are expected to bring
  // the total to 3, 4 and 5.
  size_t asked = 2;
  for (const char* name :
       {"UserLoginSuccessNotificationName", "PostSuccessNotificationName", "PostDeleteSuccessNotificationName"}) {
    // The load before gets time to finish, so that each notification meets a page at rest.
    settle(0.2);
    kit::NotificationCenter::defaultCenter().post(name);
    ASSERT_TRUE(waitFor("mapi/get_post_list_by_user_id", ++asked)) << name;
    // Page 1 was the last one asked for, so a 0 here shows that the list starts over instead of
    // going on.
    EXPECT_EQ(requestsTo("mapi/get_post_list_by_user_id").back().field("page_index"), "0") << name;
  }
}

TEST_F(MyPosts, TapsOpenTheTutorialWithTheTabBarOrThePagerAmongPostsAndTopics) {
  // A list with one post of each kind replaces the fifteen, which keeps the positions checked
  // below easy to follow.
  json posts =
      json::array({entry(1, "slide")["meta_info"], entry(2, "post")["meta_info"], entry(3, "topic")["meta_info"]});
  service.onJson("mapi/get_post_list_by_user_id", answer(posts));
  open(0);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 3; }, 10));
  tapItem(page->feedView(), 0);
  auto tutorial = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
  ASSERT_TRUE(tutorial);
  EXPECT_TRUE(tutorial->isShowTabbar());
  // The tutorial is popped first, so that the second tap comes from the page on top of the stack.
  nav->popToViewController(page, false);
  tapItem(page->feedView(), 2);
  auto pager = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
  ASSERT_TRUE(pager);
  // The pager leaves the slide out, so positions shift: the list holds 1, 2, 3 and the pager 2, 3.
  // Item 2 of the list, the topic, is therefore at index 1 there.
  ASSERT_EQ(pager->dataArray().size(), 2u);
  EXPECT_EQ(pager->dataArray()[0]->post_id, 2);
  EXPECT_EQ(pager->currentIndex(), 1u);
}

TEST_F(MyPosts, TheEmptyViewFollowsTheListAndTheWindowCanBePictured) {
  open(0);
  // The method is called by hand with its own lists, so the label follows the argument, whatever
  // the feed has loaded by then.
  page->checkNoData({});
  ASSERT_TRUE(page->emptyLabel());
  EXPECT_EQ(page->emptyLabel()->text(), "您还没有帖子呢!~");
  EXPECT_FALSE(page->emptyLabel()->isHidden());
  page->checkNoData({post(1, "post")});
  EXPECT_TRUE(page->emptyLabel()->isHidden());
  auto picture = page->bgimage();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size().width, 375);
}

TEST_F(MyPosts, TheCameraEntry) {
  open(0);
  // Having a window proves that the button is really placed on the screen and not merely made.
  ASSERT_TRUE(page->rightBtn() && page->rightBtn()->window());
  page->onRightBtnClick();
  ASSERT_TRUE(page->selectImageTypeView());

  page->clickAlbum();
  // After 0.3 the library must still be absent; a further 0.25, 0.55 in all, takes the clock past
  // the delay.
  settle(0.3);
  EXPECT_FALSE(nav->presentedViewController()) << "the library waits for the animation and 0.2 s";
  lqtest::clock().advance(0.25);
  lqtest::runUntil([&] { return nav->presentedViewController() != nullptr; }, 2);
  ASSERT_TRUE(nav->presentedViewController());
  settle();
  // The library has to be gone before the camera part, which looks for its own page in the same
  // presentedViewController().
  nav->dismissViewControllerAnimated(false, nullptr);
  settle();
  ASSERT_FALSE(nav->presentedViewController());

  ASSERT_TRUE(PWTakePictureViewController::hasCamera());
  // With the permission still undecided, the page shows the alert and opens the camera in the same
  // call, so both are looked for without waiting.
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::NotDetermined);
  page->clickCamera();
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "授权请求");
  EXPECT_EQ(alert->message(), "访问相册需要授权。请在系统-设置-相机中打开甲漆坊");
  auto holder = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(holder) << "the camera opens at the same time";
  EXPECT_TRUE(std::dynamic_pointer_cast<PWTakePictureViewController>(holder->topViewController()));
  // The alert is answered before the camera is dismissed, so neither is left for the last part.
  ASSERT_TRUE(choose("确定"));
  settle();
  nav->dismissViewControllerAnimated(false, nullptr);
  settle();
  ASSERT_FALSE(nav->presentedViewController());

  // Without a device the tip replaces the camera: no page is presented, and the text is there at
  // once.
  kit::CaptureDevice::setDevicesForTests({});
  page->clickCamera();
  EXPECT_EQ(tipText(), "设备没有摄像头");
  EXPECT_FALSE(nav->presentedViewController());
}

// Checks both directions: choosing a tab moves the swipe view, and a finished swipe moves the tab.
TEST_F(MyPosts, TheCollectionsLayoutKeepsItsTabsAndPagesInStep) {
  service.onJson("mapi/show_collects", answer(json::array({album(4, "春日")})));
  open(1);
  EXPECT_EQ(page->title(), "我的收藏");
  ASSERT_TRUE(page->headerView() && page->swipeView());
  // Laying out the swipe view gives it the chance to make its first page, which holds the album
  // grid.
  page->swipeView()->layoutIfNeeded();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->collectAlbum() != nullptr; }, 5));
  EXPECT_EQ(page->collectAlbum()->parentVC(), page);
  EXPECT_TRUE(waitFor("mapi/show_collects", 1)) << "the grid on page 0 loads itself";
  page->didSelectedItemIndex(1);
  settle(0.2);
  // A second layout follows the move to page 1, where webVC() is then expected to exist.
  page->swipeView()->layoutIfNeeded();
  EXPECT_EQ(page->swipeView()->currentPage(), 1);
  EXPECT_TRUE(page->webVC());
  page->swipeView()->scrollToPage(0, 0);
  // Scrolling from code stands in for a finger, so the end of the movement is reported by hand.
  // The page then takes the index from the swipe view and passes it to the header, bringing both
  // back to 0.
  page->swipeViewDidEndDecelerating(*page->swipeView());
  EXPECT_EQ(page->pageIndex(), 0);
  EXPECT_EQ(page->headerView()->selectIndex(), 0);
}

}  // namespace
}  // namespace albumtest
