/*
 * Runs the picture tab inside the fixture's navigation stack against canned service answers.
 * Opening the tab starts its first requests, the tests wait on the run loop until an answer has
 * reached a list, and then they check the fields sent, the rows held and the screen on top.
 * Animations follow a test clock, so a transition ends when a test moves that clock on. Answers
 * are looked up by path and can be replaced during a test, which is how a failed or empty page
 * follows a good one.
 */
#include <nlohmann/json.hpp>

#include "FeedScreenFixture.h"
#include "feed/VZPrettyPictureCollectionView.h"
#include "feed/VZPrettyPicturesVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/views/Input.h"
#include "lq/views/RefreshFooter.h"
#include "post/detail/VZContentViewController.h"
#include "search/VZPrettySearchVC.h"
#include "search/results/VZSearchPostResultController.h"
#include "service/records/VZPostDetailItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/ScreenCheck.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/search/VZBaseSearchHeaderView.h"
#include "ui/search/VZPopFilterView.h"

namespace feedtest {
namespace {

class PicturesTab : public ScreenTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, then the default answers are registered, so they are in place
    // before a test opens the tab and its loading starts. A test that needs a different answer
    // registers the same path again.
    ScreenTest::SetUp();
    service.onJson("mapi/check_tag_update", answer({{"version", 12}, {"facets", json::array()}, {"tags", {"a"}}}));
    // The second number is the row count that the tests wait for: 12 in the hot list, 4 in the
    // popular one.
    service.onJson("mapi/get_hot_post_list", page(1, 12));
    service.onJson("mapi/get_hot_shows", page(100, 5));
    service.onJson("mapi/lotto", page(200, 4));
  }
  std::shared_ptr<VZPrettyPicturesVC> open() {
    auto tab = kit::make<VZPrettyPicturesVC>();
    tab->initWithShowBackButton(false);
    show(tab);
    return tab;
  }
  static std::string catalogue() {
    // A missing file reads as an empty string, on which json::parse throws, so callers first wait
    // until the catalogue has been stored.
    return kit::fs::readFile(kit::fs::join(kit::Sandbox::documents(), "JsonFile.json")).value_or("");
  }
};

// Plays two launches against one stored catalogue. The first has no version yet and sends -1; the
// second sends the 12 that the first one stored.
TEST_F(PicturesTab, TheCatalogueIsAskedForFromMinusOneAndNotRewrittenOnAnEqualVersion) {
  auto tab = open();
  ASSERT_TRUE(waitFor("mapi/check_tag_update", 1));
  auto first = requestsTo("mapi/check_tag_update")[0];
  EXPECT_EQ(first.field("version"), "-1");
  EXPECT_EQ(first.field("need_old"), "0");
  // The wait is on the stored version, and the file is read right after it without a further wait.
  // That works because the file is already complete once the version can be seen; in the other
  // order this read could fail.
  ASSERT_TRUE(lqtest::runUntil([] { return GlobalDataModel::sharedInstance()->tag_version() == "12"; }));
  EXPECT_EQ(json::parse(catalogue())["content"]["tags"], json({"a"})) << "the catalogue is written before its version";

  // The next launch asks with 12; an answer of the same version leaves the file as it was.
  service.onJson("mapi/check_tag_update", answer({{"version", 12}, {"facets", json::array()}, {"tags", {"b"}}}));
  // This second tab is never put on the stack: asking for its view is enough to make it send the
  // version request.
  auto again = kit::make<VZPrettyPicturesVC>();
  again->initWithShowBackButton(false);
  again->view();
  ASSERT_TRUE(waitFor("mapi/check_tag_update", 2));
  EXPECT_EQ(requestsTo("mapi/check_tag_update")[1].field("version"), "12");
  // The condition never holds, so this simply lets the loop run for 0.3 and gives an unwanted
  // rewrite time to happen. The result says nothing and is ignored.
  lqtest::runUntil([] { return false; }, 0.3);
  // The second answer carried tag "b" under the same version 12, so finding "a" here shows that
  // the file was not written again.
  EXPECT_EQ(json::parse(catalogue())["content"]["tags"], json({"a"}));
}

TEST_F(PicturesTab, PagesAreMadeWhenFirstShownAndTheHeaderFollowsFinishedSwipes) {
  auto tab = open();
  ASSERT_TRUE(tab->hotCollectionView());
  EXPECT_FALSE(tab->newestCollectionView());
  EXPECT_FALSE(tab->fashionCollectionView());
  // The list view exists as soon as the tab is shown, but its rows come with the answer, hence the
  // wait before the request fields are read.
  ASSERT_TRUE(lqtest::runUntil([&] { return tab->hotCollectionView()->dataArray().size() == 12; }));
  EXPECT_EQ(requestsTo("mapi/get_hot_post_list")[0].field("page_index"), "0");
  EXPECT_EQ(requestsTo("mapi/get_hot_post_list")[0].field("page_size"), "12");

  tab->didSelectedItemIndex(2);  // "流行" tapped: a jump without animation
  EXPECT_EQ(tab->swipeView()->currentPage(), 2);
  ASSERT_TRUE(tab->fashionCollectionView());
  EXPECT_FALSE(tab->newestCollectionView()) << "a jump does not make the page in between";

  // The finger moves right from x 250 to x 900, which pulls in the page on the left: from page 2
  // back to page 1.
  tab->swipeView()->scrollView()->dragForTests({250, 0}, {900, 0});
  // The swipe settles under the test clock. Without this step the page index and the header would
  // be checked before the swipe has finished.
  lqtest::clock().advance(1);
  EXPECT_EQ(tab->pageIndex(), 1);
  EXPECT_EQ(tab->headerView()->selectIndex(), 1);
  ASSERT_TRUE(tab->newestCollectionView());
  // The middle page sends its first request when it is made, so the swipe, and not the earlier
  // jump across it, causes this one.
  ASSERT_TRUE(waitFor("mapi/get_hot_shows", 1));
  EXPECT_EQ(requestsTo("mapi/get_hot_shows")[0].field("theme_id"), "0");
}

// The same 4 posts are served for both pages and the list grows from 4 to 8, so the next page is
// appended without dropping posts that are already there.
TEST_F(PicturesTab, ThePopularListAsksForTopOnlyOnItsFirstPage) {
  auto tab = open();
  tab->didSelectedItemIndex(2);
  auto popular = tab->fashionCollectionView();
  ASSERT_TRUE(lqtest::runUntil([&] { return popular->dataArray().size() == 4; }));
  popular->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return popular->dataArray().size() == 8; }));
  auto requests = requestsTo("mapi/lotto");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].field("top"), "1");
  EXPECT_FALSE(requests[1].hasField("top"));
  EXPECT_FALSE(requests[1].hasField("page_index")) << "this list has no page counter";
}

// The page index moves on after a good answer and stays put after a failed one. Page 0 loads, page
// 1 fails, page 1 is sent again and comes back empty, so the three requests carry 0, 1 and 1.
TEST_F(PicturesTab, AnEmptyNextPageEndsPagingAndAFailedOneIsAskedForAgain) {
  auto tab = open();
  auto hot = tab->hotCollectionView();
  ASSERT_TRUE(lqtest::runUntil([&] { return hot->dataArray().size() == 12; }));
  // The failure is in the body: code "0" in place of the wrapper that answer() builds.
  service.onJson("mapi/get_hot_post_list", R"({"code":"0","msg":"busy"})");
  hot->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return !hot->footer()->isRefreshing(); }));
  // Idle means the footer can be pulled again; had the failure been taken for the end of the list,
  // the retry below would not start.
  EXPECT_EQ(hot->footer()->state(), lq::RefreshState::Idle);
  service.onJson("mapi/get_hot_post_list", answer(json::array()));
  hot->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return !hot->footer()->isRefreshing(); }));
  auto requests = requestsTo("mapi/get_hot_post_list");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].field("page_index"), "1");
  EXPECT_EQ(requests[2].field("page_index"), "1") << "the failed page is asked for again";
  EXPECT_EQ(hot->footer()->stateText(), "没有更多了哦");
}

TEST_F(PicturesTab, AnEmptyFirstPageShowsTheListsEmptyText) {
  // Replaces the default 12 posts before open(), because the tab asks for its hot list on being
  // shown.
  service.onJson("mapi/get_hot_post_list", answer(json::array()));
  auto tab = open();
  auto hot = tab->hotCollectionView();
  // The label may not exist until the empty answer has arrived, so the pointer is tested before
  // its text.
  ASSERT_TRUE(lqtest::runUntil([&] { return hot->emptyLabel() && hot->emptyLabel()->text() == "未获取到热门美图~"; }));
}

// A tutorial in a list opens its tutorial page; the pager holds the list's posts only, so it
// never slides onto a tutorial. (These lists leave videos out.)
TEST_F(PicturesTab, ATutorialOpensAsATutorialAndThePagerHoldsOnlyPosts) {
  service.onJson(
      "mapi/get_hot_shows",
      answer(json::array({postJson(1, "video"), postJson(2, "slide"), postJson(3, "plot"), postJson(4, "post")})));
  auto tab = open();
  tab->didSelectedItemIndex(1);
  auto newest = tab->newestCollectionView();
  ASSERT_TRUE(newest);
  // Four posts are sent and the video is dropped, which leaves slide 2, plot 3 and post 4 as items
  // 0, 1 and 2.
  ASSERT_TRUE(lqtest::runUntil([&] { return newest->dataArray().size() == 3; }));
  // One tap and the screen expected from it. The pager's index counts posts without the tutorials,
  // so with the slide at item 0, item 1 becomes index 0 and item 2 becomes index 1.
  struct Row {
    int64_t item;
    std::string tutorial;  // the tutorial page's post, or empty for the pager
    uint64_t pagerIndex;
  };
  for (const Row& row : {Row{0, "2", 0}, Row{1, "", 0}, Row{2, "", 1}}) {
    newest->collectionView()->tapItemForTests({0, row.item});
    auto top = nav->topViewController();
    if (!row.tutorial.empty()) {
      auto tutorial = std::dynamic_pointer_cast<VZDetailImageTextViewController>(top);
      ASSERT_TRUE(tutorial) << "item " << row.item;
      EXPECT_EQ(tutorial->jumpId(), row.tutorial);
      EXPECT_TRUE(tutorial->isShowTabbar());
    } else {
      auto pager = std::dynamic_pointer_cast<VZContentViewController>(top);
      ASSERT_TRUE(pager) << "item " << row.item;
      ASSERT_EQ(pager->dataArray().size(), 2u);
      EXPECT_EQ(pager->dataArray()[0]->post_id, 3);
      EXPECT_EQ(pager->dataArray()[1]->post_id, 4);
      EXPECT_EQ(pager->currentIndex(), row.pagerIndex);
    }
    // Goes back without animation, so the next tap starts from the tab and the top screen read
    // after it cannot be the previous row's.
    nav->popToViewController(tab, false);
  }
}

TEST_F(PicturesTab, TheFilterSelectionMarksTheButtonAndConfirmingOpensThePostResults) {
  auto tab = open();
  auto filter = tab->filterView();
  filter->setSelectArray({"法式", "渐变"});
  // Each tag is followed by a space, the last one included, so two tags give two spaces and the
  // comparison needs the trailing one.
  EXPECT_EQ(tab->FilterString(), "法式 渐变 ");
  EXPECT_TRUE(tab->filterBtn()->isSelected());
  filter->setSelectArray({});
  EXPECT_FALSE(tab->filterBtn()->isSelected());
  filter->setSelectArray({"法式"});
  filter->sureButtonClicked();
  auto results = std::dynamic_pointer_cast<VZSearchPostResultController>(nav->topViewController());
  ASSERT_TRUE(results);
  // The tags become the results' filter, searched once.
  EXPECT_EQ(results->FilterString(), "法式 ");
  EXPECT_EQ(results->getParams(), "法式 ");
  EXPECT_EQ(results->showText(), 1);

  // The tag arrives by notification while a results page is already on top. It is used as it was
  // sent, without the trailing space that the filter adds.
  kit::NotificationCenter::defaultCenter().post("ClickTagInPicture", std::string("猫眼"));
  results = std::dynamic_pointer_cast<VZSearchPostResultController>(nav->topViewController());
  ASSERT_TRUE(results);
  EXPECT_EQ(results->getParams(), "猫眼");
}

// "筛选" lays the pop-up over the whole window; a tap on its dim layer above the sheet closes it,
// and the tab takes taps again.
TEST_F(PicturesTab, TheFilterPopUpClosesOnATapOnItsDimLayer) {
  auto tab = open();
  // tap() gives back the view that received the touch, so comparing it with the button shows that
  // nothing lies over the button.
  EXPECT_EQ(kit::input::tap(tab->filterBtn()), tab->filterBtn());
  auto filter = tab->filterView();
  ASSERT_FALSE(filter->isHidden());
  EXPECT_EQ(kit::input::tap({187, 40}, window), filter->bgView());
  // Closing is finished by moving the clock on and then running what is pending on the main loop;
  // the hidden flag is checked after both.
  lqtest::clock().advance(1);
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(filter->isHidden());
  // The touch reaches the button again, which it could not do if the closed pop-up still covered
  // the window.
  EXPECT_EQ(kit::input::tap(tab->filterBtn()), tab->filterBtn());
  EXPECT_FALSE(filter->isHidden());
}

// "搜索美图" opens the picture search page: its bar shows the hint and a cancel button, which
// takes the tab back with its own search field.
TEST_F(PicturesTab, TheSearchPageShowsItsFieldAndItsCancelLeavesIt) {
  auto tab = open();
  kit::input::tap(tab->searchHeaderView());
  // Each round moves the clock by 0.1, since the push would otherwise stand still. The wait also
  // covers the end of the transition, so that the taps below meet a settled screen.
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.1);
    return std::dynamic_pointer_cast<VZPrettySearchVC>(nav->topViewController()) && !nav->isInTransition();
  }));
  auto search = std::dynamic_pointer_cast<VZPrettySearchVC>(nav->topViewController());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"搜索美图", "取消"}));
  EXPECT_TRUE(tab->searchHeaderView()->isHidden());
  auto cancel = search->searchBar()->cancelButton();
  EXPECT_EQ(kit::input::tap(cancel), cancel);
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.1);
    return nav->topViewController() == tab && !nav->isInTransition();
  }));
  // Either outcome will do: the bar is hidden, or it no longer belongs to a window.
  EXPECT_TRUE(search->searchBar()->isHidden() || !search->searchBar()->window());
  EXPECT_FALSE(tab->searchHeaderView()->isHidden());
  EXPECT_EQ(kit::input::tap(tab->filterBtn()), tab->filterBtn());
}

TEST_F(PicturesTab, TheSearchFieldAndFilterHideWhileAnotherScreenIsOnTop) {
  auto tab = open();
  EXPECT_FALSE(tab->searchHeaderView()->isHidden());
  // The appearance callbacks are called directly, with no real push, so the test covers just what
  // these two methods hide and show.
  tab->viewWillDisappear(false);
  EXPECT_TRUE(tab->searchHeaderView()->isHidden());
  EXPECT_TRUE(tab->filterBtn()->isHidden());
  tab->viewWillAppear(false);
  EXPECT_FALSE(tab->filterBtn()->isHidden());
}

}  // namespace
}  // namespace feedtest
