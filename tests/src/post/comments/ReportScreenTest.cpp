// The report screen: the single choice, what is sent for a post and for a comment, the tips and
// the dismissal; and the input bar's hand-offs to its delegate.
#include <gtest/gtest.h>

#include "CommentTestSupport.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Reachability.h"
#include "post/comments/VZReportViewController.h"
#include "post/comments/YcKeyBoardView.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ScreenCheck.h"
#include "ui/order/drawbackReason.h"

namespace posttest {
namespace {

// Each test goes through present(), which builds the report over a base screen, then choose() and
// submit(), which raise touch events on the real controls instead of calling the handlers, so a
// control that lost its action would fail the tests.
class ReportScreen : public TabbedScreenTest {
 protected:
  // Presented as the openers do: in a navigation controller over a pushed screen.
  std::shared_ptr<VZReportViewController> present(int64_t type, bool withItem = true) {
    // base is replaced by each call, so a test that presents twice reads the dismissal from the
    // newest base screen.
    base = kit::make<VZBaseVC>();
    base->initWithShowBackButton(true);
    showInTabs(base);
    auto report = kit::make<VZReportViewController>();
    report->initWithShowBackButton(true);
    report->setViewType(type);
    // Without an item the report still knows its type but has no id to send. With one, type 0 gets
    // a post and any other type gets a comment.
    if (withItem && type == 0) {
      auto post = kit::make<VZNewPostDetail1Item>();
      post->post_id = 7;
      post->user_info = kit::make<VZUserInfoItem>();
      post->user_info->setUser_nick(std::string("花花的美甲小屋"));
      report->setPostItem(post);
    } else if (withItem) {
      report->setCommentItem(floorItem(floorJson(41, "广告链接在这里")));
    }
    auto stack = kit::make<kit::NavigationController>();
    stack->initWithRootViewController(report);
    base->presentViewController(stack, false);
    lqtest::clock().advance(1);
    return report;
  }
  static void choose(VZReportViewController& report, size_t row) {
    // at() throws for a row that does not exist, so a shortened list of reasons fails plainly
    // instead of reading past its end.
    report.reasonView()->rows().at(row)->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
  static void submit(VZReportViewController& report) {
    report.completeBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
  std::shared_ptr<VZBaseVC> base;
};

TEST_F(ReportScreen, OneReasonAtATime) {
  auto report = present(1);
  EXPECT_EQ(report->title(), "举报");
  choose(*report, 0);
  choose(*report, 1);
  EXPECT_EQ(report->report_content(), "色情");
  EXPECT_FALSE(report->reasonView()->isRowSelected(0)) << "choosing another clears the first";
  // Tapping the chosen row again takes the choice back, which leaves the submit below with no
  // reason and brings up the tip.
  choose(*report, 1);
  EXPECT_FALSE(report->report_content());
  submit(*report);
  EXPECT_EQ(tipText(), "请选择举报内容");
  // Work queued for a later turn runs before the count is read; otherwise zero could just mean
  // that the request had not gone out yet.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(ReportScreen, APostByItsIdAndACommentByItsMainCommentId) {
  service.onJson("mapi/report_message", answer(json::object()));
  struct Row {
    int64_t type;
    std::string id, kind, name, source;
  } rows[] = {{0, "7", "1", "您要举报@花花的美甲小屋", "的图片"}, {1, "1041", "2", "您要举报@楼主", "广告链接在这里"}};
  // The wire's report_type is one above the view type: 0 is sent as "1" and 1 as "2". The comment
  // is built from 41 but reported as 1041, its main comment id.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    // The second row would otherwise count two requests, and at(0) would return the post's.
    service.clearRequests();
    auto report = present(row.type);
    EXPECT_EQ(report->lblName()->text(), row.name);
    EXPECT_EQ(report->lblSource()->text(), row.source);
    choose(*report, 2);
    submit(*report);
    ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/mapi/report_message") == 1; }));
    const auto sent = requestsTo("mapi/report_message").at(0);
    EXPECT_EQ(sent.field("report_id"), row.id);
    EXPECT_EQ(sent.field("report_type"), row.kind);
    EXPECT_EQ(sent.field("report_content"), "敏感内容");
    ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "举报成功"; }));
    lqtest::clock().advance(1);
    EXPECT_FALSE(base->presentedViewController()) << "dismissed";
    // Both rows end with the same tip, so a leftover one would satisfy the second row's wait
    // before its own answer came.
    clearTip();
  }
}

TEST_F(ReportScreen, OfflineOrWithoutAnIdNothingIsSent) {
  auto report = present(1);
  choose(*report, 0);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  submit(*report);
  EXPECT_FALSE(tipText().empty()) << "the no-network tip";
  clearTip();
  // The network is back before the second half, so the missing item is the one reason left for not
  // sending.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);

  auto bare = present(0, false);
  choose(*bare, 0);
  submit(*bare);
  kit::RunLoop::main().runPending();
  // Requests are not cleared in between, so this zero covers the offline submit as well.
  EXPECT_EQ(service.requestCount(), 0u);
  EXPECT_TRUE(base->presentedViewController()) << "stays open";
}

TEST_F(ReportScreen, Drawn) {
  auto report = present(1);
  choose(*report, 1);
  window->layoutIfNeeded();
  // A picture that cannot be written to disk does not fail the test as long as the window can be
  // rendered.
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-report.png") || kit::Renderer::render(*window, 2));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"举报", "您要举报@楼主", "广告链接在这里", "广告", "色情", "敏感内容"}));
}

class BarActions : public YcKeyBoardViewDelegate {
 public:
  // The comma operator records the value first and then returns true as the delegate's answer.
  bool keyBoardViewHide(YcKeyBoardView&, kit::TextField& field) override { return sent.push_back(field.text()), true; }
  bool editImageWithIndex(int64_t index) override { return edited.push_back(index), true; }
  std::vector<std::string> sent;
  std::vector<int64_t> edited;
};

TEST(CommentInputBar, HandsReturnAndPictureTapsToItsDelegate) {
  auto bar = kit::make<YcKeyBoardView>();
  bar->initWithFrame({0, 573, 375, 94});
  // The field keeps 10 points on both sides of the 375-point bar: 10 + 355 + 10.
  EXPECT_EQ(bar->textView()->frame(), (kit::Rect{10, 55, 355, 30}));
  auto actions = std::make_shared<BarActions>();
  bar->setDelegate(actions);
  bar->textFieldShouldReturn(*bar->textView());
  // One empty string differs from an empty vector, so this proves that the delegate was called.
  EXPECT_EQ(actions->sent, std::vector<std::string>{""}) << "an empty field is still handed over";
  // Three entries make item 2 the last valid one; the delegate receives the item number, not the
  // section.
  bar->imageArray() = {nullptr, nullptr, nullptr};
  bar->didSelectItemAtIndexPath(*bar->showImageCV(), {0, 2});
  EXPECT_EQ(actions->edited, std::vector<int64_t>{2});
}

}  // namespace
}  // namespace posttest
