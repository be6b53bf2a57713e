// The post page: its load chain, its blocks' frames at 375 points and what it forwards.
#include <nlohmann/json.hpp>

#include "PostTestSupport.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/lists/TableView.h"
#include "post/detail/VZContentPostView.h"
#include "post/detail/VZContentUserInfoView.h"
#include "post/detail/VZDetailContentView.h"
#include "post/detail/VZNewDetailVC.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZContentTagView.h"

namespace posttest {
namespace {

// Records what the page forwards, so a test can tell a tap on the see-more row from a tap on a
// comment and check which comment object was passed.
class Pager : public VZNewDetailViewControllerDelegate {
 public:
  void onDetailViewControllerMoreCommentClick() override { ++more; }
  void onDetailViewControllerIndexClick(const std::shared_ptr<VZNewCommentItem>& c) override { picked.push_back(c); }
  int more = 0;
  std::vector<std::shared_ptr<VZNewCommentItem>> picked;
};

// A test calls serve() before open(), because the page starts its requests by itself once the loop
// runs. The shared pager collects the forwarded taps of all pages opened in one test.
class DetailPage : public PostScreenTest {
 protected:
  // The id is optional so that a test can open an entry that names no post.
  std::shared_ptr<VZNewDetailVC> open(const std::string& type = "plot", std::optional<int64_t> id = 7) {
    auto entry = kit::make<VZPostDetailItem>();
    entry->post_id = id;
    entry->post_type = type;
    auto page = kit::make<VZNewDetailVC>();
    page->initWithShowBackButton(true);
    page->setItem(entry);
    page->setDelegate(pager);
    show(page);
    return page;
  }
  void serve(const json& post, const std::string& likers, const std::string& comments) {
    service.onJson("mapi/get_post_info", answer(post));
    service.onJson("mapi/common_like", likers);
    service.onJson("mapi/get_comments", comments);
  }
  // The comment table is the last block to be laid out, so a height above zero means that the
  // whole chain has run. The table may not exist yet, hence the null check first.
  static bool commentsShown(const VZNewDetailVC& page) {
    return page.postCommentView() && page.postCommentView()->frame().size.height > 0;
  }
  std::shared_ptr<Pager> pager = std::make_shared<Pager>();
};

TEST_F(DetailPage, EachStepOfTheChainRunsOnALaterTurn) {
  serve(plotPost(), answer(likersJson(2)), answer(commentsJson(1)));
  auto page = open();
  EXPECT_EQ(service.requestCount(), 0u) << "the post is asked for on a later turn";
  ASSERT_TRUE(lqtest::runUntil([&] { return commentsShown(*page); }, 10));
  EXPECT_EQ(page->userInfoView()->frame(), (kit::Rect{0, 64, 375, 66}));
  // A step lays out its own block at once and leaves the next block to a later turn.
  const auto tag = page->tagView()->frame();
  // The tag block's frame is emptied by hand so that its next layout can be seen. Running the
  // picture step again must leave it empty at first and restore it once the pending turn has run.
  page->tagView()->setFrame({});
  page->setPostImage();
  EXPECT_EQ(page->tagView()->frame(), kit::Rect{});
  kit::RunLoop::main().runPending();
  EXPECT_EQ(page->tagView()->frame(), tag);
  // One request comes from the first load and one from the rerun above, which shows that a step
  // carries the chain on to its end.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/common_like") == 2; }, 10));
  const auto likers = requestsTo("mapi/common_like").at(0);
  EXPECT_EQ(likers.field("post_id"), "7");
  const auto comments = requestsTo("mapi/get_comments").at(0);
  EXPECT_EQ(comments.field("is_new"), "1");
  // Eleven are asked for although ten are shown: the eleventh tells the page that there is more to
  // see.
  EXPECT_EQ(comments.field("page_size"), "11");
}

TEST_F(DetailPage, BlockFramesAt375Points) {
  struct Row {
    const char* name;
    json comments;
    double table;
  } rows[] = {
      {"no comments", commentsJson(0), 50},
      {"a deleted floor", commentsJson(1, 2), 112},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    serve(plotPost(), answer(likersJson(3)), answer(row.comments));
    auto page = open();
    ASSERT_TRUE(lqtest::runUntil([&] { return commentsShown(*page); }, 10));
    const auto text = page->contentView()->frame();
    // The text starts where the user block ends: 64 + 66 = 130.
    EXPECT_EQ(text.origin.y, 130);
    const auto pictures = page->postView()->frame();
    EXPECT_EQ(pictures, (kit::Rect{0, text.maxY(), 375, 966}));
    // The tag and like blocks each have 10 points above them, while the pictures and the table
    // join the block above directly. If the text ended at 200, the pictures would end at 1166, the
    // tags would span 1176 to 1277 and the likes 1287 to 1403; a table of 112 would then give a
    // content height of 1403 + 112 + 5 = 1520.
    EXPECT_EQ(page->tagView()->frame(), (kit::Rect{0, pictures.maxY() + 10, 375, 101}));
    EXPECT_EQ(page->likeView()->frame(), (kit::Rect{0, page->tagView()->frame().maxY() + 10, 375, 116}));
    EXPECT_EQ(page->postCommentView()->frame(), (kit::Rect{0, page->likeView()->frame().maxY(), 375, row.table}));
    EXPECT_EQ(page->rootScrollView()->contentSize().height, page->postCommentView()->frame().maxY() + 5);
    // An empty list still has one row, which stands in for the missing comments, so the row count
    // alone does not tell the two cases apart.
    EXPECT_EQ(page->postCommentView()->numberOfRowsInSection(0), 1);
    page->didSelectRowAtIndexPath(*page->postCommentView(), {0, 0});
    EXPECT_TRUE(pager->picked.empty()) << "neither the empty row nor a deleted floor answers a tap";
  }
}

TEST_F(DetailPage, APostsTitleShowsOnItsOwnLineAboveItsText) {
  struct Row {
    const char* title;
    const char* text;
    const char* shown;
  } rows[] = {{"我的第一款渐变", "秋冬法式美甲分享", "我的第一款渐变\n秋冬法式美甲分享"},
              {"", "秋冬法式美甲分享", "秋冬法式美甲分享"},
              {"我的第一款渐变", "", "我的第一款渐变"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    json post = plotPost();
    // The record's keys read the other way round: "title" carries the body text and "topic_title"
    // the title. The line break appears when both are filled, so a missing part leaves no blank
    // line.
    post["post_content"]["title"] = row.text;
    post["post_content"]["topic_title"] = row.title;
    serve(post, answer(likersJson(1)), answer(commentsJson(0)));
    auto page = open();
    ASSERT_TRUE(lqtest::runUntil([&] { return commentsShown(*page); }, 10));
    EXPECT_EQ(page->contentView()->lblContent()->text(), row.shown);
  }
}

TEST_F(DetailPage, MoreThanTenCommentsEndWithTheSeeMoreRow) {
  serve(plotPost(), answer(likersJson(1)), answer(commentsJson(11)));
  auto page = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return commentsShown(*page); }, 10));
  auto& table = *page->postCommentView();
  ASSERT_EQ(table.numberOfRowsInSection(0), 11);
  double rows = 0;
  // Row heights vary with the comments, so the ten are summed from the page's own answers and the
  // table must be exactly that plus the 44-point last row.
  for (int i = 0; i < 10; ++i) rows += *page->heightForRowAtIndexPath(table, {0, i});
  EXPECT_EQ(*page->heightForRowAtIndexPath(table, {0, 10}), 44);
  EXPECT_EQ(table.frame().size.height, rows + 44);
  page->didSelectRowAtIndexPath(table, {0, 10});
  // Row 10 must reach the pager as "more" and row 3 as a comment. A single entry in picked shows
  // that the see-more row is not also passed on as a comment.
  page->didSelectRowAtIndexPath(table, {0, 3});
  EXPECT_EQ(pager->more, 1);
  ASSERT_EQ(pager->picked.size(), 1u);
  EXPECT_EQ(pager->picked[0], page->postCommentArray()[3]);
}

TEST_F(DetailPage, FollowStateByFollowTypeAndLogin) {
  struct Row {
    const char* name;
    bool loggedIn;
    // The logged-out row has to stay first, because logIn is called for the later rows and nothing
    // in the loop ends the session.
    int followType;
    bool follow;
  } rows[] = {{"logged out", false, 2, false}, {"followed", true, 3, true}, {"not followed", true, 1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.loggedIn) logIn("9");
    json post = plotPost();
    post["user_info"]["follow_type"] = row.followType;
    serve(post, answer(likersJson(0)), answer(commentsJson(0)));
    auto page = open();
    ASSERT_TRUE(lqtest::runUntil([&] { return page->detailObject() != nullptr; }, 10));
    EXPECT_EQ(page->isFollow(), row.follow);
    // Both counts come with the post itself: the likers and comments served here are empty.
    EXPECT_EQ(page->likeNum(), 3);
    EXPECT_EQ(page->commentNum(), 11);
  }
}

TEST_F(DetailPage, AFailedLikersRequestStillLoadsTheComments) {
  serve(plotPost(), R"({"code": 5, "msg": "忙"})", answer(commentsJson(2)));
  auto page = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return commentsShown(*page); }, 10));
  // Without likers the block collapses to nothing, and the comments move up against the tags
  // without the usual 10-point gap.
  EXPECT_EQ(page->likeView()->frame().size.height, 0);
  EXPECT_EQ(page->postCommentView()->frame().origin.y, page->tagView()->frame().maxY());
  EXPECT_EQ(page->postCommentArray().size(), 2u);
}

TEST_F(DetailPage, APageWithoutAPostRequestTakesTheLoadingPanelDown) {
  // Two entries for which no post is requested: a type other than the plot posts used above, and a
  // plot entry without an id.
  for (auto [type, id] : std::vector<std::pair<std::string, std::optional<int64_t>>>{{"slide", 7}, {"plot", {}}}) {
    SCOPED_TRACE(type);
    auto page = open(type, id);
    showLoadingView(*page, std::string("加载中..."));
    ASSERT_TRUE(isLoadingViewExists(*page));
    auto next = kit::make<VZNewDetailVC>();
    next->initWithShowBackButton(true);
    auto entry = kit::make<VZPostDetailItem>();
    entry->post_type = type;
    entry->post_id = id;
    next->setItem(entry);
    // The panel hangs on the page underneath, so the pushed page has to take it down from the
    // screen it came from.
    nav->pushViewController(next, false);
    // The condition never holds, so the loop runs for the full 0.3 seconds and a late request
    // would still be counted.
    lqtest::runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(isLoadingViewExists(*page));
    EXPECT_EQ(service.requestCount(), 0u);
  }
}

}  // namespace
}  // namespace posttest
