// The comment list against the loopback service: pages, the end of the list, failures, replies,
// reports and the reload after a sent comment.
#include <gtest/gtest.h>

#include "CommentTestSupport.h"
#include "account/VZLoginViewController.h"
#include "kit/controls/TextField.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "people/VZOtherNewestViewController.h"
#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/comments/VZNewCommentVC.h"
#include "post/comments/VZReportViewController.h"
#include "post/comments/YcKeyBoardView.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ScreenCheck.h"
#include "ui/post/VZCommentFirstLevelCell.h"

namespace posttest {
namespace {

// Ids and texts follow the running number, so pages join without overlap: floors(0, 11) has ids
// 900 to 910 and floors(11, 11) goes on with 911 to 921.
json floors(int first, int count) {
  json list = json::array();
  for (int i = first; i < first + count; ++i) list.push_back(floorJson(900 + i, "第" + std::to_string(i) + "条"));
  return list;
}

// The composer laid over a window, if any.
std::shared_ptr<VZCustomKeyBoardVC> composerOn(const kit::Window& window) {
  // A controller's view has that controller as its next responder, so the composer is found
  // through the window's subviews. The first one found is returned, so a test hides one composer
  // before it looks for the next.
  for (const auto& v : window.subviews())
    if (auto c = std::dynamic_pointer_cast<VZCustomKeyBoardVC>(v->nextResponder())) return c;
  return nullptr;
}

class CommentList : public TabbedScreenTest {
 protected:
  // The post id is set before the list goes on screen, because showing it starts the first
  // request.
  std::shared_ptr<VZNewCommentVC> open() {
    auto list = kit::make<VZNewCommentVC>();
    list->initWithShowBackButton(true, true, true);
    list->setPostId(std::string("7"));
    showInTabs(list);
    return list;
  }
  // Waits for the row count and for the header to stop. If the count already holds before a
  // request, this can be true at once, so such tests wait for the request first.
  bool loaded(const VZNewCommentVC& list, size_t rows) {
    return lqtest::runUntil([&] { return list.commentItemArray().size() == rows && !list.header()->isRefreshing(); });
  }
  // A composer left open is hidden while the window still exists. The window is tested first
  // because a test that failed early may not have one.
  void TearDown() override {
    if (window)
      if (auto c = composerOn(*window)) c->hide();
    TabbedScreenTest::TearDown();
  }
  static std::shared_ptr<lq::RefreshFooter> footerOf(const VZNewCommentVC& list) { return list.footer(); }
};

TEST_F(CommentList, APostWithoutCommentsShowsNoRowsAndNoFooter) {
  service.onJson("mapi/get_comments", answer(json::array()));
  auto list = open();
  EXPECT_EQ(list->title(), "评论列表");
  // An unloaded list has zero rows too, so the request has to be seen before the empty result
  // means anything.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/get_comments") == 1; }));
  ASSERT_TRUE(loaded(*list, 0));
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(list->footer()->isHidden());
  const auto request = requestsTo("mapi/get_comments").at(0);
  EXPECT_EQ(request.field("post_id"), "7");
  EXPECT_EQ(request.field("is_new"), "1");
  EXPECT_EQ(request.field("page_index"), "0");
  EXPECT_EQ(request.field("page_size"), "11");
}

TEST_F(CommentList, AnEmptyPageEndsTheListAndFailuresKeepTheRows) {
  const std::string failure = R"({"code": 3, "msg": "忙"})";
  // One answer per step: a full first page, a failed next page, an empty page that ends the list,
  // and a failed reload.
  service.onSequence("mapi/get_comments",
                     {{200, answer(floors(0, 11))}, {200, failure}, {200, answer(json::array())}, {200, failure}});
  auto list = open();
  ASSERT_TRUE(loaded(*list, 11));
  EXPECT_FALSE(list->footer()->isHidden());

  list->footer()->beginRefreshing();
  // Both conditions are needed: the count shows that the request went out, the footer that its
  // answer was handled.
  ASSERT_TRUE(lqtest::runUntil(
      [&] { return service.requestCount("/mapi/get_comments") == 2 && !list->footer()->isRefreshing(); }));
  EXPECT_EQ(list->commentItemArray().size(), 11u);
  EXPECT_NE(list->footer()->state(), lq::RefreshState::NoMoreData) << "a failed next page can be asked again";

  list->footer()->beginRefreshing();
  ASSERT_TRUE(lqtest::runUntil(
      [&] { return service.requestCount("/mapi/get_comments") == 3 && !list->footer()->isRefreshing(); }));
  // The failed page did not move the index on, so the repeated request asks for page 1 again and
  // no page is skipped.
  EXPECT_EQ(requestsTo("mapi/get_comments").back().field("page_index"), "1");
  EXPECT_EQ(list->footer()->state(), lq::RefreshState::NoMoreData);
  EXPECT_EQ(list->commentItemArray().size(), 11u);

  list->startRefresh();
  // There are 11 rows before the reload as well, so the fourth request is awaited first. Only then
  // does the unchanged count show that the failure kept the rows.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/get_comments") == 4; }));
  ASSERT_TRUE(loaded(*list, 11)) << "a failed first page keeps the rows";
}

TEST_F(CommentList, ADeletedFloorIs112HighIgnoresTapsAndHidesItsReplies) {
  // Logged in, so that the composer staying away below is due to the deleted floor and not to the
  // login check.
  logIn("1");
  json page = json::array({floorJson(1, "删掉的", 0, json::array({reply(2, "乙", "楼主", "谢谢")}), 1)});
  service.onJson("mapi/get_comments", answer(page));
  auto list = open();
  ASSERT_TRUE(loaded(*list, 1));
  auto& table = *list->tableView();
  EXPECT_EQ(*list->heightForRowAtIndexPath(table, {0, 0}), 112);
  // The cell is asked from the list directly, so the test does not depend on which rows the table
  // has on screen.
  auto cell = std::dynamic_pointer_cast<VZCommentFirstLevelCell>(list->cellForRowAtIndexPath(table, {0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->replyTableView()->isHidden());
  list->didSelectRowAtIndexPath(table, {0, 0});
  EXPECT_FALSE(composerOn(*window));
}

TEST_F(CommentList, RepliesToAFloorAndToItsSecondReply) {
  logIn("1");
  json page = json::array(
      {floorJson(1, "好看", 0, json::array({reply(2, "乙", "楼主", "谢谢"), reply(3, "丙", "乙", "同意")}))});
  service.onJson("mapi/get_comments", answer(page));
  auto list = open();
  ASSERT_TRUE(loaded(*list, 1));
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 0});
  auto floor = composerOn(*window);
  ASSERT_TRUE(floor);
  EXPECT_EQ(floor->commentTextField()->textView()->placeholder(), "回复@ : 楼主（最多200个字）");
  EXPECT_FALSE(floor->isComment());
  EXPECT_FALSE(floor->isSecondaryComment());
  EXPECT_EQ(floor->commentItem(), list->commentItemArray()[0]);
  EXPECT_EQ(floor->postID(), "7");
  // The floor's id is handed over along with its record, although the record already holds it.
  EXPECT_EQ(floor->discuss_comment_id(), "1");
  floor->hide();

  // Called directly, as a floor cell does for a tap on one of its replies; 1 is the position among
  // the replies and not an id.
  list->replySecondaryCommentWithCommentItem(list->commentItemArray()[0], 1);
  auto second = composerOn(*window);
  ASSERT_TRUE(second);
  EXPECT_NE(second, floor);
  EXPECT_EQ(second->child_index(), 1);
  EXPECT_TRUE(second->isSecondaryComment());
  // The second reply was written by 丙 in answer to 乙. The placeholder must name its writer,
  // neither 乙 nor the owner of the floor.
  EXPECT_EQ(second->commentTextField()->textView()->placeholder(), "回复@ : 丙（最多200个字）")
      << "names the reply's writer";
}

TEST_F(CommentList, NetworkAndLoginTips) {
  service.onJson("mapi/get_comments", answer(floors(0, 2)));
  auto list = open();
  ASSERT_TRUE(loaded(*list, 2));

  // Nobody is logged in here either, so the network tip shows that the network is checked before
  // the login.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  list->didSelectRowAtIndexPath(*list->tableView(), {0, 0});
  EXPECT_EQ(tipText(), "当前没有网络,请检查您的网络");
  EXPECT_FALSE(composerOn(*window));
  clearTip();

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  list->replySecondaryCommentWithCommentItem(list->commentItemArray()[0], 0);
  EXPECT_EQ(tipText(), "您还没有登录呢,请您登录!~");
  EXPECT_FALSE(composerOn(*window));
  // The login screen is presented on the root, inside a navigation controller, and needs time to
  // appear.
  lqtest::clock().advance(1);
  auto login = std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZLoginViewController>(login->viewControllers().front()));
  root->dismissViewControllerAnimated(false);
  // The login screen is dismissed by hand, so its shared flag is cleared too before the report
  // below asks for a login again.
  GlobalDataModel::sharedInstance()->setIsShowingLogin(false);
  clearTip();

  list->reportOfCommentFirstLevelWithCommentItem(list->commentItemArray()[0]);
  EXPECT_EQ(tipText(), "登录之后才能举报哦!~");
  lqtest::clock().advance(1);
  login = std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZLoginViewController>(login->viewControllers().front()))
      << "the login screen, not the report screen";
  root->dismissViewControllerAnimated(false);
  clearTip();

  // Still logged out at this point, so reaching the commenter's page shows that the header tap
  // asks for no login.
  list->commentCellHeaderTapWithCommentItem(list->commentItemArray()[1]);
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != list; }));
  auto user = std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController());
  ASSERT_TRUE(user) << "a commenter's page needs no login";
  EXPECT_EQ(user->otherUserInforItem()->user_nick(), "楼主");
}

TEST_F(CommentList, TheReportScreenIsPresentedEvenOffline) {
  logIn("1");
  service.onJson("mapi/get_comments", answer(floors(0, 1)));
  auto list = open();
  ASSERT_TRUE(loaded(*list, 1));
  // The network goes away only after the list has loaded, since loading needs the service. The
  // login is in place, so only the network could stop the report screen.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  list->reportOfCommentFirstLevelWithCommentItem(list->commentItemArray()[0]);
  lqtest::clock().advance(1);
  // Looked up on the list itself: the report screen is presented from there, while the login
  // screen comes from the root.
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(list->presentedViewController());
  ASSERT_TRUE(presented);
  auto report = std::dynamic_pointer_cast<VZReportViewController>(presented->viewControllers().front());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->viewType(), 1);
  EXPECT_EQ(report->commentItem(), list->commentItemArray()[0]);
}

TEST_F(CommentList, ASentCommentReloadsFromTheFirstPage) {
  // Three pages of 11, 11 and 5 rows bring the list to 22 and then 27; the fourth answer is for
  // the reload.
  service.onSequence("mapi/get_comments", {{200, answer(floors(0, 11))},
                                           {200, answer(floors(11, 11))},
                                           {200, answer(floors(22, 5))},
                                           {200, answer(floors(0, 11))}});
  auto list = open();
  ASSERT_TRUE(loaded(*list, 11));
  for (size_t rows : {22u, 27u}) {
    list->footer()->beginRefreshing();
    ASSERT_TRUE(lqtest::runUntil([&] { return list->commentItemArray().size() == rows; })) << rows;
  }
  // Called as the composer does after a successful create. The rows drop from 27 to 11, so the row
  // count alone proves that the reload replaced the pages and did not append to them.
  list->sendCommentSuccessed();
  ASSERT_TRUE(loaded(*list, 11));
  EXPECT_EQ(requestsTo("mapi/get_comments").back().field("page_index"), "0");
}

TEST_F(CommentList, DrawnWithPicturesRepliesAndADeletedFloor) {
  // One page mixes the kinds of rows: pictures with replies, one of them with its own picture, a
  // deleted floor and a plain text.
  json page = json::array(
      {floorJson(1, "这款法式很好看，求店名", 3,
                 json::array({reply(2, "花花的店", "小美", "谢谢喜欢"), reply(3, "小美", "花花的店", "在哪里呀", 1)})),
       floorJson(4, "删掉的", 0, json::array(), 1), floorJson(5, "学到了")});
  service.onJson("mapi/get_comments", answer(page));
  auto list = open();
  ASSERT_TRUE(loaded(*list, 3));
  // The clock runs on before the layout so that animations have ended in the drawing.
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-comment-list.png") ||
              kit::Renderer::render(*window, 2));
  // The texts come from the title, both visible floors, the deleted floor's notice and the
  // buttons, so a row that is drawn over or cut off shows up here.
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"评论列表", "这款法式很好看，求店名", "该楼内容已被删除!", "学到了", "举报", "回复", "3楼"}));
}

}  // namespace
}  // namespace posttest
