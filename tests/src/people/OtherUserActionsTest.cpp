// What another user's page does for the taps on its header: follow and unfollow, the private
// conversation and the pages it opens.
#include "OtherUserFixture.h"
#include "chat/VZChatViewController.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/views/Input.h"
#include "people/VZNewOtherHeaderView.h"
#include "people/VZOtherUserInfoVC.h"
#include "people/VZUserFollowListVC.h"
#include "people/VZUserFollowListViewController.h"
#include "people/VZUserLikeVC.h"
#include "shop/VZStoreDetailController.h"
#include "support/NotificationCounter.h"

namespace peopletest {
namespace {

class OtherUserActions : public OtherUserTest {
 protected:
  // The page of a user in the given follow state, loaded.
  void openWith(int64_t followType) {
    json p = profile();
    p["follow_type"] = followType;
    service.onJson("mapi/home", answer(p));
    service.onJson("mapi/get_post_list_by_user_id", answer(json::array()));
    open();
    ASSERT_TRUE(loaded());
  }
  // Goes through the button's own event, so the link from the button to the page's handler is
  // tested as well.
  void tapFollow() {
    page->headerView()->fellowOtherButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
};

TEST_F(OtherUserActions, FollowTableByFollowType) {
  struct Row {
    int64_t followType;
    bool succeeds;
    const char* method;  // none: nothing is sent
    const char* tip;
    int follows, cancels;
    std::vector<std::string> events;
  };
  // Types 0 and 1 send a follow, 2 and 3 an unfollow, and 4 sends nothing. On success only 0 and 2
  // show a tip and post their notification; 1 and 3 succeed without either, though their events
  // are still logged. A failure shows its tip for each of the four types and posts no
  // notification.
  const Row rows[] = {
      {0, true, "follow", "关注成功", 1, 0, {"follow_user", "follow_user_success"}},
      {1, true, "follow", "", 0, 0, {"follow_user", "follow_user_success"}},
      {2, true, "unfollow", "取消关注成功", 0, 1, {"unfollow_user", "unfollow_user_success"}},
      {3, true, "unfollow", "", 0, 0, {"unfollow_user", "unfollow_user_success"}},
      {4, true, nullptr, "", 0, 0, {}},
      {0, false, "follow", "关注失败", 0, 0, {"follow_user", "follow_user_fail"}},
      {1, false, "follow", "关注失败", 0, 0, {"follow_user", "follow_user_fail"}},
      {2, false, "unfollow", "取消关注失败", 0, 0, {"unfollow_user", "unfollow_user_fail"}},
      {3, false, "unfollow", "取消关注失败", 0, 0, {"unfollow_user", "unfollow_user_fail"}},
  };
  // Without a login the tap would stop at the login tip and send nothing.
  logIn();
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.followType) + (row.succeeds ? " succeeds" : " fails"));
    service.clearRequests();
    // 1013 prompts for a mobile number: no tip of its own covers the page's.
    service.onJson("mapi/follow", row.succeeds ? answer(json::object()) : R"({"code": "1013", "msg": ""})");
    openWith(row.followType);
    // Counted after the page has loaded, so that the reload after a success shows up as exactly
    // one more.
    const size_t homes = requestsTo("mapi/home").size();
    // Cleared after opening, so that the events compared below come from the tap alone.
    SDKCallLog::shared().clear();
    // Both counters are made anew for each row and start from zero; kept outside the loop they
    // would add up over the rows.
    lqtest::NotificationCounter follows("FollowNotificationName");
    lqtest::NotificationCounter cancels("CancelFollowSuccessNotifiactionName");
    tapFollow();
    if (!row.method) {
      lqtest::runUntil([] { return false; }, 0.2);
      EXPECT_TRUE(requestsTo("mapi/follow").empty());
      EXPECT_TRUE(events().empty());
      continue;
    }
    // The first event marks the attempt and the second its outcome. The tip and counters are read
    // below without further waiting, so they rely on being set by the time the second event is
    // logged.
    ASSERT_TRUE(lqtest::runUntil([&] { return events().size() == 2; }, 10));
    const auto sent = requestsTo("mapi/follow");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("target"), "user_1024");
    EXPECT_EQ(sent[0].field("method"), row.method);
    EXPECT_EQ(tipText(), row.tip);
    EXPECT_EQ(follows.count, row.follows);
    EXPECT_EQ(cancels.count, row.cancels);
    EXPECT_EQ(events(), row.events);
    if (row.succeeds) {
      EXPECT_TRUE(lqtest::runUntil([&] { return requestsTo("mapi/home").size() == homes + 1; }))
          << "the header reloads";
    } else if (auto prompt = kit::Alert::top()) {
      // Closes the prompt that the 1013 answer can bring up, so that it is not still on top in the
      // next row.
      prompt->dismissWithClickedButtonIndex(0, false);
    }
    window->setHidden(true);
  }
}

TEST_F(OtherUserActions, FollowAndMessageCheckTheNetworkThenTheLogin) {
  openWith(0);
  tapFollow();
  EXPECT_EQ(tipText(), "您还没有登录,只有登录之后才能关注别人哦!~");
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // The page learns of the lost connection with a delay, so the clock is moved on in steps until
  // its own check reports it.
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.5);
    return !page->checkNetWork();
  }));
  // With the login in place, only the missing network can now stop the tap.
  logIn();
  lqtest::clock().advance(2);
  tapFollow();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络");
  page->headerView()->postMessageButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(nav->topViewController(), page);
  // Gives a request sent by mistake time to arrive before its absence is checked; this covers the
  // earlier tap without a login too.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_TRUE(requestsTo("mapi/follow").empty());
  // The other openers ask for neither.
  page->shopTapGesture();
  auto shop = std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController());
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->store_id(), "77");
  EXPECT_EQ(shop->store_name(), "甲漆坊天河店");
}

TEST_F(OtherUserActions, TheConversationAndTheOpenersTakeTheShownUser) {
  logIn();
  openWith(0);
  // The pages opened below must hold this same user, so each is compared with it.
  const auto user = page->otherUserInforItem();
  page->headerView()->postMessageButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto chat = std::dynamic_pointer_cast<VZChatViewController>(nav->topViewController());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->conversationType(), 1);
  // The chat names user 1024 as s1024, where the follow request says user_1024.
  EXPECT_EQ(chat->targetId(), "s1024");
  EXPECT_EQ(chat->title(), "小鹿");
  // Each page is popped before the next tap, so that the top screen checked next can only come
  // from that tap.
  nav->popToViewController(page, false);

  page->clickHeaderImageView();
  auto details = std::dynamic_pointer_cast<VZOtherUserInfoVC>(nav->topViewController());
  ASSERT_TRUE(details);
  EXPECT_EQ(details->otherUserInfo(), user);
  nav->popToViewController(page, false);

  page->headerView()->likedButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto likes = std::dynamic_pointer_cast<VZUserLikeVC>(nav->topViewController());
  ASSERT_TRUE(likes);
  EXPECT_EQ(likes->userItem(), user);
  EXPECT_TRUE(likes->isOtherUser());
  nav->popToViewController(page, false);

  // Fans and follows open two different classes with nearly the same name: VZUserFollowListVC
  // shows the fans and VZUserFollowListViewController the follows. The casts here and below fail
  // if the two buttons are swapped.
  page->headerView()->fansButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto fans = std::dynamic_pointer_cast<VZUserFollowListVC>(nav->topViewController());
  ASSERT_TRUE(fans);
  EXPECT_EQ(fans->userInfo(), user);
  EXPECT_TRUE(fans->isOther());
  nav->popToViewController(page, false);

  page->headerView()->fellowButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto follows = std::dynamic_pointer_cast<VZUserFollowListViewController>(nav->topViewController());
  ASSERT_TRUE(follows);
  EXPECT_EQ(follows->userInfo(), user);
  EXPECT_TRUE(follows->isOther());
}

}  // namespace
}  // namespace peopletest
