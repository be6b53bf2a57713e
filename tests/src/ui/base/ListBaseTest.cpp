/*
 * Checks the list screen bases (plain table, grouped table and collection) with their refresh
 * controls, paging, back-to-top button and no-network view. ItemsScreen is a small working list: a
 * control starts a load, the load asks the loopback service for a page, and the answer updates the
 * items, then the controls and the pager. Tests set the service's next answer first, start a
 * control and wait for the running total of answers. Later cases call the bases' finishing methods
 * directly, without requests, and check that closed screens are released.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "ScreenFixture.h"
#include "kit/controls/Button.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/VZBaseNetService.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "ui/base/VZBaseGroupTableVC.h"
#include "ui/base/VZCollectionBaseVC.h"
#include "ui/base/VZTableBaseVC.h"

namespace {

using nlohmann::json;

// A list of items paged from "mapi/items" by the base's pager: page_index from 0, the counter
// moving on only when a page arrived; a failed page ends the controls and leaves the footer ready
// to try again.
class ItemsScreen : public VZTableBaseVC {
 public:
  void createModel() override {
    // Notes whether the table was already there. The field starts as true, so the test also fails
    // if createModel() is never called.
    tableExistedAtCreateModel = tableView() != nullptr;
    // Counting starts at 0, so the first load sends page_index 0 and the next one 1.
    pager().setFirstPage(0);
    service = kit::make<VZBaseNetService>();
    service->init();
  }
  void loadData() override {
    VZTableBaseVC::loadData();
    request(pager().pageToLoad(true), true);
  }
  void loadMoreData() override {
    VZTableBaseVC::loadMoreData();
    // Offline, no request goes out, so no answer will come to end the footer. This override ends
    // nothing itself; the base calls made by then have to.
    if (!checkNetWork()) return;
    request(pager().pageToLoad(false), false);
  }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return static_cast<int64_t>(items.size()); }

  std::shared_ptr<VZBaseNetService> service;
  json items = json::array();
  int answers = 0;
  bool tableExistedAtCreateModel = true;

 private:
  // The index goes out as page_index, while the flag decides when the answer arrives whether the
  // page replaces the list or extends it.
  void request(int64_t index, bool first) {
    service->query()["requestMethod"] = "mapi/items";
    service->queryDictionary() = {{"page_index", index}};
    // The screen owns the service, so a strong reference in the callbacks could keep a closed
    // screen alive through a pending request. An answer that arrives after the screen has gone is
    // dropped.
    std::weak_ptr<ItemsScreen> weak = self<ItemsScreen>();
    service->sendToSeriviceWithSuccess(
        [weak, first](const std::string&, const json& response) {
          auto me = weak.lock();
          if (!me) return;
          // Failures are counted as well, so a test waits for a failed page just as for one that
          // arrived.
          ++me->answers;
          const json& content = response.at("content");
          // The old items go only once a new first page is here; a failed refresh leaves the list
          // as it was.
          if (first) me->items = json::array();
          for (const auto& item : content) me->items.push_back(item);
          // Passes the page just received and not the whole list, because an empty page is what
          // marks the end of the data.
          me->loadDataFinishWithHeader(first, content);
        },
        [weak, first](const std::optional<kit::Error>& error, const json& response) {
          auto me = weak.lock();
          if (!me) return;
          ++me->answers;
          me->loadDataFailWithHeader(first);
          me->showNetWrokError(error, response);
        });
  }
};

class ListBases : public uitest::ScreenFixture {
 protected:
  void SetUp() override {
    uitest::ScreenFixture::SetUp();
    // Points the services at the loopback before any screen is made, as a screen creates its
    // service while loading.
    lqtest::useEnvironment(lqtest::loopbackBases(service));
  }
  // Builds an answer body with n items numbered from 0; page(0) is a page that arrived but holds
  // nothing.
  static std::string page(int n) {
    json items = json::array();
    for (int i = 0; i < n; ++i) items.push_back(i);
    return json{{"code", "1"}, {"content", items}}.dump();
  }
  // The number is the total since the screen was made, not the answers still to come. Failing here
  // leaves this helper but not the calling test.
  void waitForAnswers(const std::shared_ptr<ItemsScreen>& s, int n) {
    ASSERT_TRUE(lqtest::runUntil([&] { return s->answers >= n; }));
  }

  lqtest::LoopbackService service;
};

TEST_F(ListBases, ListsAreBuiltAfterCreateModelWithTheControlsAsked) {
  struct Row {
    bool header, footer;
  } rows[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.header) + std::to_string(row.footer));
    auto s = kit::make<ItemsScreen>();
    s->initWithShowBackButton(true, row.header, row.footer);
    s->loadViewIfNeeded();
    EXPECT_FALSE(s->tableExistedAtCreateModel);
    ASSERT_NE(s->tableView(), nullptr);
    EXPECT_EQ(s->tableView()->superview(), s->view());
    // The screen inherits from several bases, so the cast picks the delegate part and its address;
    // comparing with the plain screen pointer could fail for the same object.
    EXPECT_EQ(s->tableView()->delegate().get(), static_cast<kit::TableViewDelegate*>(s.get()));
    EXPECT_EQ(s->tableView()->frame(), (kit::Rect{0, 0, 375, 667}));
    EXPECT_EQ(s->header() != nullptr, row.header);
    EXPECT_EQ(s->footer() != nullptr, row.footer);
    EXPECT_TRUE(s->showTopBtn());
  }
  auto group = kit::make<VZBaseGroupTableVC>();
  group->initWithShowBackButton(true, true, true);
  group->loadViewIfNeeded();
  EXPECT_EQ(group->tableView()->style(), kit::TableViewStyle::Grouped);
  auto collection = kit::make<VZCollectionBaseVC>();
  collection->initWithShowBackButton(true, true, true);
  collection->loadViewIfNeeded();
  ASSERT_NE(collection->collectionView(), nullptr);
  EXPECT_EQ(collection->collectionView()->collectionViewLayout(), collection->colletionLayout());
  EXPECT_DOUBLE_EQ(collection->collectionView()->contentInset().top, 64);
}

// The counter moves only with pages that arrived. The first page leaves it at 0, the failed one
// does not change it, the repeated request for page 1 makes it 1 and the empty page makes it 2.
TEST_F(ListBases, PagesMoveTheFooterBetweenHiddenIdleAndNoMoreData) {
  auto s = kit::make<ItemsScreen>();
  s->initWithShowBackButton(true, true, true);
  show(s);

  // An empty first page hides the footer.
  service.onJson("mapi/items", page(0));
  s->header()->beginRefreshing();
  waitForAnswers(s, 1);
  EXPECT_FALSE(s->header()->isRefreshing());
  EXPECT_TRUE(s->footer()->isHidden());

  // A full first page shows it, idle.
  service.onJson("mapi/items", page(20));
  s->header()->beginRefreshing();
  waitForAnswers(s, 2);
  EXPECT_FALSE(s->footer()->isHidden());
  EXPECT_EQ(s->footer()->state(), lq::RefreshState::Idle);

  // A failed next page leaves the counter and the footer ready to try again.
  service.on("mapi/items", {500, "oops"});
  s->footer()->beginRefreshing();
  waitForAnswers(s, 3);
  EXPECT_EQ(s->pager().page(), 0);
  EXPECT_EQ(s->footer()->state(), lq::RefreshState::Idle);
  EXPECT_EQ(s->items.size(), 20u);

  service.onJson("mapi/items", page(5));
  s->footer()->beginRefreshing();
  waitForAnswers(s, 4);
  EXPECT_EQ(s->pager().page(), 1);
  EXPECT_EQ(service.requests().back().field("page_index"), "1") << "the failed page was asked for again";
  EXPECT_EQ(s->items.size(), 25u);

  // An empty next page that arrived: no more data.
  service.onJson("mapi/items", page(0));
  s->footer()->beginRefreshing();
  waitForAnswers(s, 5);
  EXPECT_EQ(s->footer()->state(), lq::RefreshState::NoMoreData);
  // An empty page still arrived, so it counts although the list stays at 25 items.
  EXPECT_EQ(s->pager().page(), 2);

  // A new first page starts over.
  service.onJson("mapi/items", page(3));
  s->header()->beginRefreshing();
  waitForAnswers(s, 6);
  // The footer had reached no more data; a first page with items must make it usable again.
  EXPECT_EQ(s->footer()->state(), lq::RefreshState::Idle);
}

TEST_F(ListBases, APageThatArrivedReplacesOrExtendsTheListAndShowsTheEmptyText) {
  auto s = kit::make<VZTableBaseVC>();
  s->initWithShowBackButton(true, true, true);
  s->loadViewIfNeeded();
  // The leftover 9 shows that a first page replaces the list instead of adding to it.
  std::vector<int> list{9};
  s->pageLoaded(list, std::vector<int>{1, 2}, true, "还没有内容");
  EXPECT_EQ(list, (std::vector<int>{1, 2}));
  EXPECT_TRUE(s->emptyLabel()->isHidden());
  s->pageLoaded(list, std::vector<int>{3}, false, "还没有内容");
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
  // One first and one next page give 2 here, while ItemsScreen would stand at 1 because it sets
  // its first page to 0.
  EXPECT_EQ(s->pager().page(), 2);
  s->pageLoaded(list, std::vector<int>{}, true, "还没有内容");
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(s->emptyLabel()->isHidden());
  EXPECT_EQ(s->emptyLabel()->text(), "还没有内容");
  EXPECT_TRUE(s->footer()->isHidden()) << "an empty first page has no next page";
}

TEST_F(ListBases, OfflineLoadMoreEndsAtOnceWithoutARequest) {
  auto s = kit::make<ItemsScreen>();
  s->initWithShowBackButton(true, true, true);
  show(s);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // Waits until the screen itself sees the change, since the load asks checkNetWork() and not the
  // test's setting.
  ASSERT_TRUE(lqtest::runUntil([&] { return !s->checkNetWork(); }));
  size_t before = service.requestCount();
  s->footer()->beginRefreshing();
  // Read straight after the start, without moving the clock or waiting, so the footer must have
  // ended within the call.
  EXPECT_EQ(s->footer()->state(), lq::RefreshState::Idle);
  EXPECT_EQ(service.requestCount(), before);
}

TEST_F(ListBases, NoNetworkViewGivesWayToEveryLoadAndItsTapRefreshes) {
  auto s = kit::make<ItemsScreen>();
  s->initWithShowBackButton(true, true, true);
  show(s);
  service.onJson("mapi/items", page(1));
  auto noNet = s->noNetView();
  EXPECT_EQ(noNet->frame(), (kit::Rect{0, 120, 375, 154}));
  EXPECT_EQ(noNet->superview(), nullptr) << "the getter does not place it";
  s->view()->addSubview(noNet);
  // Loading more must take the view away before any answer arrives.
  s->loadMoreData();
  EXPECT_EQ(noNet->superview(), nullptr);

  s->view()->addSubview(noNet);
  kit::input::tap(noNet);
  EXPECT_EQ(noNet->superview(), nullptr);
  EXPECT_TRUE(s->header()->isRefreshing()) << "the tap starts the header's refresh";

  ASSERT_TRUE(service.waitForRequests(2));  // the next page and the refresh
  // Taken once both requests have reached the service, so a late one cannot be blamed on the
  // screen without a header.
  size_t sent = service.requestCount("mapi/items");
  auto headless = kit::make<ItemsScreen>();
  headless->initWithShowBackButton(true, false, true);
  headless->loadViewIfNeeded();
  headless->view()->addSubview(headless->noNetView());
  headless->benginLoadData();
  EXPECT_EQ(headless->noNetView()->superview(), nullptr);
  // Gives a delayed refresh time to show itself before the count is compared.
  lqtest::clock().advance(1);
  EXPECT_EQ(service.requestCount("mapi/items"), sent) << "without a header only the view goes";
}

// The button appears on an upward move far enough down the list and hides on a downward move or
// close to the top. From 300 to 250 it appears, moves of a few points leave it alone, and at 95 it
// goes although the list is still moving up.
TEST_F(ListBases, BackToTopButtonFollowsTheScrollDirectionPastTheThresholds) {
  auto s = kit::make<ItemsScreen>();
  s->initWithShowBackButton(true, false, false);
  show(s);
  auto table = s->tableView();
  // Tall enough for the offsets used below to be real scroll positions in a 667 point high view.
  table->setContentSize({375, 3000});
  auto button = s->toTopBtn();
  // Leaves 9 points to the right and bottom edges: 325 + 41 is 366 of 375, and 617 + 41 is 658 of
  // 667.
  EXPECT_EQ(button->frame(), (kit::Rect{325, 617, 41, 41}));
  struct Step {
    double y;
    bool visible;
    const char* why;
  } steps[] = {
      {300, false, "scrolling down keeps it hidden"},
      {250, true, "up by 50 while 250 down"},
      {258, true, "a jitter of 8 changes nothing"},
      {242, true, "nor 8 the other way"},
      {95, false, "back near the top"},
      {300, false, "down again"},
  };
  for (const auto& step : steps) {
    table->setContentOffset({0, step.y});
    lqtest::clock().advance(0.5);
    EXPECT_EQ(!button->isHidden(), step.visible) << step.why;
  }

  // Two screens of the class share the remembered offset.
  auto other = kit::make<ItemsScreen>();
  other->initWithShowBackButton(true, false, false);
  other->loadViewIfNeeded();
  other->tableView()->setContentOffset({0, 900});
  EXPECT_FLOAT_EQ(VZTableBaseVC::lastTopButtonOffset(), 900);
  // This table last stood at 300, so by its own history 895 would be a long way down. Measured
  // from the shared 900 it is 5 up, too little to show the button.
  table->setContentOffset({0, 895});
  lqtest::clock().advance(0.5);
  EXPECT_TRUE(button->isHidden()) << "5 up from the other screen's offset is no move";
}

TEST_F(ListBases, BackToTopScrollsToTheOffsetOfEachBase) {
  auto plain = kit::make<VZTableBaseVC>();
  plain->initWithShowBackButton(true, false, false);
  plain->loadViewIfNeeded();
  auto group = kit::make<VZBaseGroupTableVC>();
  group->initWithShowBackButton(true, false, false);
  group->loadViewIfNeeded();
  plain->tableView()->setContentOffset({0, 500});
  group->tableView()->setContentOffset({0, 500});
  // The touch event is sent straight to the button, so neither screen has to be in a window.
  plain->toTopBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  group->toTopBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  lqtest::clock().advance(1);
  // The targets are negative because the list rests below the top of its frame; the grouped base
  // goes 10 points further than the plain one.
  EXPECT_DOUBLE_EQ(plain->tableView()->contentOffset().y, -64);
  EXPECT_DOUBLE_EQ(group->tableView()->contentOffset().y, -74);
}

}  // namespace

namespace {

// How each list base ends its refresh controls after a load, driven directly.
TEST(ListBaseEnds, EachBaseEndsItsControlsItsOwnWay) {
  enum Kind { Plain, Group, Collection };
  enum Footer { Hidden, Idle, NoMore };
  // The bases differ in one case, an empty next page: the plain and grouped tables report no more
  // data, while the collection hides its footer. An empty first page hides the footer in all
  // three.
  struct Row {
    Kind kind;
    bool isHeader;
    size_t count;
    Footer footer;
  } rows[] = {
      {Plain, true, 0, Hidden},    {Plain, true, 3, Idle},         {Plain, false, 0, NoMore},
      {Plain, false, 3, Idle},     {Group, true, 0, Hidden},       {Group, true, 3, Idle},
      {Group, false, 0, NoMore},   {Group, false, 3, Idle},        {Collection, true, 0, Hidden},
      {Collection, true, 3, Idle}, {Collection, false, 0, Hidden}, {Collection, false, 3, Idle},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.kind) + (row.isHeader ? " header " : " footer ") + std::to_string(row.count));
    std::shared_ptr<lq::RefreshHeader> header;
    std::shared_ptr<lq::RefreshFooter> footer;
    // The three screens are of different types, so each branch wraps its own finishing call, and
    // the checks below stay the same for all.
    std::function<void()> finish;
    // Holds the screen under a common type while its header and footer are being checked.
    std::shared_ptr<kit::ViewController> keep;
    if (row.kind == Plain) {
      auto s = kit::make<VZTableBaseVC>();
      s->initWithShowBackButton(true, true, true);
      s->loadViewIfNeeded();
      header = s->header(), footer = s->footer(), keep = s;
      finish = [s, row] { s->loadDataFinishWithHeader(row.isHeader, row.count); };
    } else if (row.kind == Group) {
      auto s = kit::make<VZBaseGroupTableVC>();
      s->initWithShowBackButton(true, true, true);
      s->loadViewIfNeeded();
      header = s->header(), footer = s->footer(), keep = s;
      finish = [s, row] { s->loadDataFinishWithHeader(row.isHeader, row.count); };
    } else {
      auto s = kit::make<VZCollectionBaseVC>();
      s->initWithShowBackButton(true, true, true);
      s->loadViewIfNeeded();
      header = s->header(), footer = s->footer(), keep = s;
      finish = [s, row] { s->loadDataFinishWithHeader(row.isHeader, row.count); };
    }
    // Starts the control that the row is about, so the finishing call has a running refresh to
    // end.
    if (row.isHeader) {
      header->beginRefreshing();
    } else {
      footer->beginRefreshing();
    }
    finish();
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_FALSE(footer->isRefreshing()) << "no control is left spinning";
    EXPECT_EQ(footer->isHidden(), row.footer == Hidden);
    // Together with the hidden check this covers the three outcomes: an idle footer is neither
    // hidden nor out of data.
    EXPECT_EQ(footer->state() == lq::RefreshState::NoMoreData, row.footer == NoMore);
  }
}

}  // namespace

namespace {

// The refresh controls, the back-to-top button and the no-network view act on their screen
// without keeping it: a closed list screen goes away.
TEST(ListBaseLifetime, ClosedListScreensAreNotKeptByTheirControls) {
  // Builds a full screen and hands back only a weak pointer. The parameter holds the last outside
  // reference, so once the call is over the screen can live on only through its own controls.
  auto build = [](auto screen) {
    screen->initWithShowBackButton(true, true, true);
    screen->loadViewIfNeeded();
    // This getter and the next are called for their effect: the button and the no-network view
    // must exist, or their hold on the screen would go untested.
    screen->toTopBtn();
    screen->noNetView();
    EXPECT_NE(screen->header(), nullptr);
    EXPECT_NE(screen->footer(), nullptr);
    return std::weak_ptr<kit::ViewController>(screen);
  };
  std::weak_ptr<kit::ViewController> screens[] = {
      build(kit::make<VZTableBaseVC>()),
      build(kit::make<VZBaseGroupTableVC>()),
      build(kit::make<VZCollectionBaseVC>()),
  };
  // The index names the base that was kept: 0 plain, 1 grouped, 2 collection.
  for (size_t i = 0; i < std::size(screens); ++i) EXPECT_TRUE(screens[i].expired()) << i;
}

}  // namespace
