// The user search results and their rows, against the loopback service: pages, the empty text,
// the input page round trip, follow and unfollow; the row's counts, badges, nick fitting and
// reuse.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/SearchBar.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "kit/views/Input.h"
#include "search/VZSearchTextController.h"
#include "search/results/VZSearchUserCell.h"
#include "search/results/VZSearchUserResultController.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"

namespace {

using json = nlohmann::json;

// Passing nullopt leaves follow_type out of the record altogether, which differs from sending 0.
// The other counts are fixed, so the page test can expect 12 posts and 12345 fans, shown as 1.23万.
json user(int64_t id, const std::string& nick, std::optional<int64_t> followType = 0) {
  json u = {{"user_id", id},     {"user_name", "jqf10000" + std::to_string(id)},
            {"user_nick", nick}, {"user_type", 1},
            {"post_num", 12},    {"fans_num", 12345}};
  if (followType) u["follow_type"] = *followType;
  return u;
}

// Wraps the users in the reply the page reads: code "1" for success and the list under
// content.sqs. An empty list is still a successful reply, and that is what brings up the empty
// text.
std::string users(const std::vector<json>& list) {
  return json{{"code", "1"}, {"content", {{"pool", "user"}, {"sqs", list}}}}.dump();
}

// Builds the record directly, without JSON, so that a role or follow state can be missing or hold
// a value the row does not know.
std::shared_ptr<VZUserInfoItem> item(const std::string& nick, std::optional<int64_t> type,
                                     std::optional<int64_t> followType, std::optional<int64_t> posts = 0) {
  auto u = kit::make<VZUserInfoItem>();
  u->user_id = 5;
  u->setUser_nick(nick);
  u->setUser_type(type);
  u->follow_type = followType;
  u->post_num = posts;
  return u;
}

// ---- The row ----

TEST(UserRow, CountsUpToTenThousandInFullThenInTenThousands) {
  // The limit itself, 10000, is still written in full. Above it the value is divided by 10000 and
  // rounded to two places: 10001 gives 1.00 and 123456 gives 12.35. A missing count reads as 0.
  const std::pair<std::optional<int64_t>, const char*> rows[] = {
      {std::nullopt, "发帖 0"}, {0, "发帖 0"}, {10000, "发帖 10000"}, {10001, "发帖 1.00万"}, {123456, "发帖 12.35万"}};
  for (const auto& [value, text] : rows) EXPECT_EQ(VZSearchUserCell::countText("发帖", value), text) << text;
}

// Each test gets a new cell, and the fills within a test reuse that one cell as a scrolling table
// would.
class UserRowCell : public ::testing::Test {
 protected:
  void SetUp() override {
    cell = kit::make<VZSearchUserCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
    // The width of 375 is the right edge that the long nick is fitted against, so it is set before
    // any fill.
    cell->setFrame({0, 0, 375, VZSearchUserCell::kHeight});
  }
  std::shared_ptr<VZSearchUserCell> cell;
};

TEST_F(UserRowCell, BadgesByRoleAndTheLongNickFitted) {
  auto keeper = item("店主", 2, 0);
  keeper->verify_status = 1;
  cell->fillUserObject(keeper);
  const kit::Rect badge = cell->identifyView()->frame();
  EXPECT_EQ(badge.x(), cell->userName()->frame().maxX() + 3);
  EXPECT_EQ(badge.width(), 25);
  EXPECT_FALSE(cell->approvedView()->isHidden());
  EXPECT_EQ(cell->approvedView()->frame().x(), badge.maxX() + 3);

  // A nail technician never shows the verified badge.
  auto nailer = item("美甲师", 1, 0);
  nailer->verify_status = 1;
  // The same cell has just shown the verified badge for the shop keeper, so this fill has to hide
  // it, not merely refrain from showing it.
  cell->fillUserObject(nailer);
  EXPECT_EQ(cell->identifyView()->frame().width(), 33);
  EXPECT_TRUE(cell->approvedView()->isHidden());

  // A long nick on a shop keeper's row ends with its badge 3 points before the right edge, and
  // pushes the follow button down.
  cell->fillUserObject(item(std::string(40, 'W'), 2, 0));
  EXPECT_DOUBLE_EQ(cell->identifyView()->frame().maxX(), 375 - 3);
  // With a short nick there are 3 points between name and badge. Here the badge touches the name,
  // and the 3 points are kept at the right edge instead.
  EXPECT_DOUBLE_EQ(cell->identifyView()->frame().x(), cell->userName()->frame().maxX());
  EXPECT_EQ(cell->followBtn()->frame().y(), VZSearchUserCell::kFollowYBelowNick);
}

TEST_F(UserRowCell, ReusedRowTakesEverythingFromItsNewUser) {
  cell->fillUserObject(item(std::string(40, 'W'), 2, 2));
  ASSERT_TRUE(cell->followBtn()->isSelected());
  // A short nick brings the button back; an unknown role shows no badge; a missing or unknown
  // follow state shows "not followed".
  const std::optional<int64_t> states[] = {std::nullopt, 7};
  for (const auto& state : states) {
    // Each pass first fills the row with a long nick, a badge and another follow state, so the
    // second state also starts from a row with something to undo.
    cell->fillUserObject(item(std::string(40, 'W'), 2, 3));
    cell->fillUserObject(item("小鹿", 9, state));
    EXPECT_EQ(cell->followBtn()->frame().y(), VZSearchUserCell::kFollowY);
    EXPECT_EQ(cell->identifyView()->frame().width(), 0);
    EXPECT_FALSE(cell->followBtn()->isSelected());
  }
  // A blank nick keeps the name width.
  cell->fillUserObject(item(" ", 0, 0));
  EXPECT_EQ(cell->userName()->frame().width(), 100);
}

// ---- The results page ----

class UserResults : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    // The base class has to be set up before the replies are registered on its service. Both
    // replies stay in force until a test replaces them.
    lqtest::LoopbackScreenTest::SetUp();
    service.onJson("mapi/search", users({user(1, "小鹿", 0), user(2, "阿紫", 2)}));
    service.onJson("mapi/follow", R"({"code":"1","content":{}})");
  }
  void TearDown() override {
    // The session lives in a shared object that outlasts the test. If it stayed set, the
    // logged-out test could start with a logged-in user.
    GlobalDataModel::sharedInstance()->setUserSession(std::nullopt);
    lqtest::LoopbackScreenTest::TearDown();
  }
  void open(const std::string& text) {
    page = kit::make<VZSearchUserResultController>();
    page->initWithShowBackButton(true, false, true);
    page->setSearchText(text);
    show(page);
    // The arrival of the request does not mean that its answer is on screen, so settle follows
    // before a test looks at rows.
    EXPECT_TRUE(waitFor("mapi/search", 1));
    settle();
  }
  void settle() {
    // The condition is never true, so this runs for the whole 0.2 and gives pending replies time
    // to arrive. The queued work and the layout come after it, so that rows and frames reflect
    // those replies.
    lqtest::runUntil([&] { return false; }, 0.2);
    kit::RunLoop::main().runPending();
    window->layoutIfNeeded();
  }
  // Gives null when the table returns no cell or one of another class.
  std::shared_ptr<VZSearchUserCell> row(int64_t i) {
    return std::dynamic_pointer_cast<VZSearchUserCell>(page->tableView()->cellForRowAtIndexPath({0, i}));
  }
  std::shared_ptr<VZSearchUserResultController> page;
};

TEST_F(UserResults, FirstAndNextPagesAndTheEmptyText) {
  open("小");
  auto first = requestsTo("mapi/search").back();
  EXPECT_EQ(first.field("pool"), "user");
  EXPECT_EQ(first.field("search_key"), "小");
  EXPECT_EQ(first.field("page_index"), "0");
  EXPECT_EQ(first.field("page_size"), "12");
  EXPECT_EQ(page->dataArray().size(), 2u);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"小鹿", "阿紫", "甲ID：jqf100001", "发帖 12", "粉丝 1.23万"}));

  // The service answers with the same two users again, so four entries show that the page appends
  // what it receives without dropping repeated ids.
  page->loadMoreData();
  EXPECT_TRUE(waitFor("mapi/search", 2));
  settle();
  EXPECT_EQ(requestsTo("mapi/search").back().field("page_index"), "1");
  EXPECT_EQ(page->dataArray().size(), 4u);

  // The empty reply must be in place before the keyword changes, because the new search starts at
  // once. It also has to go back to page 0 after page 1 was loaded.
  service.onJson("mapi/search", users({}));
  page->textSearchWithKeyword("无名");
  EXPECT_TRUE(waitFor("mapi/search", 3));
  settle();
  EXPECT_EQ(requestsTo("mapi/search").back().field("page_index"), "0");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"没有搜到关于无名的用户"}));
}

TEST_F(UserResults, BlankKeywordIsSentEmpty) {
  // The spaces are trimmed, but the search is still made: open waits for the request.
  open("  ");
  EXPECT_EQ(requestsTo("mapi/search").back().field("search_key"), "");
}

TEST_F(UserResults, InputPageRoundTripReloadsOnlyForANewKeyword) {
  open("小鹿");
  // Returning false keeps the bar itself from being edited; the page presents the input page
  // instead, inside its own navigation controller.
  EXPECT_FALSE(page->searchBarShouldBeginEditing(*page->searchBar()));
  settle();
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(presented);
  auto input = std::dynamic_pointer_cast<VZSearchTextController>(presented->topViewController());
  ASSERT_TRUE(input);
  EXPECT_EQ(input->type(), 2);
  EXPECT_EQ(input->searchText().value_or(""), "小鹿");
  // The page already shows this keyword, so handing it back must not search again and the count
  // stays at 1.
  input->beginSearch("小鹿");
  settle();
  EXPECT_EQ(service.requestCount("mapi/search"), 1u);
  page->searchBarShouldBeginEditing(*page->searchBar());
  settle();
  // The input page is opened a second time, so the presented controller is looked up again instead
  // of using the one from the first round.
  presented = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  std::dynamic_pointer_cast<VZSearchTextController>(presented->topViewController())->beginSearch("阿紫");
  EXPECT_TRUE(waitFor("mapi/search", 2));
  EXPECT_EQ(requestsTo("mapi/search").back().field("search_key"), "阿紫");
  EXPECT_EQ(page->searchBar()->text(), "阿紫");
}

TEST_F(UserResults, FollowAndUnfollowWithTipsStateAndNotifications) {
  GlobalDataModel::sharedInstance()->setUserId(std::string("99"));
  // A tap sends a follow request only with a session, as the logged-out test shows. User 99 is not
  // in the list, so nobody follows himself here.
  GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  open("小");
  lqtest::NotificationCounter followed("FollowNotificationName");
  lqtest::NotificationCounter unfollowed("CancelFollowSuccessNotifiactionName");
  auto button = row(0)->followBtn();
  ASSERT_FALSE(button->isSelected());
  // The tap has to return the button itself, so a tap that lands on some other view fails here and
  // not later at a missing request.
  ASSERT_EQ(kit::input::tap(button), button);
  EXPECT_TRUE(waitFor("mapi/follow", 1));
  // The request is counted before its answer has been handled, so the button's new state is waited
  // for separately.
  EXPECT_TRUE(lqtest::runUntil([&] { return button->isSelected(); }, 5));
  // The target is the word user_ followed by the id of the row's user, here 1.
  EXPECT_EQ(requestsTo("mapi/follow").back().field("target"), "user_1");
  EXPECT_EQ(requestsTo("mapi/follow").back().field("method"), "follow");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"关注成功"}));
  EXPECT_EQ(followed.count, 1);

  lqtest::clock().advance(5);
  kit::input::tap(button);
  EXPECT_TRUE(waitFor("mapi/follow", 2));
  EXPECT_TRUE(lqtest::runUntil([&] { return !button->isSelected(); }, 5));
  EXPECT_EQ(requestsTo("mapi/follow").back().field("method"), "unfollow");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"取消关注成功"}));
  EXPECT_EQ(unfollowed.count, 1);

  // A refused follow keeps the button and says why.
  lqtest::clock().advance(5);
  // Any code other than "1" would do less than this one: the reply also carries a message, and
  // that text is what the user must see. The button was left unfollowed by the step before, so it
  // must stay that way, with no further notification.
  service.onJson("mapi/follow", R"({"code":"9505","message":"参数错误"})");
  kit::input::tap(button);
  EXPECT_TRUE(waitFor("mapi/follow", 3));
  EXPECT_TRUE(lqtest::runUntil([&] { return lqtest::showsReadably(*window, {"参数错误"}); }, 5));
  EXPECT_FALSE(button->isSelected());
  EXPECT_EQ(followed.count, 1);
}

TEST_F(UserResults, OfflineFollowFailsWithTheNetworkError) {
  GlobalDataModel::sharedInstance()->setUserId(std::string("99"));
  GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  open("小");
  lqtest::NotificationCounter followed("FollowNotificationName");
  // The connection is cut only after the list has loaded, since the test needs a row to tap.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // The page does not have to notice the change at once, so the test clock moves on by 0.5 at each
  // check until checkNetWork reports the loss.
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.5);
    return !page->checkNetWork();
  }));
  auto button = row(0)->followBtn();
  kit::input::tap(button);
  settle();
  EXPECT_FALSE(button->isSelected());
  EXPECT_EQ(followed.count, 0);
  EXPECT_FALSE(lqtest::showsReadably(*window, {"关注成功"}));
  // The failure is decided before anything is sent, so the service sees no follow request.
  EXPECT_TRUE(requestsTo("mapi/follow").empty());
  // The reachability object is shared, so without the reset later tests would still be offline.
  kit::Reachability::shared().resetForTests();
}

// SetUp stores no session, so the list loads without one, but the tap neither reaches the service
// nor changes the button.
TEST_F(UserResults, LoggedOutFollowSendsNothing) {
  open("小");
  kit::input::tap(row(0)->followBtn());
  settle();
  EXPECT_EQ(service.requestCount("mapi/follow"), 0u);
  EXPECT_FALSE(row(0)->followBtn()->isSelected());
}

}  // namespace
