// The common-likers list: pages of 15, a refresh back to the first page, a row opening the user.
#include <functional>
#include <nlohmann/json.hpp>

#include "PostTestSupport.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "people/VZOtherNewestViewController.h"
#include "post/detail/VZUserCommonLikeVC.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ScreenCheck.h"
#include "ui/lists/VZUserFansCell.h"

namespace posttest {
namespace {

// Ids run on from first, so likersPage(15, 15) holds users 15 to 29 and consecutive pages join
// without gaps or repeats.
json likersPage(int first, int count) {
  json list = json::array();
  for (int i = first; i < first + count; ++i)
    list.push_back({{"user_id", i}, {"user_nick", "用户" + std::to_string(i)}, {"fans_num", i}, {"user_type", 2}});
  return list;
}

class LikersList : public PostScreenTest {
 protected:
  // The list is pushed over another screen, as it is when opened from a post. That root gets no
  // post id.
  std::shared_ptr<VZUserCommonLikeVC> open() {
    auto list = kit::make<VZUserCommonLikeVC>();
    list->initWithShowBackButton(true, true, true);
    list->setPostId(std::string("7"));
    root = kit::make<VZUserCommonLikeVC>();
    root->initWithShowBackButton(false, false, false);
    show(root);
    nav->pushViewController(list, false);
    return list;
  }
  // Runs the loop, moving the clock past the list's half-second wait, until pred holds.
  static bool settle(const std::function<bool()>& pred) {
    // At most 40 rounds, each with up to 0.25 seconds of loop and then half a second on the test
    // clock. The check after the loop covers the last advance.
    for (int i = 0; i < 40; ++i) {
      if (lqtest::runUntil(pred, 0.25)) return true;
      lqtest::clock().advance(0.5);
    }
    return pred();
  }
  std::shared_ptr<VZUserCommonLikeVC> root;
};

TEST_F(LikersList, PagesOfFifteenARefreshAndARow) {
  // Answers are used up in order: three for paging to 15, 30 and 40 users, and the fourth for the
  // refresh.
  service.onSequence("mapi/common_like", {{200, answer(likersPage(0, 15))},
                                          {200, answer(likersPage(15, 15))},
                                          {200, answer(likersPage(30, 10))},
                                          {200, answer(likersPage(0, 15))}});
  auto list = open();
  EXPECT_EQ(list->title(), "我们也喜欢Ta");
  ASSERT_TRUE(settle([&] { return list->dataSource().size() == 15; }));
  for (size_t expected : {30u, 40u}) {
    list->footer()->beginRefreshing();
    ASSERT_TRUE(lqtest::runUntil([&] { return list->dataSource().size() == expected; }, 10)) << expected;
  }
  const auto pages = requestsTo("mapi/common_like");
  ASSERT_EQ(pages.size(), 3u);
  for (size_t i = 0; i < pages.size(); ++i) {
    // page_index counts pages from zero, not rows, so the three requests carry 0, 1 and 2.
    EXPECT_EQ(pages[i].field("page_index"), std::to_string(i));
    EXPECT_EQ(pages[i].field("page_size"), "15");
    EXPECT_EQ(pages[i].field("post_id"), "7");
  }
  EXPECT_EQ(list->dataSource()[39]->userInfo->user_id, 39) << "in the service's order";

  list->header()->beginRefreshing();
  // A refresh replaces the rows instead of adding to them: 15, not 55. The header must have
  // finished as well, so that the row tests below meet a list at rest.
  ASSERT_TRUE(settle([&] { return list->dataSource().size() == 15 && !list->header()->isRefreshing(); }));
  EXPECT_EQ(requestsTo("mapi/common_like").back().field("page_index"), "0");

  // The cell is asked of the list directly, so the row need not be scrolled into view. Ids start
  // at zero, which makes row 4 user 4.
  auto cell = std::dynamic_pointer_cast<VZUserFansCell>(list->cellForRowAtIndexPath(*list->tableView(), {0, 4}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->lblUserName()->text(), "用户4");
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 4});
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != list; }, 5));
  auto user = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(user);
  EXPECT_EQ(user->otherUserInforItem()->user_id, 4);
}

TEST_F(LikersList, AFailedNextPageIsAskedForAgain) {
  // The middle answer is the failure. It must leave the page position alone: the third request
  // asks for page 1 again, and its five users bring the list to 20.
  service.onSequence(
      "mapi/common_like",
      {{200, answer(likersPage(0, 15))}, {200, R"({"code": 3, "msg": "忙"})"}, {200, answer(likersPage(15, 5))}});
  auto list = open();
  ASSERT_TRUE(settle([&] { return list->dataSource().size() == 15; }));
  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil(
      [&] { return service.requestCount("/mapi/common_like") == 2 && !list->footer()->isRefreshing(); }, 10));
  // A failure must not look like the end of the list, or the next pull could not ask again.
  EXPECT_NE(list->footer()->state(), lq::RefreshState::NoMoreData);
  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataSource().size() == 20; }, 10));
  EXPECT_EQ(requestsTo("mapi/common_like").back().field("page_index"), "1");
}

TEST_F(LikersList, Drawn) {
  // Numbering starts at 1 so that the first and last names looked for below are the ends of this
  // short page.
  service.onJson("mapi/common_like", answer(likersPage(1, 8)));
  auto list = open();
  ASSERT_TRUE(settle([&] { return list->dataSource().size() == 8 && !list->header()->isRefreshing(); }));
  // Extra loop time for whatever the rows still have to do before the window is drawn.
  lqtest::runUntil([] { return false; }, 0.3);
  window->layoutIfNeeded();
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-post-likers.png") || kit::Renderer::render(*window, 2));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我们也喜欢Ta", "用户1", "用户8", "粉丝"}));
}

}  // namespace
}  // namespace posttest
