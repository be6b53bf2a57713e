// The tutorial page's comment block: rows and heights, the retry, the composer, reporting.
#include "TutorialTestSupport.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "post/comments/VZCustomKeyBoardVC.h"
#include "post/comments/VZNewCommentVC.h"
#include "post/comments/VZReportViewController.h"
#include "post/service/VZPostService.h"
#include "service/records/VZNewCommentItem.h"
#include "support/TextMeasuring.h"
#include "ui/post/VZCommentFirstLevelCell.h"
#include "ui/post/VZContentLikeView.h"

namespace tuttest {
namespace {

// Starts every test online but logged out, and measures text with fixed sizes so that row heights
// can be compared exactly.
class Comments : public TutorialPageTest {
 protected:
  void SetUp() override {
    TutorialPageTest::SetUp();
    setOnline(true);
  }
  // The composer whose view was put on the window last, if any.
  std::shared_ptr<VZCustomKeyBoardVC> composer() const {
    // Only the topmost subview of the window is examined. The result is null when something else
    // lies on top, so tests remove one composer before they open the next.
    if (!window || window->subviews().empty()) return nullptr;
    return std::dynamic_pointer_cast<VZCustomKeyBoardVC>(window->subviews().back()->nextResponder());
  }
  lqtest::FixedTextMeasuring measuring;
};

TEST_F(Comments, RowsAndTableHeightFor0To11Comments) {
  // No comments still give one row, 30 high. Up to ten comments have a row each; with eleven, the
  // row at index 10 is not the eleventh comment but the 44 high row that leads to the full list.
  struct Row {
    int comments;
    int64_t rows;
    bool moreRow;
  } rows[] = {{0, 1, false}, {10, 10, false}, {11, 11, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.comments);
    serve(tutorialJson(), likersJson(1), commentsJson(row.comments));
    auto page = openLoaded();
    auto& table = *page->commentTableView();
    ASSERT_EQ(page->numberOfRowsInSection(table, 0), row.rows);
    double sum = 0;
    // The table must be exactly as tall as its rows together, so that all of them are visible
    // inside the page's own scroll view.
    for (int64_t i = 0; i < row.rows; ++i) sum += *page->heightForRowAtIndexPath(table, {0, i});
    EXPECT_EQ(table.frame().size.height, sum);
    if (row.comments == 0) {
      EXPECT_EQ(sum, 30);
    }
    if (row.moreRow) {
      EXPECT_EQ(*page->heightForRowAtIndexPath(table, {0, 10}), 44);
    }
    EXPECT_EQ(page->totalView()->frame().size.height, table.frame().maxY() + 40);
  }
}

TEST_F(Comments, FloorHeights) {
  const double w = 375;
  // Expected text heights come from the page's own measuring function at 14 points, so the rows
  // below check how the parts are added up and not the height of a line.
  const auto line = [](const std::string& text, double width) {
    return VZDetailImageTextViewController::heightForString(text, 14, width);
  };
  // Builds one comment as the service would send it and runs it through the real conversion. Each
  // entry of replyPictures adds one reply with that many pictures, so {} means no replies and {0}
  // one reply without pictures. A negative status leaves the key out.
  auto floor = [](int status, int pictures, std::vector<int> replyPictures) {
    json pics = json::array();
    for (int i = 0; i < pictures; ++i) pics.push_back({{"imageid", "c"}, {"width", 10}, {"height", 10}});
    json children = json::array();
    for (int n : replyPictures) {
      json rp = json::array();
      for (int i = 0; i < n; ++i) rp.push_back({{"imageid", "r"}, {"width", 10}, {"height", 10}});
      children.push_back({{"comment_info", {{"comment_content", "好"}, {"image_list", rp}}},
                          {"user_info", {{"user_nick", "甲"}}},
                          {"discuss_user_info", {{"user_nick", "乙"}}}});
    }
    json one = {
        {"comment_info",
         {{"comment_status", status}, {"comment_content", "好看"}, {"image_list", pics}, {"children", children}}}};
    if (status < 0) one["comment_info"].erase("comment_status");
    return kit::make<VZPostService>()->convertToCommentItem(json::array({one}));
  };
  // The comment's text wraps at 375 − 75 = 300 points and a reply at 295. The reply is measured
  // together with both names in front of it.
  const double text = line("好看", w - 75);
  const double reply = line("甲回复乙 ：好", w - 80);
  // Four pictures need two lines of 61 plus 10. A reply adds its text and 20, then 15 without
  // pictures or 61 + 10 for one line of them. A deleted floor, or one without a status, is 112
  // high whatever pictures and replies it has.
  struct Row {
    const char* name;
    std::vector<std::shared_ptr<VZNewCommentItem>> comments;
    double height;
  } rows[] = {
      {"plain floor", floor(0, 0, {}), 89 + text},
      {"four pictures", floor(0, 4, {}), 89 + text + 2 * 61 + 10},
      {"ten pictures", floor(0, 10, {}), 89 + text + 10},
      {"a reply without pictures", floor(0, 0, {0}), 89 + text + reply + 20 + 15},
      {"a reply with two pictures", floor(0, 0, {2}), 89 + text + reply + 20 + 61 + 10},
      {"deleted floor", floor(1, 3, {0}), 112},
      {"missing status", floor(-1, 0, {}), 112},
  };
  for (const auto& row : rows)
    EXPECT_EQ(VZDetailImageTextViewController::commentRowHeight(row.comments, 0, w), row.height) << row.name;
}

TEST_F(Comments, OneSilentRetry) {
  serve(tutorialJson(), likersJson(1), commentsJson(2));
  // The first answer fails and the second brings three comments. As the page then shows three and
  // no tip, the content must come from the retry.
  service.onSequence("mapi/get_comments", {{200, R"({"code":"0","message":"错"})"}, {200, answer(commentsJson(3))}});
  auto page = openLoaded();
  EXPECT_EQ(service.requestCount("/mapi/get_comments"), 2u);
  EXPECT_EQ(page->commentArray().size(), 3u);
  EXPECT_EQ(tipText(), "");

  // Both failing: the block stays as it was, silently.
  service.onJson("mapi/get_comments", R"({"code":"0","message":"错"})");
  const auto height = page->commentTableView()->frame().size.height;
  page->getComment();
  // The count runs on from the two requests above: this call and its single retry make four.
  ASSERT_TRUE(waitFor("mapi/get_comments", 4));
  // The condition is never true, so this simply keeps the loop running for 0.3 seconds. A further
  // retry would show up in the count that follows.
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(service.requestCount("/mapi/get_comments"), 4u);
  EXPECT_EQ(page->commentArray().size(), 3u);
  EXPECT_EQ(page->commentTableView()->frame().size.height, height);
  EXPECT_EQ(tipText(), "");
}

TEST_F(Comments, ComposerConfiguredForACommentAReplyAndAReplyToAReply) {
  // Eleven comments are served so that row 10 exists as the more row, which the end of this test
  // selects.
  serve(tutorialJson(), likersJson(1), commentsJson(11));
  auto page = openLoaded();
  logIn("42");
  auto& table = *page->commentTableView();

  page->onContentDiscussClick();
  auto c = composer();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isComment());
  EXPECT_EQ(c->placeHolder(), "评论");
  EXPECT_EQ(c->postID(), "88");
  EXPECT_EQ(eventsOf("event"), std::vector<std::string>{"commentBtnClicked"});
  // Without the removal, the next call to composer() could return this one and hide that no new
  // one was opened.
  c->view()->removeFromSuperview();

  page->didSelectRowAtIndexPath(table, {0, 2});
  c = composer();
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->isComment());
  EXPECT_EQ(c->placeHolder(), "回复@:评论者2");
  EXPECT_EQ(c->discuss_comment_id(), "902") << "set before its view loaded";
  c->view()->removeFromSuperview();

  // Called directly with the second comment and the index of its first reply, in place of a tap
  // inside the cell. Both the composer and the page have to record that a reply is being answered.
  page->replySecondaryCommentWithCommentItem(page->commentArray()[1], 0);
  c = composer();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isSecondaryComment());
  EXPECT_EQ(c->child_index(), 0);
  EXPECT_EQ(c->placeHolder(), "回复@ : 回复者");
  EXPECT_TRUE(page->isSecondaryComment());
  c->view()->removeFromSuperview();

  // The more row opens the full list without any check.
  setOnline(false);
  GlobalDataModel::sharedInstance()->setUserSession(std::nullopt);
  page->didSelectRowAtIndexPath(table, {0, 10});
  auto list = std::dynamic_pointer_cast<VZNewCommentVC>(nav->topViewController());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->postId(), "88");
}

TEST_F(Comments, ChecksBeforeReplyingAndADeletedFloorIsNotRepliable) {
  json comments = commentsJson(1, 5);
  serve(tutorialJson(), likersJson(1), comments);
  auto page = openLoaded();
  auto& table = *page->commentTableView();
  // The viewer is offline and logged out at this point, and the floor is a deleted one, yet the
  // network tip appears: that check comes first when a row is selected.
  setOnline(false);
  page->didSelectRowAtIndexPath(table, {0, 0});
  EXPECT_EQ(tipText(), "当前没有网络,请检查您的网络");
  setOnline(true);
  page->onContentDiscussClick();
  EXPECT_EQ(tipText(), "您还没有登录呢,请您登录!~");
  EXPECT_FALSE(composer());
  // Online and logged in, nothing but the deleted floor can now keep the composer from opening.
  logIn("42");
  page->didSelectRowAtIndexPath(table, {0, 0});
  EXPECT_FALSE(composer()) << "a deleted floor";
}

TEST_F(Comments, ReportingNeedsALoginAndASentCommentReloads) {
  serve(tutorialJson(), likersJson(1), commentsJson(2));
  auto page = openLoaded();
  page->reportOfCommentFirstLevelWithCommentItem(page->commentArray()[0]);
  EXPECT_EQ(tipText(), "登录之后才能举报哦!~");
  logIn("42");
  page->reportOfCommentFirstLevelWithCommentItem(page->commentArray()[0]);
  // Unlike the album chooser, the report page is presented by the tutorial page itself, again
  // inside its own navigation controller.
  auto holder = std::dynamic_pointer_cast<kit::NavigationController>(page->presentedViewController());
  ASSERT_TRUE(holder);
  auto report = std::dynamic_pointer_cast<VZReportViewController>(holder->topViewController());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->viewType(), 1);
  EXPECT_EQ(report->commentItem(), page->commentArray()[0]);
  page->dismissViewControllerAnimated(false);

  const auto before = page->commentNum();
  // Three comments instead of two make the reload visible in the array.
  service.onJson("mapi/get_comments", answer(commentsJson(3)));
  page->sendCommentSuccessed();
  // The number goes up by one at once, before the reload has been waited for, so it does not
  // depend on the new answer.
  EXPECT_EQ(page->commentNum(), before + 1);
  ASSERT_TRUE(lqtest::runUntil([&] { return page->commentArray().size() == 3; }, 5));
  // The last request is the reload, and it starts again at the first page.
  EXPECT_EQ(requestsTo("mapi/get_comments").back().field("page_index"), "0");
}

}  // namespace
}  // namespace tuttest
