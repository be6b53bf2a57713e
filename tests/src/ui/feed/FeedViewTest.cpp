/*
 * Drives a feed view from both sides: it plays the owner who is asked for pages and answers them,
 * and the user who scrolls and taps. A page is asked for through loadData or the footer, and the
 * matching finish or fail call then settles the list, the footer and the empty text. That order
 * matters, since the footer's state after an answer depends on the refresh that went before. The
 * view type chooses the cell class, the row height and the empty text, so several tests run
 * through the types in a table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/stores/Settings.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "src/ui/feed/FeedTestSupport.h"
#include "support/TestEnvironment.h"
#include "ui/feed/VZFeedCell.h"
#include "ui/feed/VZFeedView.h"

namespace {

using Items = VZFeedView::Items;

// The owner: counts what the view asks for and taps it passes on.
struct Owner : VZFeedViewDelegate {
  int firstPages = 0, nextPages = 0, selected = 0, bottoms = 0, scrolls = 0;
  // Starts at -1 so that a tap on row 0 can be told from no tap.
  int64_t lastIndex = -1;
  std::shared_ptr<kit::Object> lastBottom;
  void onFeedViewLoadData() override { ++firstPages; }
  void onFeedViewLoadMoreData() override { ++nextPages; }
  void didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) override { ++selected, lastIndex = index; }
  void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) override { ++bottoms, lastBottom = item; }
  void collectionViewDidScroll(lq::WaterfallGridView&) override { ++scrolls; }
};

// The ids run on from firstId, so posts(12) followed by posts(3, 13) gives 1 to 15 without a
// repeat.
Items posts(int count, int64_t firstId = 1) {
  Items out;
  for (int i = 0; i < count; ++i) out.push_back(feedtest::post(firstId + i));
  return out;
}

// The fixture keeps its own hold on the owner, so the owner lives as long as the view, whichever
// way the view refers to it.
struct Feed {
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<VZFeedView> view;
  Feed() {
    view = kit::make<VZFeedView>();
    view->initWithFrame({0, 0, 375, 667}, true, true);
    view->setDelegate(owner);
  }
  lq::RefreshState footerState() const { return view->footer()->state(); }
  // The label exists only while the empty view is shown, so its presence is the answer.
  bool emptyShown() const { return view->emptyLabel() != nullptr; }
};

TEST(FeedView, PagingFollowsTheOwnersAnswers) {
  struct Row {
    const char* name;
    std::function<void(Feed&)> run;
    lq::RefreshState footer;
    bool footerHidden;
    bool empty;
    size_t count;
  };
  // A short page does not end paging: 3 items after 12 leave the footer idle, and only an empty
  // next page brings NoMoreData. The footer is hidden just after an empty first page, whether or
  // not the empty text was asked for.
  const std::vector<Row> rows = {
      {"empty first page, empty view asked for", [](Feed& f) { f.view->didLoadDataFinish({}, true); },
       lq::RefreshState::Idle, true, true, 0},
      {"empty first page, no empty view", [](Feed& f) { f.view->didLoadDataFinish({}, false); }, lq::RefreshState::Idle,
       true, false, 0},
      {"3 items after a page of 12 go on paging",
       [](Feed& f) {
         f.view->didLoadDataFinish(posts(12), true);
         f.view->footer()->beginRefreshing();
         f.view->didLoadMoreDataFinish(posts(3, 13));
       },
       lq::RefreshState::Idle, false, false, 15},
      {"an empty next page ends paging",
       [](Feed& f) {
         f.view->didLoadDataFinish(posts(12), true);
         f.view->footer()->beginRefreshing();
         f.view->didLoadMoreDataFinish({});
       },
       lq::RefreshState::NoMoreData, false, false, 12},
      {"a new first page after no more data pages again",
       [](Feed& f) {
         f.view->didLoadDataFinish(posts(12), true);
         f.view->footer()->beginRefreshing();
         f.view->didLoadMoreDataFinish({});
         // Loading from the start takes the footer out of NoMoreData. Otherwise the new list of 4
         // could not be paged.
         f.view->loadData();
         f.view->didLoadDataFinish(posts(4), true);
       },
       lq::RefreshState::Idle, false, false, 4},
      {"a failed next page leaves the footer ready",
       [](Feed& f) {
         f.view->didLoadDataFinish(posts(12), true);
         f.view->footer()->beginRefreshing();
         f.view->didLoadMoreDataFail();
       },
       lq::RefreshState::Idle, false, false, 12},
  };
  for (const auto& row : rows) {
    // A fresh view for each row, because footer state and items would carry over into the next
    // one.
    Feed f;
    f.view->loadData();
    // Checked before the row's own steps, as one of them calls loadData a second time.
    EXPECT_EQ(f.owner->firstPages, 1) << row.name;
    row.run(f);
    // Lets work that is timed within 0.2 seconds run before the states are read.
    lqtest::clock().advance(0.2);
    EXPECT_EQ(f.footerState(), row.footer) << row.name;
    EXPECT_EQ(f.view->footer()->isHidden(), row.footerHidden) << row.name;
    EXPECT_EQ(f.emptyShown(), row.empty) << row.name;
    EXPECT_EQ(f.view->dataArray().size(), row.count) << row.name;
    EXPECT_FALSE(f.view->header()->isRefreshing()) << row.name;
  }
}

TEST(FeedView, AFailedNextPageIsAskedForAgainAndAFailedFirstPageKeepsTheList) {
  Feed f;
  f.view->loadData();
  f.view->didLoadDataFinish(posts(12), true);
  f.view->footer()->beginRefreshing();
  f.view->didLoadMoreDataFail();
  // The second request reaches the owner only because the failure took the footer out of its
  // loading state.
  f.view->footer()->beginRefreshing();
  EXPECT_EQ(f.owner->nextPages, 2) << "the retry reaches the owner";
  EXPECT_EQ(f.view->footer()->stateText(), "正在加载数据");
  f.view->didLoadMoreDataFinish({});
  EXPECT_EQ(f.view->footer()->stateText(), "没有更多了哦");

  f.view->loadData();
  f.view->didLoadDataFail();
  EXPECT_FALSE(f.view->header()->isRefreshing());
  // A failed first page ends the header's refresh but leaves the 12 earlier items in place.
  EXPECT_EQ(f.view->dataArray().size(), 12u);
}

TEST(FeedView, EmptyTextsFollowTheLayoutAndTheFlags) {
  // Two of the texts contain this host, so it is fixed here to make them predictable.
  kit::Settings::shared().setForTests("merchant_backoffice_host", "b.example");
  struct Row {
    int type;
    bool search, otherStore, userLike, otherInfo;
    std::string text;
  };
  // In type 0 the flags have an order: search beats the other store, which beats the likes, and
  // isOtherInfo only picks the wording within those. Type 6 has an empty text even while
  // searching, and type 7 uses the search text without the search flag.
  const std::vector<Row> rows = {
      {0, true, true, true, true, "未搜索到您想要的内容哦!~"},
      {0, false, true, false, true, "TA的店铺还没有秀哦"},
      {0, false, true, false, false, "还没有人发美图哦，您赶紧去发美图吧"},
      {0, false, false, true, true, "TA还没有喜欢任何内容哦"},
      {0, false, false, true, false, "我还没有喜欢任何内容哦"},
      {0, false, false, false, true, "TA还没有任何秀"},
      {0, false, false, false, false, "还没有秀出自己哦"},
      {1, false, false, false, true, "还没有收藏哦,去新建收藏吧"},
      {2, false, false, false, true, "TA还没有任何收藏"},
      {2, false, false, false, false, "还没有收藏哦,去新建收藏吧!~"},
      {3, false, false, false, false, "还没有添加团购哦，赶紧去商铺后台申请添加吧（商铺后台网址:b.example）!~"},
      {4, false, false, false, true, "TA的店铺还没有提供预约服务哦!~"},
      {4, false, false, false, false, "没有添加预约服务哦，赶紧去商铺后台申请添加吧（商铺后台网址:b.example）!~"},
      {5, false, false, false, false, "还没有美甲师加入哦，赶紧让您店铺的美甲师加入吧!~"},
      {6, true, false, false, true, ""},
      {7, false, false, false, false, "未搜索到您想要的内容哦!~"},
  };
  for (const auto& row : rows) {
    Feed f;
    f.view->setViewType(row.type);
    f.view->setIsSearch(row.search);
    f.view->setIsOtherStore(row.otherStore);
    f.view->setIsUserLike(row.userLike);
    f.view->setIsOtherInfo(row.otherInfo);
    // The flags are set before the answer, since the empty answer is what creates the label with
    // its text.
    f.view->didLoadDataFinish({}, true);
    ASSERT_TRUE(f.view->emptyLabel()) << row.type;
    EXPECT_EQ(f.view->emptyLabel()->text(), row.text) << "type " << row.type;
    EXPECT_EQ(f.view->emptyLabel()->superview(), f.view->collectionView());
  }
}

TEST(FeedView, MultiSelectPicksPostsWithIdsAndLeavingItEmptiesTheSelection) {
  Feed f;
  Items items = posts(2);
  auto noId = feedtest::post(0);
  // The helper always gives an id, so it is removed here to get a post that cannot be picked.
  noId->post_id.reset();
  items.push_back(noId);
  f.view->didLoadDataFinish(items, true);
  f.view->setIsEditing(true);
  // The cells are needed for the taps and the lookup below, so the grid is laid out first.
  f.view->collectionView()->layoutIfNeeded();

  EXPECT_TRUE(f.view->collectionView()->tapRowForTests(1));
  // The selection holds the very items of the list, not copies: the comparison is between
  // pointers.
  EXPECT_EQ(f.view->selectedArray(), (Items{items[1]}));
  auto cell = std::dynamic_pointer_cast<VZFeedCell>(f.view->collectionView()->cellAtIndexForTests(1));
  ASSERT_TRUE(cell);
  // A picked cell answers true here, whatever the method's name suggests.
  EXPECT_TRUE(cell->isUnSelected());
  f.view->collectionView()->tapRowForTests(2);
  EXPECT_EQ(f.view->selectedArray().size(), 1u) << "a post without an id is not picked";
  f.view->collectionView()->tapRowForTests(1);
  EXPECT_TRUE(f.view->selectedArray().empty()) << "a second tap takes it back";
  EXPECT_EQ(f.owner->selected, 0) << "the owner hears nothing in multi-select mode";

  f.view->collectionView()->tapRowForTests(0);
  f.view->setIsEditing(false);
  EXPECT_TRUE(f.view->selectedArray().empty());
  f.view->collectionView()->layoutIfNeeded();
  // Outside multi-select the missing id no longer matters: row 2 goes to the owner like the
  // others.
  f.view->collectionView()->tapRowForTests(2);
  EXPECT_EQ(f.owner->selected, 1);
  EXPECT_EQ(f.owner->lastIndex, 2);
}

TEST(FeedView, TheTechnicianPlaceholderStaysLastAndAnEmptyPageHidesTheFooter) {
  Feed f;
  f.view->setViewType(5);
  Items first = posts(2);
  // The null entry at the end stands for the placeholder. A next page is inserted before it, so
  // the ids read 1, 2, 10, 11 and then null.
  first.push_back(nullptr);
  f.view->didLoadStoreNailDataFinish(first, true);
  f.view->didLoadMoreNailDataFinish(posts(2, 10));
  ASSERT_EQ(f.view->dataArray().size(), 5u);
  EXPECT_EQ(f.view->dataArray().back(), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<VZPostDetailItem>(f.view->dataArray()[2])->post_id, 10);
  EXPECT_EQ(std::dynamic_pointer_cast<VZPostDetailItem>(f.view->dataArray()[3])->post_id, 11);
  // Here an empty page hides the footer and leaves it idle, unlike the paging of posts, which ends
  // in NoMoreData.
  f.view->didLoadMoreNailDataFinish({});
  EXPECT_TRUE(f.view->footer()->isHidden());
  EXPECT_EQ(f.footerState(), lq::RefreshState::Idle) << "hidden, not in no-more-data";
  lqtest::clock().advance(0.2);
  // Index 4 is the null entry, so the height must be found without an item to read.
  EXPECT_DOUBLE_EQ(
      f.view->collectionView()->waterfallLayout()->layoutAttributesForItemAtIndexPath({0, 4})->frame.size.height, 150);
}

TEST(FeedView, RowHeightsComeFromTheCellClassOfTheLayout) {
  Feed f;
  f.view->didLoadDataFinish(posts(1), true);
  const double w = f.view->collectionView()->colWidth();
  // The column is a whole 178 points, although (375 - 18) / 2 is 178.5. The heights expected for
  // types 4, 6 and 7 use the unrounded value, for example 178.5 + 66 = 244.5.
  EXPECT_DOUBLE_EQ(w, 178);
  struct Row {
    int type;
    bool otherUser;
    double height;
  };
  for (const Row& row : {Row{1, false, 146}, Row{1, true, 156}, Row{2, false, 156}, Row{3, false, 101},
                         Row{4, false, (375.0 - 18) / 2 + 66}, Row{5, false, 150},
                         Row{6, false, (375.0 - 18) / 2 + 110}, Row{7, false, (375.0 - 18) / 2 + 66}}) {
    // The data stays the same single post throughout, so a different height can only come from the
    // type and the flag. Type 1 is 146 high, or 156 with the other user's info.
    f.view->setViewType(row.type);
    f.view->setIsShowOtherUserInfo(row.otherUser);
    EXPECT_DOUBLE_EQ(f.view->heightForRowAtIndex(*f.view->collectionView(), 0), row.height) << row.type;
  }
}

TEST(FeedView, TheTopButtonShowsOnlyAfterMovingBackUpInsideTheList) {
  Feed f;
  // The last offset is shared by all feed views, so one left by an earlier test would turn the
  // first step into a move in the wrong direction.
  VZFeedView::setLastOffsetForTests(0);
  f.view->didLoadDataFinish(posts(40), true);
  auto grid = f.view->collectionView();
  grid->layoutIfNeeded();
  // The list must be long enough for offsets 1000 and 1200 to lie well above its last screen,
  // which starts beyond 2333 here.
  ASSERT_GT(grid->contentSize().height, 3000);
  struct Step {
    double y;
    bool shown;
  };
  // Down (hidden), up by 5 (nothing changes), up by more than 10 (shown), up below 100 (hidden),
  // down again (hidden), and back up into the last screen of the list (hidden).
  const double lastScreen = grid->contentSize().height - 667;
  // Each step is judged against the offset before it, so the order cannot be changed. From 800 to
  // 795 is only 5 up and leaves the button as it was, from 795 to 700 is 95 up and shows it. The
  // last step goes up by 150 but is still inside the last screen, so the button stays hidden.
  for (const Step& s : {Step{800, false}, Step{795, false}, Step{700, true}, Step{90, false}, Step{1200, false},
                        Step{1000, true}, Step{lastScreen + 200, false}, Step{lastScreen + 50, false}}) {
    grid->setContentOffset({0, s.y});
    lqtest::clock().advance(0.2);
    EXPECT_EQ(!f.view->toTopBtn()->isHidden(), s.shown) << "offset " << s.y;
  }
  EXPECT_GT(f.owner->scrolls, 0);

  Feed off;
  off.view->setShowTopBtn(false);
  // With the flag off even a direct request must not bring the button up.
  off.view->showTopButton(true);
  EXPECT_TRUE(off.view->toTopBtn()->isHidden());
}

TEST(FeedView, AnEmptyListPassesNoTapAndAuthorTapsReachTheOwner) {
  Feed f;
  auto grid = f.view->collectionView();
  f.view->didLoadDataFinish(posts(1), true);
  grid->layoutIfNeeded();
  auto cell = std::dynamic_pointer_cast<VZFeedCell>(grid->cellAtIndexForTests(0));
  ASSERT_TRUE(cell);
  cell->onBottomTapped();
  EXPECT_EQ(f.owner->bottoms, 1);
  // The owner receives the list's own item, so it can open the post without a search.
  EXPECT_EQ(f.owner->lastBottom, f.view->dataArray()[0]);
  f.view->didSelectCell(*grid, *cell, 0);
  EXPECT_EQ(f.owner->selected, 1);
  f.view->clearData();
  // The cell is still held here after the list was emptied, as with a late tap. Index 0 no longer
  // has an item, so the owner's count stays at 1.
  f.view->didSelectCell(*grid, *cell, 0);
  EXPECT_EQ(f.owner->selected, 1);
}

}  // namespace
