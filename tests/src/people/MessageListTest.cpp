// The message list: the tab it opens on, its badges, what arriving at each tab marks read, the
// chat count, and what the rows of its pages open.
#include <thread>

#include "MessagesFixture.h"
#include "chat/VZChatViewController.h"
#include "kit/lists/TableView.h"
#include "people/VZOtherNewestViewController.h"
#include "people/VZSendMessageVC.h"
#include "people/VZUserCommentItem.h"
#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/detail/VZContentViewController.h"
#include "rongcloud/RCIMTypes.h"
#include "service/records/VZPostDetailItem.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "tutorial/VZDetailImageTextViewController.h"

namespace peopletest {
namespace {

class MessageList : public MessageListTest {
 protected:
  // Gives the type of each read mark in the order the requests were recorded. The order means
  // something only if a test waits for one mark before causing the next.
  std::vector<std::string> readKinds() const {
    std::vector<std::string> kinds;
    for (const auto& r : requestsTo("mapi/update_msg")) kinds.push_back(r.field("type"));
    return kinds;
  }
};

TEST_F(MessageList, OpensOnPrivateMessagesMarkedReadBeforeTheUnreadCheck) {
  open();
  ASSERT_TRUE(waitFor("mapi/check_new_msg", 1));
  // Both go out together, the read mark first; on their own connections they may arrive in either order.
  ASSERT_TRUE(waitFor("mapi/update_msg", 1));
  EXPECT_EQ(readKinds(), std::vector<std::string>{"private_msg"});
  EXPECT_EQ(requestsTo("mapi/update_msg")[0].field("user_id"), "501");
  EXPECT_EQ(list->pageIndex(), 3);
  EXPECT_EQ(list->headerView()->selectIndex(), 3);
  // The numbers come from the fixture's check_new_msg answer: com_status 3 goes to tab 1 and
  // like_status 0 to tab 2. Slot 0 belongs to the chat count, which comes from the data model and
  // not from this answer.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->headerView()->countArray()[1] == "3"; }));
  EXPECT_EQ(list->headerView()->countArray()[2], "0");
  EXPECT_FALSE(list->headerView()->countArray()[3]) << "msg_status is not shown";
  ASSERT_TRUE(pageLoaded(list->privateList(), 2));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的消息", "聊天", "评论", "喜欢", "系统消息", "在吗？想问问价格"}));
  EXPECT_FALSE(list->commentList()) << "pages are made when first shown";
}

TEST_F(MessageList, ArrivingAtATabClearsItsCountAndMarksItsKindRead) {
  GlobalDataModel::sharedInstance()->setUnReadChatCount(4);
  // Must exist before open(), because opening already marks the private messages read and that
  // success is the first one counted.
  lqtest::NotificationCounter removed("UserNotificationCenterRemoveSuccessName");
  open();
  ASSERT_TRUE(waitFor("mapi/update_msg", 1));
  ASSERT_TRUE(lqtest::runUntil([&] { return list->headerView()->countArray()[1] == "3"; }));
  EXPECT_EQ(list->headerView()->countArray()[0], "4");

  ASSERT_TRUE(lqtest::runUntil([&] { return removed.count == 1; }));
  // Created only now, so that posts made while the list was opening do not add to the single one
  // expected from the tap.
  lqtest::NotificationCounter unread("UnReadMesCountChanged");
  // The chat tab clears its count locally, in both the header and the data model, so the checks
  // that follow need no waiting.
  tapTab(0);
  EXPECT_EQ(list->pageIndex(), 0);
  EXPECT_EQ(list->headerView()->countArray()[0], "0");
  EXPECT_EQ(GlobalDataModel::sharedInstance()->unReadChatCount(), 0);
  EXPECT_EQ(unread.count, 1);
  lqtest::clock().advance(1);
  EXPECT_EQ(service.requestCount("mapi/update_msg"), 1u) << "the chat tab sends nothing";

  tapTab(1);
  EXPECT_EQ(list->headerView()->countArray()[1], "0");
  ASSERT_TRUE(waitFor("mapi/update_msg", 2));
  // Waiting for each success before the next tap keeps the marks in a fixed order; sent close
  // together they could arrive swapped and upset the list of kinds below.
  ASSERT_TRUE(lqtest::runUntil([&] { return removed.count == 2; }));
  tapTab(2);
  ASSERT_TRUE(waitFor("mapi/update_msg", 3));
  EXPECT_EQ(readKinds(), (std::vector<std::string>{"private_msg", "comment", "like"}));
  ASSERT_TRUE(lqtest::runUntil([&] { return removed.count == 3; }));
  ASSERT_TRUE(pageLoaded(list->likeList(), 4));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"喜欢了你的照片", "喜欢者30"}));
  // Coming back to a tab marks its kind read again even though its count is already 0, which makes
  // the fourth success.
  tapTab(1);
  ASSERT_TRUE(pageLoaded(list->commentList(), 1));
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"评论者7", "真好看"}));
  ASSERT_TRUE(lqtest::runUntil([&] { return removed.count == 4; }));
  tapTab(0);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"聊天"}));

  // A failed read mark changes nothing.
  service.on("mapi/update_msg", {500, "{}"});
  tapTab(3);
  // The fifth mark does go out, but with a 500 as its answer no success is posted, so the counter
  // stays at 4.
  ASSERT_TRUE(waitFor("mapi/update_msg", 5));
  lqtest::clock().advance(1);
  EXPECT_EQ(removed.count, 4);
}

TEST_F(MessageList, AChatCountPostedFromAnotherThreadReachesTheScreenOnTheMainThread) {
  open();
  lqtest::clock().advance(1);
  // Moves to a tab other than chat, because on the chat tab an arriving count is cleared at once,
  // as the second half shows.
  tapTab(2);
  GlobalDataModel::sharedInstance()->setUnReadChatCount(6);
  // Joining makes sure that the post has finished before the next line looks. A header that is
  // still unchanged then proves that the update waits for the main loop instead of running on the
  // posting thread.
  std::thread([] { kit::NotificationCenter::defaultCenter().post("UnReadMesCountChanged"); }).join();
  EXPECT_FALSE(list->headerView()->countArray()[0] == "6") << "nothing changes before the main loop runs";
  ASSERT_TRUE(lqtest::runUntil([&] { return list->headerView()->countArray()[0] == "6"; }));

  tapTab(0);
  GlobalDataModel::sharedInstance()->setUnReadChatCount(2);
  std::thread([] { kit::NotificationCenter::defaultCenter().post("UnReadMesCountChanged"); }).join();
  // The chat tab is on show now, so the new count is to be reset to 0, but that too waits for the
  // main loop: right after the post it is still 2.
  EXPECT_EQ(GlobalDataModel::sharedInstance()->unReadChatCount(), 2);
  ASSERT_TRUE(lqtest::runUntil([&] { return GlobalDataModel::sharedInstance()->unReadChatCount() == 0; }));
}

TEST_F(MessageList, WithoutAUserTheCheckOnlyTips) {
  // The user has to be gone before open(), since both the unread check and the first read mark go
  // out on opening.
  GlobalDataModel::sharedInstance()->setUserId(std::nullopt);
  open();
  lqtest::clock().advance(1);
  EXPECT_EQ(tipText(), "没有获取个人信息");
  EXPECT_EQ(service.requestCount("mapi/check_new_msg"), 0u);
  EXPECT_EQ(service.requestCount("mapi/update_msg"), 0u);
}

TEST_F(MessageList, RowsOpenRepliesPostsUsersAndTheComposer) {
  open();
  ASSERT_TRUE(pageLoaded(list->privateList(), 2));
  tapTab(1);
  ASSERT_TRUE(pageLoaded(list->commentList(), 1));

  // A received comment opens the reply box for it.
  auto comments = list->commentList();
  // Calls the table's selection method directly. The reply box must take its post, comment id and
  // nick from the fixture's comment: post 41, cid 7 and 评论者7.
  comments->didSelectRowAtIndexPath(*comments->tableView(), {0, 0});
  auto reply = std::dynamic_pointer_cast<VZCustomKeyBoardVC>(list->replyComposer());
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->placeHolder(), "回复 评论者7");
  EXPECT_EQ(reply->postID(), "41");
  EXPECT_EQ(reply->discuss_comment_id(), "7");
  EXPECT_FALSE(reply->isComment());
  reply->hide();
  lqtest::clock().advance(1);
  // After a reply only the list on show reloads, and only on tabs 1 to 3.
  const auto pulls = service.requestCount("mapi/pull_comment");
  list->sendCommentSuccessed();
  ASSERT_TRUE(waitFor("mapi/pull_comment", pulls + 1));
  tapTab(0);
  lqtest::clock().advance(1);
  // Adds up the pulls of all three lists, so that a reload of a list that is not on show is
  // noticed as well.
  auto pulls3 = [&] {
    return service.requestCount("mapi/pull_comment") + service.requestCount("mapi/pull_like_relation") +
           service.requestCount("mapi/pull_private_msg");
  };
  const auto before = pulls3();
  list->sendCommentSuccessed();
  lqtest::clock().advance(1);
  EXPECT_EQ(pulls3(), before);

  // The commented post: a tutorial opens its own page, any other post the pager with it alone.
  struct PostRow {
    std::string type;
    bool tutorial;
  };
  for (const auto& row : {PostRow{"slide", true}, PostRow{"post", false}}) {
    auto post = kit::make<VZPostDetailItem>();
    post->post_id = 41;
    post->post_type = row.type;
    // Called with a post built here instead of the row's own, so that one comment can serve for
    // both post types.
    comments->onCommentImageClick(post);
    lqtest::clock().advance(1);
    if (row.tutorial) {
      auto t = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
      ASSERT_TRUE(t);
      EXPECT_EQ(t->jumpId(), "41");
    } else {
      auto p = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
      ASSERT_TRUE(p);
      EXPECT_EQ(p->dataArray().size(), 1u);
    }
    // Back to the list after each row; otherwise the next check of the top screen could find the
    // page opened by the previous row.
    nav->popToViewController(list, false);
  }
  comments->onCommentUserHeaderClick(comments->dataArray()[0]->sourceUserInfo);
  lqtest::clock().advance(1);
  auto user = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(user);
  // The fixture gives a commenter the id 20 + cid, so comment 7 comes from user 27.
  EXPECT_EQ(user->otherUserInforItem()->user_id, 27);
  nav->popToViewController(list, false);

  // A private message from someone else is answered to her, one the user wrote to its receiver.
  auto privates = list->privateList();
  // Which side is answered depends on the signed-in user 501. Row 0 runs from 9 to 501, so the
  // composer addresses 9; row 1 runs from 501 to 8, so it addresses 8 and not the user herself.
  for (int64_t row : {0, 1}) {
    privates->didSelectRowAtIndexPath(*privates->tableView(), {0, row});
    lqtest::clock().advance(1);
    auto composer = std::dynamic_pointer_cast<VZSendMessageVC>(nav->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->userItem()->user_id, row == 0 ? 9 : 8);
    EXPECT_EQ(composer->title(), row == 0 ? "@小9" : "@小8");
    nav->popToViewController(list, false);
  }

  // A conversation opens its chat page.
  RCConversationModel conversation;
  conversation.targetId = "s77";
  conversation.conversationTitle = "小七";
  list->onBeginChatViewIndexClick(conversation);
  lqtest::clock().advance(1);
  auto chat = std::dynamic_pointer_cast<VZChatViewController>(nav->topViewController());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->conversationType(), 1);
  EXPECT_EQ(chat->targetId(), "s77");
  EXPECT_EQ(chat->title(), "小七");
}

TEST_F(MessageList, ALikeOpensThePagerAtItsPlaceAndAVideoItsTutorial) {
  open();
  tapTab(2);
  ASSERT_TRUE(pageLoaded(list->likeList(), 4));
  auto likes = list->likeList();
  // Likes: slide 51, post 52, video 53, plot 54.
  likes->didSelectRowAtIndexPath(*likes->tableView(), {0, 3});
  lqtest::clock().advance(1);
  auto pager = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
  ASSERT_TRUE(pager);
  ASSERT_EQ(pager->dataArray().size(), 2u);
  EXPECT_EQ(pager->currentIndex(), 1u);
  EXPECT_EQ(pager->dataArray()[1]->post_id, 54);
  nav->popToViewController(list, false);
  // Rows 0 and 2 are the slide and the video. Both open the tutorial page with their own post id
  // and never reach the pager.
  for (int64_t row : {0, 2}) {
    likes->didSelectRowAtIndexPath(*likes->tableView(), {0, row});
    lqtest::clock().advance(1);
    auto t = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->jumpId(), row == 0 ? "51" : "53");
    nav->popToViewController(list, false);
  }
  // Entry 1 is the like that user 31 gave post 52.
  likes->pushUserCenter(likes->dataArray()[1]->sourceUserInfo);
  lqtest::clock().advance(1);
  auto user = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(user);
  EXPECT_EQ(user->otherUserInforItem()->user_id, 31);
}

}  // namespace
}  // namespace peopletest
