// The search screens against the development service: the main search's tabs each open results
// from the sample data, the post and user results page, a user is followed from the results and
// the next search shows her followed, and the tutorial search pages past its first page.
#include "DevServiceFixture.h"
#include "kit/controls/Button.h"
#include "kit/controls/SearchBar.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "search/VZHomeSearchVC.h"
#include "search/VZSearchMainController.h"
#include "search/filters/VZTypeView.h"
#include "search/history/VZSearchTagView.h"
#include "search/results/VZHomeSearchPostVC.h"
#include "search/results/VZSearchPostResultController.h"
#include "search/results/VZSearchUserCell.h"
#include "search/results/VZSearchUserResultController.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZSearchRoutes.h"

namespace devtest {
namespace {

// Each test starts with a plain home screen at the root of a navigation controller in a visible
// window. Tests push search screens onto it, and whatever is on top shows where an action led.
class SearchScreens : public DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    auto home = kit::make<VZBaseVC>();
    home->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(home);
    window = lqtest::keyWindow(nav);
  }
  void TearDown() override {
    window->setHidden(true);
    DevServiceTest::TearDown();
  }
  void settle(double seconds = 0.3) {
    // The condition is never true, so this runs the loop for the whole time given and its result
    // is of no interest. It gives replies time to arrive where there is no single condition to
    // wait for.
    lqtest::runUntil([] { return false; }, seconds);
    // The test clock moves only after the real wait, and runPending() then runs what has come due,
    // including work that the replies scheduled.
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
  }
  template <class Screen>
  std::shared_ptr<Screen> top() {
    // The result is null when the top screen is of another type, so a caller can use it as a test
    // of which screen opened.
    return std::dynamic_pointer_cast<Screen>(nav->topViewController());
  }
  void back() {
    // The pop is not animated, and settling afterwards lets the uncovered screen finish its work
    // before the test touches it again.
    nav->popViewControllerAnimated(false);
    settle();
  }
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(SearchScreens, MainSearchTabsOpenResultsAndAUserIsFollowedFromThem) {
  login();
  auto main = std::dynamic_pointer_cast<VZSearchMainController>(VZRoutes::searchMain());
  nav->pushViewController(main, false);
  ASSERT_TRUE(lqtest::runUntil([&] { return !main->tagView()->searchTags().empty(); }, 10));
  for (size_t tab = 0; tab < 4; ++tab) {
    SCOPED_TRACE(tab);
    main->typeView()->buttonSelectedAtIndex(tab);
    ASSERT_TRUE(lqtest::runUntil([&] { return !main->tagView()->searchTags().empty(); }, 10));
    // The word comes from the tab's own suggestions, so the test does not depend on particular
    // words in the sample data.
    main->searchBar()->setText(main->tagView()->searchTags().front());
    // Calling the search bar's handler directly stands for a tap on the search key.
    main->searchBarSearchButtonClicked(*main->searchBar());
    settle();
    ASSERT_NE(nav->topViewController(), main);
    // Only a tab that opens this type of results enters the branch. For the others it is enough
    // that a new screen has covered the main search.
    if (auto posts = top<VZSearchPostResultController>()) {
      // Pictures: the first page, then the next one.
      ASSERT_TRUE(lqtest::runUntil([&] { return !posts->resultArray().empty(); }, 10));
    }
    back();
  }

  // Users: every user (a blank key) pages twice; the first one is followed from her row.
  main->typeView()->buttonSelectedAtIndex(3);
  settle();
  auto users = kit::make<VZSearchUserResultController>();
  users->initWithShowBackButton(true, false, true);
  users->setSearchText("");
  nav->pushViewController(users, false);
  // A first page holds exactly 12 users, so any count above 12 after loadMoreData() shows that the
  // next page was added to the list and did not replace it.
  ASSERT_TRUE(lqtest::runUntil([&] { return users->dataArray().size() == 12; }, 10));
  users->loadMoreData();
  ASSERT_TRUE(lqtest::runUntil([&] { return users->dataArray().size() > 12; }, 10));
  settle();
  // Stays -1 when no user qualifies, which the assertion after the loop turns into a clear message
  // before the value is used as an index.
  int64_t row = -1;
  for (size_t i = 0; i < users->dataArray().size(); ++i) {
    const auto& u = users->dataArray()[i];
    const auto me = lq::convert::integerOf(json(GlobalDataModel::sharedInstance()->userId().value_or("")));
    // A follow_type of 2 or more counts as followed, and a missing one reads as 0, not followed.
    // The signed-in account is skipped, because the test needs somebody else to follow.
    if (u->follow_type.value_or(0) < 2 && u->user_id != me) {
      row = static_cast<int64_t>(i);
      break;
    }
  }
  ASSERT_GE(row, 0) << "a user not yet followed";
  // The id is kept because the search below replaces the list, after which the row number no
  // longer identifies her.
  const auto followedId = users->dataArray()[static_cast<size_t>(row)]->user_id;
  // The chosen row may lie far down the list, so it is brought into view and laid out before its
  // cell is requested.
  users->tableView()->scrollToRowAtIndexPath({0, row}, kit::TableViewScrollPosition::Middle, false);
  window->layoutIfNeeded();
  auto cell = std::dynamic_pointer_cast<VZSearchUserCell>(users->tableView()->cellForRowAtIndexPath({0, row}));
  ASSERT_TRUE(cell);
  cell->followBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  ASSERT_TRUE(lqtest::runUntil([&] { return cell->followBtn()->isSelected(); }, 10));

  // The next search shows her followed.
  users->textSearchWithKeyword(users->dataArray()[static_cast<size_t>(row)]->user_nick().value_or(""));
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        for (const auto& u : users->dataArray())
          if (u->user_id == followedId && u->follow_type.value_or(0) >= 2) return true;
        return false;
      },
      10));
}

TEST_F(SearchScreens, TutorialSearchPagesPastItsFirstPage) {
  auto results = kit::make<VZHomeSearchPostVC>();
  results->initWithShowBackButton(true, true, true);
  results->setSearchText("");
  nav->pushViewController(results, false);
  // Tutorials come ten to a page, unlike the twelve of the user list.
  ASSERT_TRUE(lqtest::runUntil([&] { return results->dataArray().size() == 10; }, 10));
  results->loadMoreData();
  ASSERT_TRUE(lqtest::runUntil([&] { return results->dataArray().size() > 10; }, 10));
  bool video = false;
  // The flag gathers over both pages, so one video post anywhere among them is enough.
  for (const auto& post : results->dataArray()) video = video || post->post_type == "video";
  EXPECT_TRUE(video);
}

// The group deals of a city page twice; a district and a word narrow them to the shops there.
TEST_F(SearchScreens, DealSearchPagesAndNarrowsToADistrict) {
  // The filters are set before the screen is pushed, so they are in place when it appears. A
  // nullopt word or district leaves that filter out, which gives the whole city's deals.
  auto open = [&](std::optional<std::string> words, std::optional<std::string> district) {
    auto results = kit::make<VZHomeSearchVC>();
    results->initWithShowBackButton(true);
    results->setType(1);
    results->setCity("上海");
    results->setLocationCity("上海");
    results->setDistrict(std::move(district));
    results->setSearchText(std::move(words));
    nav->pushViewController(results, false);
    return results;
  };
  auto all = open(std::nullopt, std::nullopt);
  // The feed view may not exist yet when the wait begins, so it is checked before its data is
  // read.
  ASSERT_TRUE(lqtest::runUntil([&] { return all->feedView() && all->feedView()->dataArray().size() == 10; }, 10));
  all->onFeedViewLoadMoreData();
  ASSERT_TRUE(lqtest::runUntil([&] { return all->feedView()->dataArray().size() > 10; }, 10));
  for (const auto& item : all->feedView()->dataArray()) {
    auto deal = std::dynamic_pointer_cast<VZCouponsItem>(item);
    // The feed holds items of a general type, and the cast gives null for anything but a deal.
    // Asserting stops the test before the shop is dereferenced below.
    ASSERT_TRUE(deal && deal->coupons_name && deal->store_info);
    EXPECT_TRUE(deal->store_info->store_name);
  }
  back();

  auto narrow = open("套餐", "徐汇区");
  ASSERT_TRUE(lqtest::runUntil([&] { return !narrow->feedView()->dataArray().empty(); }, 10));
  // Waiting for the first deals is not enough for a count, so anything still under way gets time
  // to land first.
  settle();
  // The unfiltered city filled a page of ten and went on. Fewer than ten shows that the word and
  // the district narrowed it.
  EXPECT_LT(narrow->feedView()->dataArray().size(), 10u);
  for (const auto& item : narrow->feedView()->dataArray()) {
    auto deal = std::dynamic_pointer_cast<VZCouponsItem>(item);
    ASSERT_TRUE(deal && deal->coupons_name && deal->store_info);
    EXPECT_NE(deal->coupons_name->find("套餐"), std::string::npos);
    // A shop without an area reads as an empty string, which contains no district, so it fails
    // here.
    EXPECT_NE(deal->store_info->store_area.value_or("").find("徐汇区"), std::string::npos);
  }
}

}  // namespace
}  // namespace devtest
