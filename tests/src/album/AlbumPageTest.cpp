// The album page: its title, header and edit button, the edit mode, removing and moving posts,
// reloads and taps.
#include "AlbumFixture.h"
#include "album/VZAlbumMoveVC.h"
#include "album/VZSingleAlbumItem.h"
#include "album/VZUserCollectVC.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationItem.h"
#include "lq/views/RefreshHeader.h"
#include "post/detail/VZContentViewController.h"
#include "service/records/VZUserInfoItem.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "tutorial/VZDetailImageTextViewController.h"

namespace albumtest {
namespace {

// Adds the owner's record to an album with one cover. Pages decide from this owner id whether the
// album is the user's own; 501 is the user in these tests.
json owned(int64_t id, const std::string& title, int64_t owner, const std::string& detail = "收集的粉色款") {
  json a = album(id, title, 1, detail);
  a["host_info"] = {{"user_id", owner}, {"user_nick", "主人"}};
  return a;
}

class AlbumPage : public AlbumScreenTest {
 protected:
  void SetUp() override {
    AlbumScreenTest::SetUp();
    service.onJson("mapi/get_one_collect", answer(owned(7, "春日粉色系", 501)));
    // One entry of each kind, with ids one above their positions: index 0 is post 1, index 3 is
    // topic 4, index 4 is video 5. The selection and tap tests count on this.
    service.onJson(
        "mapi/get_collect_list",
        answer(json::array({entry(1), entry(2, "slide"), entry(3, "plot"), entry(4, "topic"), entry(5, "video")})));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  // The three ways into the page differ in what is known beforehand: the album record, the owner,
  // or nothing but the id.
  enum class From { Grid, OtherTab, IdAlone };
  std::shared_ptr<VZUserCollectVC> open(From from, std::optional<std::string> title = std::nullopt,
                                        int64_t owner = 1024) {
    // Everything is set before the push, since loading starts once the page is shown. From the
    // grid the user record is left blank, and by id alone there is none, so the owner argument
    // matters only for OtherTab.
    page = kit::make<VZUserCollectVC>();
    page->initWithShowBackButton(true);
    page->setCollectId(std::string("7"));
    if (from == From::Grid) {
      page->setSingleCollect(record(7, title.value_or("春日粉色系")));
      page->setUserItem(kit::make<VZUserInfoItem>());
    }
    if (from == From::OtherTab) {
      auto user = kit::make<VZUserInfoItem>();
      user->user_id = owner;
      page->setUserItem(user);
      page->setIsFromOther(true);
    }
    if (title) page->setCollectTitle(title);
    nav->pushViewController(page, false);
    settle();
    return page;
  }
  // The posts and the album record come from two separate requests, which may be answered in
  // either order. Both must be in before the title, header or edit button can be judged.
  bool loaded(size_t count = 5) {
    return lqtest::runUntil(
        [&] {
          return page->feedView()->dataArray().size() == count && !page->feedView()->header()->isRefreshing() &&
                 page->collectItem();
        },
        10);
  }
  // A button can exist without being offered, so it must also sit in a window and not be hidden.
  bool editOffered() const { return page->rightBtn() && page->rightBtn()->window() && !page->rightBtn()->isHidden(); }
  // Taps in the order given, and that order is kept: it decides the order of the meta list and of
  // the posts handed to the chooser.
  void select(std::initializer_list<int64_t> indexes) {
    for (auto i : indexes) tapItem(page->feedView(), i);
  }

  std::shared_ptr<VZUserCollectVC> page;
};

TEST_F(AlbumPage, TheTitleIsCutToTwelveUntilTheRecordArrives) {
  // Holding the record's answer keeps the page on the title it was opened with, which the
  // service's title would otherwise replace.
  service.hold("mapi/get_one_collect");
  // The first title has exactly twelve characters and stays whole. The second has thirteen and
  // loses its last one, 一. Without a title the page falls back to 相册.
  const struct {
    std::optional<std::string> given;
    std::string shown;
  } rows[] = {{"十二个字的相册名字正好够", "十二个字的相册名字正好够"},
              {"十三个字的相册名字刚好多一", "十三个字的相册名字刚好多"},
              {std::nullopt, "相册"}};
  for (const auto& row : rows) {
    open(From::OtherTab, row.given);
    EXPECT_EQ(page->title(), row.shown);
    nav->popToRootViewControllerAnimated(false);
  }
  service.unhold("mapi/get_one_collect");
  // The three pages opened above left requests waiting. They are let go before a new page is
  // opened, whose record then arrives normally.
  service.releaseAll("mapi/get_one_collect");
  open(From::OtherTab, std::string("十三个字的相册名字刚好多一"));
  ASSERT_TRUE(loaded());
  EXPECT_EQ(page->title(), "春日粉色系") << "the record's full title";
}

// The header shows on albums that are not the user's; editing is offered on her own albums only.
TEST_F(AlbumPage, HeaderAndEditButtonFollowTheOwner) {
  // tabOwner is the id the opener passes and recordOwner the one the service answers with. In the
  // third row both are the user's own, yet the page came from another tab, so neither header nor
  // edit button appears.
  const struct {
    const char* name;
    From from;
    int64_t tabOwner;
    int64_t recordOwner;
    bool header, edit;
  } rows[] = {
      {"grid", From::Grid, 0, 501, false, true},
      {"other user's tab", From::OtherTab, 1024, 1024, true, false},
      {"own id on another tab", From::OtherTab, 501, 501, false, false},
      {"id alone, own", From::IdAlone, 0, 501, false, true},
      {"id alone, another's", From::IdAlone, 0, 1024, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The answer is replaced for each row before its page opens, so that the record's owner
    // matches the case.
    service.onJson("mapi/get_one_collect", answer(owned(7, "春日粉色系", row.recordOwner)));
    open(row.from, std::nullopt, row.tabOwner);
    ASSERT_TRUE(loaded());
    settle(0.1);
    EXPECT_EQ(page->headerView() != nullptr, row.header);
    if (row.header) {
      EXPECT_EQ(page->headerView()->collectDes()->text(), "收集的粉色款");
    }
    EXPECT_EQ(editOffered(), row.edit);
    nav->popToRootViewControllerAnimated(false);
    settle(0.1);
  }
}

TEST_F(AlbumPage, AnEmptyAlbumDisablesEditingUntilPostsAreAddedElsewhere) {
  service.onJson("mapi/get_collect_list", answer(json::array()));
  open(From::Grid);
  // Zero posts would match before anything is loaded; the wait is meaningful because it also asks
  // for the finished refresh and the album record.
  ASSERT_TRUE(loaded(0));
  EXPECT_FALSE(page->rightBtn()->isEnabled());
  // The new answer must be in place before the notification, which makes the page ask again.
  service.onJson("mapi/get_collect_list", answer(json::array({entry(1)})));
  kit::NotificationCenter::defaultCenter().post("AddToCollectSuccessNoticationName");
  ASSERT_TRUE(loaded(1));
  EXPECT_TRUE(page->rightBtn()->isEnabled());
}

// Follows the edit mode from entry to exit. The title, back button and edit button that disappear
// on entry are each checked again after leaving.
TEST_F(AlbumPage, EditModeTakesTheBarAndGivesItBack) {
  open(From::Grid);
  ASSERT_TRUE(loaded());
  page->onRightBtnClick();
  settle(0.5);
  EXPECT_TRUE(page->isInEditing());
  EXPECT_EQ(page->title(), "");
  EXPECT_FALSE(page->navigationItem()->leftBarButtonItem());
  EXPECT_TRUE(page->rightBtn()->isHidden());
  ASSERT_TRUE(page->topView() && page->topView()->window());
  EXPECT_EQ(page->topView()->frame().x(), 0);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"取消", "移动", "删除"}));
  EXPECT_TRUE(page->feedView()->isEditing());

  // A refresh while editing keeps the list selectable and the title empty.
  page->onFeedViewLoadData();
  // The first request came from opening the page, so the refresh is the second.
  ASSERT_TRUE(waitFor("mapi/get_collect_list", 2));
  settle(0.2);
  EXPECT_TRUE(page->feedView()->isEditing());
  EXPECT_EQ(page->title(), "");

  // Something has to be selected here, or the empty selection after leaving would prove nothing.
  select({0});
  page->onLeftBtnClick();
  EXPECT_FALSE(page->isInEditing());
  EXPECT_FALSE(page->topView());
  EXPECT_TRUE(page->feedView()->selectedArray().empty());
  EXPECT_TRUE(page->navigationItem()->leftBarButtonItem());
  EXPECT_EQ(page->title(), "春日粉色系");
  EXPECT_FALSE(page->rightBtn()->isHidden());
}

TEST_F(AlbumPage, RemovingAsksThenSendsTheSelectionInItsOrder) {
  open(From::Grid);
  ASSERT_TRUE(loaded());
  page->onRightBtnClick();
  // With nothing selected, each button shows its own tip and stops there, without an alert or a
  // chooser.
  page->onBottomBtnClick();
  EXPECT_EQ(tipText(), "您还什么都没选择呢!~");
  page->onMiddleBtnClick();
  EXPECT_EQ(tipText(), "请选择您要移动的图片");
  EXPECT_FALSE(nav->presentedViewController());

  // Positions 3, 0, 1, 2, 4 are ids 4, 1, 2, 3, 5. The request lists topic_4, post_1, slide_2,
  // plot_3 in tapping order, and the video in last place is left out.
  select({3, 0, 1, 2, 4});
  page->onBottomBtnClick();
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "图片删除");
  EXPECT_EQ(alert->message(), "您确定要将这5图片从春日粉色系相册删除吗?");
  ASSERT_TRUE(choose("取消"));
  settle(0.2);
  EXPECT_EQ(service.requestCount("mapi/delete_meta_collect"), 0u);

  // The first confirmed removal is refused and the second succeeds, so one test covers both
  // outcomes.
  service.onSequence("mapi/delete_meta_collect", {{200, refusal()}, {200, answer({})}});
  page->onBottomBtnClick();
  ASSERT_TRUE(choose("确定"));
  ASSERT_TRUE(waitFor("mapi/delete_meta_collect", 1));
  auto r = requestsTo("mapi/delete_meta_collect")[0];
  EXPECT_EQ(r.field("collect_id"), "7") << "a one-digit album is named";
  EXPECT_EQ(r.field("meta_list"), "topic_4,post_1,slide_2,plot_3");
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "删除失败" || !tipText().empty(); }, 10));
  settle(0.2);
  EXPECT_TRUE(page->isInEditing()) << "a failure keeps the edit mode";
  // The selection survives the failure, which lets the retry below go ahead without new taps.
  EXPECT_EQ(page->feedView()->selectedArray().size(), 5u);

  lqtest::NotificationCounter deleted("PostDeleteSuccessNotificationName");
  // Taken before the retry, so that the reload is measured against the requests already made.
  const size_t lists = service.requestCount("mapi/get_collect_list");
  page->onBottomBtnClick();
  ASSERT_TRUE(choose("确定"));
  ASSERT_TRUE(lqtest::runUntil([&] { return deleted.count == 1; }, 10));
  EXPECT_FALSE(page->isInEditing());
  EXPECT_TRUE(waitFor("mapi/get_collect_list", lists + 1)) << "the list reloads";
}

TEST_F(AlbumPage, MovingOpensTheChooserWithTheSourceAlbum) {
  // Opened without an album record, so the source album handed to the chooser has to be built from
  // the page's own id.
  open(From::IdAlone);
  ASSERT_TRUE(loaded());
  settle(0.2);
  page->onRightBtnClick();
  // Position 2 is tapped first, so post 3 comes first in the chooser's posts.
  select({2, 0});
  page->onMiddleBtnClick();
  auto holder = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(holder);
  auto chooser = std::dynamic_pointer_cast<VZAlbumMoveVC>(holder->topViewController());
  ASSERT_TRUE(chooser);
  EXPECT_TRUE(chooser->isToCollect());
  ASSERT_TRUE(chooser->sourceCollect());
  EXPECT_EQ(chooser->sourceCollect()->collectId, 7) << "opened by id alone, the source is the page's id";
  ASSERT_EQ(chooser->dataArray().size(), 2u);
  EXPECT_EQ(chooser->dataArray()[0]->post_id, 3);
  // Closing the chooser leaves the page editing, with its edit bar.
  settle();
  chooser->goBack();
  settle();
  ASSERT_FALSE(nav->presentedViewController());
  EXPECT_TRUE(page->isInEditing());
  ASSERT_TRUE(page->topView());
  EXPECT_FALSE(page->topView()->isHidden());
  EXPECT_TRUE(page->topView()->window());
  // Closing the chooser did not end editing; only the success callback does. It is called directly
  // here, in place of a real transfer.
  chooser->delegate()->moveCollectSuccess();
  EXPECT_FALSE(page->isInEditing());
}

TEST_F(AlbumPage, TapsOpenTheTutorialOrThePagerAtItsPlace) {
  open(From::Grid);
  ASSERT_TRUE(loaded());
  // Position 1 is slide 2. Slides open the tutorial page, with the post id passed as text.
  tapItem(page->feedView(), 1);
  auto tutorial = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
  ASSERT_TRUE(tutorial);
  EXPECT_EQ(tutorial->jumpId(), "2");
  EXPECT_FALSE(tutorial->isShowTabbar());
  nav->popToViewController(page, false);

  tapItem(page->feedView(), 3);
  auto pager = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
  ASSERT_TRUE(pager);
  // The pager takes over only post, plot and topic, so positions shift: the topic is at 3 in the
  // album, but with the slide left out it is at 2 in the pager.
  ASSERT_EQ(pager->dataArray().size(), 3u) << "post, plot and topic";
  EXPECT_EQ(pager->currentIndex(), 2u);
  nav->popToViewController(page, false);

  tapItem(page->feedView(), 4);  // a video has no place in the pager
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(AlbumPage, AFailedNextPageKeepsThePostsAndAsksAgain) {
  open(From::Grid);
  ASSERT_TRUE(loaded());
  // Set after the first load, so these answers go to the next page: refused at first, then one
  // more post.
  service.onSequence("mapi/get_collect_list", {{200, refusal()}, {200, answer(json::array({entry(9)}))}});
  page->onFeedViewLoadMoreData();
  ASSERT_TRUE(waitFor("mapi/get_collect_list", 2));
  settle(0.2);
  EXPECT_EQ(page->feedView()->dataArray().size(), 5u);
  page->onFeedViewLoadMoreData();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->feedView()->dataArray().size() == 6; }, 10));
  auto asked = requestsTo("mapi/get_collect_list");
  // Entry 0 is the request from opening. Both later ones ask for page 1, because a failed page
  // does not move the index on; otherwise the retry would skip posts.
  EXPECT_EQ(asked[1].field("page_index"), "1");
  EXPECT_EQ(asked[2].field("page_index"), "1");
}

}  // namespace
}  // namespace albumtest
