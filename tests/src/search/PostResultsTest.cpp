// The post search results and their tag filter pop-up, against the loopback service: the first
// request and the order bar, the search key in both modes, the filter's selection and confirm,
// keywords from the input page, errors, and the pop-up's gestures and lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/SearchBar.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "search/VZSearchTextController.h"
#include "search/results/VZSearchPostResultController.h"
#include "service/records/VZFlagItem.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/search/VZFilterView.h"
#include "ui/search/VZPopFilterView.h"
#include "ui/search/VZSelectionView.h"

namespace {

using json = nlohmann::json;

json post(int64_t id) {
  return {{"post_type", "post"},
          {"post_id", id},
          {"post_content", "美甲" + std::to_string(id)},
          {"like_num", id},
          {"image_info", {{"imageid", "img" + std::to_string(id)}, {"width", 300}, {"height", 400}}},
          {"user_info", {{"user_id", 7}, {"user_nick", "小鹿"}}}};
}

// A count of 0 still gives a well-formed answer with an empty sqs array, which stands for an empty
// first page or for the end of the paging.
std::string posts(int64_t first, int64_t count) {
  json list = json::array();
  for (int64_t i = 0; i < count; ++i) list.push_back(post(first + i));
  return json{{"code", "1"}, {"content", {{"pool", "post"}, {"sqs", list}}}}.dump();
}

class PostResults : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    // The tag catalogue has to be in place before a page builds its filter. If the copy fails, the
    // fatal assertion in SetUp keeps the test body from running.
    ASSERT_TRUE(kit::fs::copy(lqtest::fixturePath("search/catalogue.json"), VZFlagItem::catalogueFilePath(), true));
    service.onJson("mapi/search", posts(1, 4));
  }
  // In tag mode the text is a list of tags, each followed by a space, and the page comes from the
  // route. Otherwise it is the typed word, set on a page that was initialised first. Either way
  // the method returns after the first search has been answered.
  std::shared_ptr<VZSearchPostResultController> open(const std::string& text, bool tagMode) {
    page = tagMode ? std::dynamic_pointer_cast<VZSearchPostResultController>(VZRoutes::postResults(text))
                   : kit::make<VZSearchPostResultController>();
    if (!tagMode) {
      page->initWithShowBackButton(true);
      page->setSearchText(text);
    }
    show(page);
    waitSearches(1);
    return page;
  }
  // n is the total number of searches since the test began or the requests were last cleared, not
  // the number still to come.
  void waitSearches(size_t n) {
    EXPECT_TRUE(waitFor("mapi/search", n));
    settle();
  }
  void settle() {
    lqtest::runUntil([&] { return false; }, 0.2);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
  }
  // Reads the latest recorded request, so at least one search must have been waited for before
  // this is called.
  std::string lastKey() const { return requestsTo("mapi/search").back().field("search_key"); }
  std::string lastOrder() const { return requestsTo("mapi/search").back().field("order"); }
  // Chooses tags in the pop-up's panel by name, as taps on the grid would announce them.
  void choose(const std::vector<std::string>& names) { page->filterView()->setSelectArray(names); }

  std::shared_ptr<VZSearchPostResultController> page;
};

TEST_F(PostResults, OneFirstRequestNewestFirstAndTheOrderBarAsksAgain) {
  open("猫眼", false);
  // Allows extra time for a second request to show up, since opening the page must send exactly
  // one.
  settle();
  ASSERT_EQ(service.requestCount("mapi/search"), 1u);
  EXPECT_EQ(lastKey(), "猫眼");
  EXPECT_EQ(lastOrder(), "post_id");
  EXPECT_EQ(requestsTo("mapi/search").back().field("page_index"), "0");
  EXPECT_EQ(page->resultArray().size(), 4u);

  kit::input::tap(page->headerV()->buttons().at(1));
  waitSearches(2);
  EXPECT_EQ(lastOrder(), "like_num");
  kit::input::tap(page->headerV()->buttons().at(0));
  waitSearches(3);
  EXPECT_EQ(lastOrder(), "post_id");
}

TEST_F(PostResults, SearchKeyInEachMode) {
  struct Case {
    const char* name;
    const char* opener;
    bool tagMode;
    std::vector<std::string> chosen;  // tags chosen in the panel, then confirmed; none: no change
    const char* key;
  };
  // The key is made of the chosen tags, each followed by a space, and then the typed word: 粉色 and
  // 紫色 with W give "粉色 紫色 W". In tag mode the opening text is itself the tags, so it must appear
  // once and not twice. In the last case the new choice replaces the old set, which drops 粉色.
  const Case cases[] = {
      {"typed word", "猫眼", false, {}, "猫眼"},
      {"tag mode sends the tags once", "粉色 ", true, {}, "粉色 "},
      {"tags then the typed word", "W", false, {"粉色", "紫色"}, "粉色 紫色 W"},
      {"a tag removed in tag mode leaves the key", "粉色 紫色 ", true, {"紫色"}, "紫色 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarts the count, because open() waits for a total of one search in every case.
    service.clearRequests();
    open(c.opener, c.tagMode);
    if (!c.chosen.empty()) {
      choose(c.chosen);
      page->filterView()->sureButtonClicked();
      waitSearches(2);
    }
    EXPECT_EQ(lastKey(), c.key);
  }
}

TEST_F(PostResults, TagModeShowsThePlaceholderAndAChosenFilterButton) {
  open("粉色 ", true);
  EXPECT_EQ(page->searchBar()->text(), "");
  EXPECT_EQ(page->searchBar()->placeholder(), "搜索美图");
  // The opening text is taken as tags and not as typed text, so the bar stays empty, the filter
  // button is selected, and the panel has 粉色 chosen without its trailing space.
  EXPECT_TRUE(page->filterBtn()->isSelected());
  EXPECT_EQ(page->filterView()->fView()->selectTag(), std::vector<std::string>{"粉色"});
}

TEST_F(PostResults, SelectionChangesTheFilterWithoutARequestUntilConfirmed) {
  open("猫眼", false);
  EXPECT_FALSE(page->filterBtn()->isSelected());
  kit::input::tap(page->filterBtn());
  settle();
  EXPECT_FALSE(page->filterView()->isHidden());
  choose({"粉色", "紫色"});
  // The filter string follows the selection at once, with a space after each tag, the last one
  // included, so that a typed word can be put straight behind it.
  EXPECT_EQ(page->FilterString(), "粉色 紫色 ");
  EXPECT_TRUE(page->filterBtn()->isSelected());
  // An empty selection also clears the button. After both changes the count is still the one
  // search from opening the page.
  choose({});
  EXPECT_FALSE(page->filterBtn()->isSelected());
  settle();
  EXPECT_EQ(service.requestCount("mapi/search"), 1u);
  // Confirming without a change asks again with the typed word alone.
  page->filterView()->sureButtonClicked();
  waitSearches(2);
  EXPECT_EQ(lastKey(), "猫眼");
  EXPECT_TRUE(page->filterView()->isHidden());
}

TEST_F(PostResults, ClearedBarAndAKeywordFromTheInputPage) {
  open("猫眼", false);
  choose({"粉色"});
  // Reports the bar as emptied. The typed word 猫眼 then drops out of the next key, which leaves
  // only the tag and its space.
  page->searchBarTextDidChange(*page->searchBar(), "");
  EXPECT_TRUE(page->isReload());
  page->filterView()->sureButtonClicked();
  waitSearches(2);
  EXPECT_EQ(lastKey(), "粉色 ");

  // Touching the bar opens the input page, empty after the clear; its keyword refreshes.
  EXPECT_FALSE(page->searchBarShouldBeginEditing(*page->searchBar()));
  settle();
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(presented);
  auto input = std::dynamic_pointer_cast<VZSearchTextController>(presented->topViewController());
  ASSERT_TRUE(input);
  // The "?" tells a missing text from an empty one, and only the empty one is right here.
  EXPECT_EQ(input->searchText().value_or("?"), "");
  input->beginSearch("渐变");
  waitSearches(3);
  EXPECT_EQ(lastKey(), "粉色 渐变");
  EXPECT_EQ(page->searchBar()->text(), "渐变");
}

TEST_F(PostResults, EmptyFirstPageShowsTheEmptyTextAndEmptyNextPageEndsPaging) {
  service.onJson("mapi/search", posts(1, 0));
  open("无", false);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"没有搜索到您要的内容"}));
  service.onJson("mapi/search", posts(1, 4));
  page->startRefresh();
  waitSearches(2);
  EXPECT_EQ(page->resultArray().size(), 4u);
  service.onJson("mapi/search", posts(10, 0));
  page->loadMoreData();
  waitSearches(3);
  // startRefresh() went back to index 0, so the page after it is 1. The empty answer must leave
  // the four rows as they are.
  EXPECT_EQ(requestsTo("mapi/search").back().field("page_index"), "1");
  EXPECT_EQ(page->resultArray().size(), 4u);
}

TEST_F(PostResults, ErrorsShowOnlyWhileAResultsPageIsOnTop) {
  open("猫眼", false);
  service.onJson("mapi/search", R"({"code":"9505","message":"参数错误"})");
  page->loadData();
  // Waits without settling, because waitSearches() would also move the clock on before the message
  // is looked for.
  EXPECT_TRUE(waitFor("mapi/search", 2));
  EXPECT_TRUE(lqtest::runUntil([&] { return lqtest::showsReadably(*window, {"参数错误"}); }, 5));
  // Lets the first message run out, so that the check after the push cannot find its text.
  lqtest::clock().advance(5);

  auto other = kit::make<kit::ViewController>();
  other->init();
  nav->pushViewController(other, false);
  settle();
  page->loadMoreData();
  waitSearches(3);
  EXPECT_FALSE(lqtest::showsReadably(*window, {"参数错误"}));
}

TEST_F(PostResults, DrawnWithTheFilterPopUpOpen) {
  open("猫眼", false);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"最新", "最热", "筛选"}));
  kit::input::tap(page->filterBtn());
  settle();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"筛选", "颜色", "重置", "确定"}));
}

// ---- The pop-up itself ----

struct Owner : PopFilterDelegate {
  void sureButtonClicked(VZPopFilterView& view, int64_t modeCount) override {
    counts.push_back(modeCount);
    // Records whether the backdrop's alpha is already 0 when the call arrives. The confirm test
    // expects true, so the pop-up has to start closing before it tells its delegate.
    closingWhenTold = view.bgView()->alpha() == 0;
  }
  void resetButtonClicked() override { ++resets; }
  std::vector<int64_t> counts;
  bool closingWhenTold = false;
  int resets = 0;
};

class PopUp : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    ASSERT_TRUE(kit::fs::copy(lqtest::fixturePath("search/catalogue.json"), VZFlagItem::catalogueFilePath(), true));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    pop = make();
  }
  std::shared_ptr<VZPopFilterView> make() {
    auto view = kit::make<VZPopFilterView>();
    view->initWithFrame({0, 0, 100, 100}, true, {});
    // The fixture holds the owner for as long as it holds the pop-up, so the delegate stays alive
    // during every callback.
    view->setDelegate(owner);
    window->addSubview(view);
    return view;
  }
  void open() {
    pop->show();
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
  }
  // Moves the clock on before it looks, so a pop-up that has only begun to close is not taken for
  // one that stayed open.
  bool closedAfterAWhile() {
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
    return pop->isHidden();
  }
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<VZPopFilterView> pop;
};

TEST_F(PopUp, OpensOverTheScreenWithTheSheetFromItsLine) {
  EXPECT_TRUE(pop->isHidden());
  open();
  EXPECT_FALSE(pop->isHidden());
  EXPECT_DOUBLE_EQ(pop->bgView()->alpha(), VZPopFilterView::kOpenAlpha);
  // The sheet runs from its line at 74 to the bottom of the 667 high screen, which makes it 593
  // high. The trangele view begins 10 above that line.
  EXPECT_EQ(pop->tableView()->frame(), (kit::Rect{0, 74, 375, 667 - 74}));
  EXPECT_EQ(pop->trangele()->frame().y(), 64);
  EXPECT_EQ(pop->frame(), (kit::Rect{0, 0, 375, 667}));  // the screen, whatever frame is given
}

TEST_F(PopUp, TapAboveTheLineClosesATapOnTheSheetDoesNot) {
  open();
  // This point lies inside the sheet, which covers y from 74 to 667. The later tap at y 40 is
  // above its line and closes the pop-up.
  kit::input::tap(kit::Point{187, 300});
  EXPECT_FALSE(closedAfterAWhile());
  kit::input::tap(kit::Point{100, 40});
  EXPECT_TRUE(closedAfterAWhile());
  // Closing also puts the sheet back to its rest frame, from which the next opening grows.
  EXPECT_EQ(pop->tableView()->frame(), pop->restFrame());
  // Opening again starts over from the small sheet and grows.
  open();
  EXPECT_EQ(pop->tableView()->frame().y(), 74);
}

TEST_F(PopUp, DragsCloseWhenFarOrFastAndSpringBackOtherwise) {
  struct Drag {
    const char* name;
    double distance, seconds;
    bool closes;
  };
  // The sheet's line is at 74, so the limit of the line plus 50 is 124. A drag of 40 reaches 114
  // and springs back, while one of 120 reaches 194 and closes. The flick also covers only 40 but
  // does so in 0.02 seconds, so its speed is what closes it.
  const Drag drags[] = {
      {"short and slow", 40, 1.0, false},
      {"beyond the line plus 50", 120, 2.0, true},
      {"a fast flick", 40, 0.02, true},
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(d.name);
    open();
    kit::input::drag(kit::Point{187, 400}, kit::Point{187, 400 + d.distance}, 10, d.seconds, window);
    EXPECT_EQ(closedAfterAWhile(), d.closes);
    if (!d.closes) {
      EXPECT_EQ(pop->tableView()->frame().y(), 74);
      EXPECT_DOUBLE_EQ(pop->bgView()->alpha(), VZPopFilterView::kOpenAlpha);
    }
    // A drag that sprang back leaves the pop-up open, so it is closed here to let the next case
    // start from the same state.
    pop->dismiss();
    closedAfterAWhile();
  }
}

TEST_F(PopUp, ConfirmReportsTheModeCountAndResetsOnlyAfterAConfirm) {
  // Each of the modes 1 and 2 counts as one and 3 as both. Values outside this range give 0: the 7
  // shows that the count is not simply the number of set bits, which would be 3.
  const std::pair<int64_t, int64_t> modes[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {7, 0}};
  for (const auto& [mode, count] : modes) EXPECT_EQ(VZPopFilterView::modeCount(mode), count) << mode;

  open();
  kit::input::tap(pop->fView()->reSetBtn());
  // Before the first confirm a reset changes the modes inside the pop-up, but the owner is not
  // told.
  EXPECT_EQ(owner->resets, 0);
  kit::input::tap(pop->fView()->sureBtn());
  ASSERT_EQ(owner->counts.size(), 1u);
  EXPECT_EQ(owner->counts[0], 2);  // a reset turned both modes on
  EXPECT_TRUE(owner->closingWhenTold);
  // Confirming closed the pop-up, so it is opened again before the second reset. That reset is the
  // first one reported, which makes the total 1.
  open();
  kit::input::tap(pop->fView()->reSetBtn());
  EXPECT_EQ(owner->resets, 1);
}

TEST_F(PopUp, EachPopUpKeepsItsOwnLine) {
  auto pointing = kit::make<VZPopFilterView>();
  // This pop-up is placed by a point instead of the default line. Its trangele starts at the
  // point's y of 150 and is 12 high, so the sheet begins at 162.
  pointing->initWithFrame({}, kit::Point{300, 150}, false, {});
  EXPECT_EQ(pointing->sheetTop(), 162);
  EXPECT_EQ(pointing->trangele()->frame(), (kit::Rect{294, 150, 21, 12}));
  // Creating the second pop-up must not move the line of the first, which is checked before
  // opening and again once it is open.
  EXPECT_EQ(pop->sheetTop(), 74);
  open();
  EXPECT_EQ(pop->tableView()->frame().y(), 74);
}

}  // namespace
