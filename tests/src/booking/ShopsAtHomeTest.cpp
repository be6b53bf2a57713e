// The shops serving at home and the style-or-shop choice against the loopback service: the shop
// request's form, sorting, paging and the empty list; the switch, the keyword's way between the
// lists and screens, the search input and the shared top bar.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "booking/VZGoodsAndStoreVC.h"
#include "booking/VZStoreToHomeVC.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/SegmentedControl.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "service/orders/AffirExtinfo.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/base/VZBaseSearchCtl.h"
#include "ui/base/VZBaseVC.h"
#include "ui/search/VZSearchTextBar.h"

using json = nlohmann::json;

namespace {

// Runs the shop list and the style-or-shop screen against canned JSON answers and checks both
// ends: the form fields each request carried, and the rows, texts and views that follow from the
// answer. The fixture's helpers push a screen, wait for the request with a given number on a path,
// and return its fields. Those numbers count up through a test, so adding or removing a load
// shifts the ones after it. A request having been sent does not mean its answer was handled, hence
// the separate waits on the list's contents.
constexpr const char* kShops = "mapi/search_home_store";
constexpr const char* kStyles = "mapi/search_home_goods";

// Wraps the content in the envelope of a successful answer, marked by code "1"; the refusal in the
// address test uses another code and has no content.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// Ids run from first to first + count - 1 and appear in the names, so shops(13, 2) follows on from
// shops(1, 12) with 13 and 14. Twelve shops fill one page of the size the list asks for.
json shops(int first, int count) {
  json list = json::array();
  for (int i = first; i < first + count; ++i)
    list.push_back({{"id", i},
                    {"store_name", "上门美甲店" + std::to_string(i)},
                    {"store_area", "杭州-西湖区"},
                    {"post_num", i},
                    {"subscribe_count", 2 * i},
                    {"store_latitude", 30.26},
                    {"store_longitude", 120.16},
                    {"is_subscribe", 2}});
  return list;
}

// Starts each test with a filled form, a full page of shops and an empty style list, above a bare
// root screen. A test that needs other answers registers them before it triggers the request.
class ShopsAtHome : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    // The model is a shared instance that one test moves to another city, so the city is set anew
    // before each test.
    GlobalDataModel::sharedInstance()->setUser_selected_city(std::string("杭州市"));
    form->subscribe_year = "2016-3-5";
    // Slots count half hours from midnight: 14:00 is 14 * 2 = 28, the value the request test
    // expects as service_time.
    form->subscribe_hour = AffirExtinfo::halfHourSlotOf("14:00");
    form->locationOfToHome = {30.25, 120.5};
    service.onJson(kShops, answer(shops(1, 12)));
    service.onJson(kStyles, answer(json::array()));
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  // Pushes without animation, then lays out and lets the loop turn briefly, so that work queued by
  // the new screen can run before the test goes on.
  void push(const std::shared_ptr<kit::ViewController>& screen) {
    nav->pushViewController(screen, false);
    window->layoutIfNeeded();
    lqtest::runUntil([] { return false; }, 0.05);
  }
  // Form and keyword are set before the push, so they are in place when the screen appears. The
  // tests then call loadData themselves.
  std::shared_ptr<VZStoreToHomeVC> openShops(std::optional<std::string> keyword = std::nullopt) {
    auto list = kit::make<VZStoreToHomeVC>();
    list->initWithShowBackButton(false, true, true);
    list->setAffirExtinfo(form);
    list->setSearchText(std::move(keyword));
    push(list);
    return list;
  }
  // Unlike with openShops, callers need no load call: they wait for the styles request straight
  // after opening.
  std::shared_ptr<VZGoodsAndStoreVC> openChoice() {
    auto choice = kit::make<VZGoodsAndStoreVC>();
    choice->initWithShowBackButton(true);
    choice->setAffirExtinfo(form);
    push(choice);
    return choice;
  }
  // Waits until the path has been asked count times, then returns the newest request, which may be
  // a later one if more have arrived. A missed count fails the test without stopping it, so an
  // empty history yields a blank request rather than back() on an empty vector, which would be
  // undefined.
  lqtest::LoopbackService::Request lastTo(const char* path, size_t count) {
    EXPECT_TRUE(waitFor(path, count)) << path << " " << count;
    auto sent = requestsTo(path);
    return sent.empty() ? lqtest::LoopbackService::Request{} : sent.back();
  }
  // Calls the list's selection handler directly in place of a tap. The index also picks the item
  // passed along, so it must lie within the header's items: 0 is recommended, 1 is sales.
  static void sortBy(VZStoreToHomeVC& list, long index) {
    list.didSelectedSegmentView(*list.headerView(), *list.headerView()->items()[static_cast<size_t>(index)], index);
  }
  // The screen presented over the navigation, as the search input is.
  std::shared_ptr<VZBaseSearchCtl> presentedInput() {
    // The input comes wrapped in a navigation controller of its own, so it is taken from the top
    // of that stack. A timeout or another kind of screen gives null.
    lqtest::runUntil([&] { return nav->presentedViewController() != nullptr; }, 2);
    auto presented = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
    return presented ? std::dynamic_pointer_cast<VZBaseSearchCtl>(presented->topViewController()) : nullptr;
  }

  // One object handed to the screens by pointer, so a change made after a screen is open can reach
  // its next request.
  std::shared_ptr<AffirExtinfo> form = kit::make<AffirExtinfo>();
  std::shared_ptr<kit::ViewController> root;
};

TEST_F(ShopsAtHome, TheRequestCarriesTheFormTheSortAndOnlyAKeywordThatIsNotBlank) {
  const struct {
    std::optional<std::string> keyword;
    const char* sent;  // nullptr: no "search_content"
  } rows[] = {{std::nullopt, nullptr}, {"", nullptr}, {"  ", nullptr}, {"法式", "法式"}};
  // Each row loads once and the service keeps counting, so the rows wait for requests 1, 2, 3 and
  // 4 in turn.
  size_t count = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keyword.value_or("(none)"));
    auto list = openShops(row.keyword);
    list->loadData();
    const auto sent = lastTo(kShops, ++count);
    // The model holds 杭州市, while the request carries the name without its final 市.
    EXPECT_EQ(sent.field("city"), "杭州");
    EXPECT_TRUE(sent.hasField("geoID"));
    EXPECT_EQ(sent.field("service_day"), "2016-3-5");
    EXPECT_EQ(sent.field("service_time"), "28");
    // Compared as numbers so that the way the coordinate is written does not matter; 30.25 and
    // 120.5 have exact binary forms, so equality holds.
    EXPECT_EQ(std::stod(sent.field("latitude")), 30.25);
    EXPECT_EQ(std::stod(sent.field("longitude")), 120.5);
    EXPECT_EQ(sent.field("order"), "recommend*desc");
    EXPECT_EQ(sent.field("page_index"), "0");
    EXPECT_EQ(sent.field("page_size"), "12");
    // A blank keyword must leave the field out altogether; sending it with blank text would fail
    // here.
    EXPECT_EQ(sent.hasField("search_content"), row.sent != nullptr);
    if (row.sent) {
      EXPECT_EQ(sent.field("search_content"), row.sent);
    }
    // Returns to the root so that the next row starts from the same stack.
    nav->popViewControllerAnimated(false);
  }
}

// Home stands on 上海 while the service address lies in 杭州: both lists ask for the shops that
// come to the address, not for Home's city; an address no shop comes to shows the service's word
// for it in place of the list.
TEST_F(ShopsAtHome, BothListsFollowTheServiceAddressAndShowARefusalInPlaceOfTheList) {
  GlobalDataModel::sharedInstance()->setUser_selected_city(std::string("上海市"));
  // With an address on the form the requests carry it and leave out the city; the request test
  // above sets no address and expects the city instead.
  form->subscribe_address = "杭州市上城区延安路98号 10楼";
  auto choice = openChoice();
  const auto styles = lastTo(kStyles, 1);
  EXPECT_EQ(styles.field("subscribe_address"), "杭州市上城区延安路98号 10楼");
  EXPECT_EQ(std::stod(styles.field("latitude")), 30.25);
  EXPECT_FALSE(styles.hasField("city"));
  choice->topSegmentControl()->setSelectedSegmentIndex(1);
  choice->topSegmentControl()->sendActionsForControlEvents(kit::ControlEventValueChanged);
  const auto shops = lastTo(kShops, 1);
  EXPECT_EQ(shops.field("subscribe_address"), "杭州市上城区延安路98号 10楼");
  EXPECT_FALSE(shops.hasField("city")) << "Home's city is not the booking's";
  // The rows must be there first, otherwise the later check for an empty list would pass without
  // showing that the refusal removed them.
  ASSERT_TRUE(lqtest::runUntil([&] { return choice->storeToHomeVC()->storeListArray().size() == 12; }, 5));

  // The address changed to one in 北京, where no shop serves at home: the refusal's message, no
  // list (neither the shops shown before nor any of another city).
  const std::string refusal = "北京暂无可上门服务的店铺，请换一个服务地址";
  // The refusal holds two texts, a short "msg" and the "message" meant for the user; the checks
  // below accept the second one.
  const std::string refused = json{{"code", "700101"}, {"msg", "outside"}, {"message", refusal}}.dump();
  service.onJson(kShops, refused);
  service.onJson(kStyles, refused);
  form->subscribe_address = "北京市东城区东长安街1号";
  auto list = choice->storeToHomeVC();
  list->loadData();
  lastTo(kShops, 2);
  // The request is already out, but the old rows stay until its answer is handled, so this waits
  // for the list to empty.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeListArray().empty(); }, 5));
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  ASSERT_TRUE(list->emptyLabel());
  EXPECT_FALSE(list->emptyLabel()->isHidden());
  EXPECT_EQ(list->emptyLabel()->text(), refusal);

  // Opens a second choice now that the styles path refuses too. Its load is the second styles
  // request of the test, one for each choice opened.
  auto again = openChoice();
  lastTo(kStyles, 2);
  auto goods = std::dynamic_pointer_cast<VZBaseVC>(again->orderToHomeVC());
  ASSERT_TRUE(goods);
  ASSERT_TRUE(lqtest::runUntil([&] { return !goods->emptyLabel()->isHidden(); }, 5));
  EXPECT_EQ(goods->emptyLabel()->text(), refusal);
  // Moves the test clock on and lets the loop run, so that a transition still under way does not
  // end up in the picture or the text check.
  lqtest::clock().advance(3);
  lqtest::runUntil([] { return false; }, 0.2);
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-booking-at-home-refused.png");
  EXPECT_TRUE(lqtest::showsReadably(*window, {refusal}));
}

TEST_F(ShopsAtHome, ASortChangeStartsAgainFromTheFirstPageAndScrollsToTheTop) {
  auto list = openShops();
  list->loadData();
  lastTo(kShops, 1);
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeListArray().size() == 12; }, 5));
  // The resting position is the negative top inset, not 0, because the rows start below the 64 at
  // the top and the sort bar.
  const double top = -list->tableView()->contentInset().top;
  EXPECT_EQ(top, -(64 + VZStoreToHomeVC::kSortBarHeight));

  list->loadMoreData();
  EXPECT_EQ(lastTo(kShops, 2).field("page_index"), "1");
  // The canned answer has not changed, so the second page brings ids 1 to 12 again. The list
  // appends them without dropping repeats: 12 + 12 = 24.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeListArray().size() == 24; }, 5));
  // Scrolls away from the top first, so that the return to it can be observed.
  list->tableView()->setContentOffset({0, 900}, false);

  service.onJson(kShops, answer(shops(100, 3)));
  sortBy(*list, 1);
  const auto sales = lastTo(kShops, 3);
  EXPECT_EQ(sales.field("order"), "sales_num*desc");
  EXPECT_EQ(sales.field("page_index"), "0");
  // Three rows, not 24 + 3 = 27, show that the new order replaces the list instead of adding to
  // it.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeListArray().size() == 3; }, 5));
  lqtest::clock().advance(1);
  // The scroll back may be animated, so the offset is awaited before it is compared.
  lqtest::runUntil([&] { return list->tableView()->contentOffset().y == top; }, 2);
  EXPECT_EQ(list->tableView()->contentOffset().y, top);

  sortBy(*list, 0);
  EXPECT_EQ(lastTo(kShops, 4).field("order"), "recommend*desc");
}

TEST_F(ShopsAtHome, AFailedNextPageKeepsTheRowsAndIsAskedForAgain) {
  auto list = openShops();
  // The answers are used up in order: a full first page, a failure, then the two shops of the
  // second page.
  service.onSequence(kShops, {{200, answer(shops(1, 12))}, {503, ""}, {200, answer(shops(13, 2))}});
  list->loadData();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeListArray().size() == 12; }, 5));
  list->loadMoreData();
  EXPECT_EQ(lastTo(kShops, 2).field("page_index"), "1");
  // A failed page changes nothing that could be waited for, so the loop gets a fixed time before
  // the rows are counted.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(list->storeListArray().size(), 12u);
  list->loadMoreData();
  // The page number may move on only after a page has arrived. Had the failure advanced it, this
  // request would ask for page 2 and shops 13 and 14 would be passed over.
  EXPECT_EQ(lastTo(kShops, 3).field("page_index"), "1");
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeListArray().size() == 14; }, 5));
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 14);
}

TEST_F(ShopsAtHome, ShopsAreDrawnAndNoShopShowsTheEmptyText) {
  auto list = openShops();
  list->loadData();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeListArray().size() == 12; }, 5));
  window->layoutIfNeeded();
  EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, 0}).height(), VZStoreToHomeVC::kRowHeight);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"推荐", "销量", "上门美甲店1"}));

  // An empty page is a successful answer, so the list shows its own fixed text here, whereas a
  // refusal shows the service's message.
  service.onJson(kShops, answer(json::array()));
  list->loadData();
  lastTo(kShops, 2);
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeListArray().empty(); }, 5));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {VZStoreToHomeVC::kEmptyText}));
}

TEST_F(ShopsAtHome, TheChoiceOpensOnStylesAndTheFirstSwitchLoadsTheShops) {
  auto choice = openChoice();
  lastTo(kStyles, 1);
  // Leaves time for a stray shop request to turn up, so that a count of zero means the shops
  // really wait for the first switch.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount(kShops), 0u);
  EXPECT_EQ(choice->topSegmentControl()->selectedSegmentIndex(), 0);
  // The last subview is drawn on top, so this tells which of the two lists the user sees.
  EXPECT_EQ(choice->view()->subviews().back(), choice->orderToHomeVC()->view());
  EXPECT_TRUE(choice->rightSearchBtn()->superview());
  window->layoutIfNeeded();
  // The switch draws its own titles.
  EXPECT_EQ(choice->topSegmentControl()->titleForSegmentAtIndex(0), "款式");
  EXPECT_EQ(choice->topSegmentControl()->titleForSegmentAtIndex(1), "店铺");
  EXPECT_TRUE(choice->topSegmentControl()->superview() && !choice->topView()->isHidden());
  EXPECT_TRUE(lqtest::showsReadably(*window));

  choice->topSegmentControl()->setSelectedSegmentIndex(1);
  // The index is set first because the event's handler has to find the new selection; together the
  // two lines stand in for a tap on the segment.
  choice->topSegmentControl()->sendActionsForControlEvents(kit::ControlEventValueChanged);
  EXPECT_EQ(lastTo(kShops, 1).field("page_index"), "0");
  EXPECT_EQ(choice->view()->subviews().back(), choice->storeToHomeVC()->view());
  ASSERT_TRUE(lqtest::runUntil([&] { return choice->storeToHomeVC()->storeListArray().size() == 12; }, 5));
  lqtest::clock().advance(1);
  lqtest::runUntil([] { return false; }, 0.2);
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-booking-style-or-shop.png");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"推荐", "销量", "上门美甲店1"}));
}

TEST_F(ShopsAtHome, AKeywordPushesAResultScreenThatSearchesInPlaceAndCarriesItBetweenTheLists) {
  auto entry = openChoice();
  entry->topSegmentControl()->setSelectedSegmentIndex(1);
  entry->topSegmentControlValueChanged(*entry->topSegmentControl());
  lastTo(kShops, 1);

  entry->textSearchWithKeyword("法式");
  // The entry screen must not search itself: a keyword there opens a new screen of the same class,
  // which is taken from the top of the stack.
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != entry; }, 2));
  auto result = std::dynamic_pointer_cast<VZGoodsAndStoreVC>(nav->topViewController());
  ASSERT_TRUE(result);
  window->layoutIfNeeded();
  EXPECT_TRUE(result->isSearchResult());
  // The same form object goes along, not a copy, so both screens work on one booking. The chosen
  // segment carries over too.
  EXPECT_EQ(result->affirExtinfo(), form);
  EXPECT_EQ(result->topSegmentControl()->selectedSegmentIndex(), 1);
  // The result screen has no search icon; its keyword bar takes over that part.
  EXPECT_FALSE(result->rightSearchBtn());
  EXPECT_EQ(result->searchTextBar()->textLabel()->text(), "法式");
  // The result's list asks for the keyword's shops (other lists' requests may arrive in between).
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        const auto sent = requestsTo(kShops);
        return std::any_of(sent.begin(), sent.end(), [](const auto& r) { return r.field("search_content") == "法式"; });
      },
      5));
  ASSERT_TRUE(lqtest::runUntil([&] { return !result->storeToHomeVC()->storeListArray().empty(); }, 5));
  window->layoutIfNeeded();
  EXPECT_EQ(result->view()->subviews().back(), result->searchTextBar());
  // The list starts lower than on the entry screen by exactly the height of the keyword bar, so
  // the bar does not cover its sort buttons.
  EXPECT_EQ(result->storeToHomeVC()->view()->frame().minY(),
            entry->storeToHomeVC()->view()->frame().minY() + VZGoodsAndStoreVC::kSearchTextBarHeight);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"法式", "推荐", "销量", "上门美甲店1"}));

  // The keyword goes with the switch to the styles.
  const size_t styles = service.requestCount(kStyles);
  result->topSegmentControl()->setSelectedSegmentIndex(0);
  result->topSegmentControlValueChanged(*result->topSegmentControl());
  EXPECT_EQ(lastTo(kStyles, styles + 1).field("search_content"), "法式");
  EXPECT_EQ(result->searchTextForGoods(), "法式");

  // A result screen searches in place.
  result->textSearchWithKeyword("猫眼");
  EXPECT_EQ(lastTo(kStyles, styles + 2).field("search_content"), "猫眼");
  // Gives a screen pushed by mistake time to appear before the top of the stack is checked.
  lqtest::runUntil([] { return false; }, 0.1);
  EXPECT_EQ(nav->topViewController(), result);
  EXPECT_EQ(result->searchTextBar()->textLabel()->text(), "猫眼");
}

TEST_F(ShopsAtHome, TheKeywordBarOpensTheInputWithItsKeywordOrEmptyAfterTheClearButton) {
  // Builds the result screen by hand. The result flag, the keyword and the segment are set before
  // the push, so the screen comes up with its bar and loads the shops first.
  auto result = kit::make<VZGoodsAndStoreVC>();
  result->initWithShowBackButton(true);
  result->setAffirExtinfo(form);
  result->setIsSearchResult(true);
  result->setSearchTextForStore(std::string("法式"));
  result->setSelectedSegmentIndex(1);
  push(result);
  lastTo(kShops, 1);

  const struct {
    bool clear;
    const char* text;
  } rows[] = {{false, "法式"}, {true, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.clear);
    const auto& bar = result->searchTextBar();
    // The bar is told which of its buttons was hit: the tap area opens the input with the current
    // keyword, the clear button opens it blank.
    bar->buttonClicked(row.clear ? *bar->clearBtn() : *bar->tapArea());
    auto input = presentedInput();
    ASSERT_TRUE(input);
    // A missing search text and an empty one count as the same here.
    EXPECT_EQ(input->searchText().value_or(""), row.text);
    EXPECT_EQ(input->type(), 1);
    // The input has to be gone before the next row, or presentedInput would find the old one at
    // once and return it.
    nav->dismissViewControllerAnimated(false);
    lqtest::runUntil([&] { return nav->presentedViewController() == nullptr; }, 2);
  }
}

TEST_F(ShopsAtHome, GoingBackLeavesNothingInTheSharedTopBar) {
  auto choice = openChoice();
  // These pointers keep the icon and the control alive after the screen has gone, so that their
  // superviews can still be examined.
  auto icon = choice->rightSearchBtn();
  auto control = choice->topSegmentControl();
  ASSERT_TRUE(icon && control);
  EXPECT_EQ(control->superview(), choice->topView());
  // The icon ends 10 short of the bar's right edge.
  EXPECT_EQ(icon->frame().maxX(), choice->topView()->frame().width() - 10);
  choice->goBack();
  lqtest::runUntil([&] { return nav->topViewController() == root; }, 2);
  // The bar outlives the screen that filled it, so a control left inside would still show above
  // the screen returned to.
  EXPECT_FALSE(control->superview());
  EXPECT_FALSE(icon->superview());
}

}  // namespace
