// The add-to-album page: the own albums, creating one on the spot, the confirmation and the
// transfer that adds or moves the posts.
#include "AlbumFixture.h"
#include "album/VZAlbumMoveVC.h"
#include "album/VZAlbumService.h"
#include "kit/core/Notification.h"
#include "kit/views/Input.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "support/ScreenCheck.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/lists/VZFeedList.h"

namespace albumtest {
namespace {

// Writes down, in order, what the opener hears and what the application is told.
class Opener : public VZAlbumMoveDelegate {
 public:
  // Has to point at the fixture's vector before the page can report success, because the callback
  // below dereferences it without a check. SetUp does this once the base fixture is ready.
  std::vector<std::string>* events = nullptr;
  void moveCollectSuccess() override { events->push_back("delegate"); }
};

// Presents the page as its opener would and gathers two signals in one vector, the delegate call
// and the notification, so that a test can compare their order as well as their number.
class AlbumMove : public AlbumScreenTest {
 protected:
  void SetUp() override {
    AlbumScreenTest::SetUp();
    opener->events = &events;
    // Later tests pick by position in this answer: index 0 is album 4 and index 1 is album 12. The
    // name 法式 also serves as the duplicate in the creation test.
    service.onJson("mapi/show_collects", answer(json::array({album(4, "春日"), album(12, "法式", 3)})));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    // The observer is registered under the fixture's address, which is what TearDown uses to
    // remove it. It looks at the tip at the moment of posting, so the recorded word tells whether
    // the tip was already showing.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, "AddToCollectSuccessNoticationName", [this](const kit::Notification&) {
          events.push_back(tipText().empty() ? "notification" : "notification after tip");
        });
  }
  void TearDown() override {
    // The observer captures this fixture, so it is removed before the base class takes the rest
    // down.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    AlbumScreenTest::TearDown();
  }
  // Posts, delegate and source album are set before the page is presented. With move set, the
  // source is album 4, which is also the first album listed.
  std::shared_ptr<VZAlbumMoveVC> open(std::vector<std::shared_ptr<VZPostDetailItem>> posts, bool move = false) {
    page = kit::make<VZAlbumMoveVC>();
    page->init();
    page->setDataArray(std::move(posts));
    page->setDelegate(opener);
    if (move) {
      page->setIsToCollect(true);
      page->setSourceCollect(record(4, "春日"));
    }
    auto holder = kit::make<kit::NavigationController>();
    holder->initWithRootViewController(page);
    nav->presentViewController(holder, false, nullptr);
    settle();
    return page;
  }
  // The count alone could match while a refresh is still running, so the header must have finished
  // as well.
  bool listed(size_t count) {
    return lqtest::runUntil(
        [&] { return page->feedView()->dataArray().size() == count && !page->feedView()->header()->isRefreshing(); },
        10);
  }
  // Hides the base fixture's choose, which presses alert buttons. That is why the tests below
  // write AlbumScreenTest::choose for 取消 and 确定.
  void choose(int64_t index) { tapItem(page->feedView(), index); }
  bool presented() const { return nav->presentedViewController() != nullptr; }

  std::vector<std::string> events;
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::shared_ptr<VZAlbumMoveVC> page;
};

TEST_F(AlbumMove, ListsTheOwnAlbumsInOneAnswerOrTheEmptyText) {
  open({post(7, "plot")});
  ASSERT_TRUE(listed(2));
  EXPECT_EQ(page->title(), "添加到相册");
  EXPECT_EQ(requestsTo("mapi/show_collects").at(0).field("host_id"), "501");
  EXPECT_TRUE(page->rightBtn()->window()) << "新建 sits on the bar";
  // Pulling the footer would ask for a next page if the list had one; the request count stays at
  // the one from opening.
  page->feedView()->footer()->beginRefreshing();
  settle(0.1);
  EXPECT_EQ(service.requestCount("mapi/show_collects"), 1u) << "the list is never paged";

  service.onJson("mapi/show_collects", answer(json::array()));
  page->feedView()->loadData();
  ASSERT_TRUE(listed(0));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"还没有收藏哦,去新建收藏吧"}));
}

TEST_F(AlbumMove, CreatingChecksTheNameAndSendsTheDescriptionAsTyped) {
  open({post(7, "post")});
  ASSERT_TRUE(listed(2));
  service.onJson("mapi/create_collect", answer({{"id", 30}}));
  // 25 characters, the longest name accepted here. It takes 27 bytes in UTF-8, so a limit counted
  // in bytes would already differ.
  const std::string u25 = std::string("甲") + std::string(24, 'a');
  // Each row gives the typed name and description, the tip expected and whether a detail field is
  // sent. The emoji row has 25 code points but takes two UTF-16 units for the emoji plus 24
  // letters, 26 in all, and is refused where the 25-unit name passes.
  const struct {
    std::string name, detail;
    std::string tip;
    bool sendsDetail;
  } rows[] = {
      {"", "", "收藏名称太短", false},
      {"法式", "", "已有同名的相册", false},
      {u25 + "b", "", "收藏名称太长", false},
      {"\xF0\x9F\x92\x85" + std::string(24, 'a'), "x", "收藏名称太长", false},  // 26 UTF-16 units
      {u25, "d", "相册创建成功", true},
      {"春", "两行\n描述", "相册创建成功", true},
      {"秋", "", "相册创建成功", false},
  };
  // Counts accepted rows only, so it is also the number of create requests that should have
  // reached the service.
  size_t sent = 0;
  for (const auto& row : rows) {
    page->onRightBtnClick();
    auto form = shownForm();
    ASSERT_TRUE(form) << row.name;
    EXPECT_EQ(form->titleLabel()->text(), "新建收藏");
    form->firstTextField()->setText(row.name);
    form->secondTextView()->setText(row.detail);
    form->okAction();
    settle(0.5);
    EXPECT_FALSE(shownForm()) << "the form closes after either button";
    const bool accepted = row.tip == "相册创建成功";
    if (accepted) {
      ++sent;
      ASSERT_TRUE(waitFor("mapi/create_collect", sent));
      auto r = requestsTo("mapi/create_collect").back();
      EXPECT_EQ(r.field("title"), row.name);
      EXPECT_EQ(r.hasField("detail"), row.sendsDetail) << row.name;
      if (row.sendsDetail) {
        EXPECT_EQ(r.field("detail"), row.detail);
      }
      // This tip depends on the service's answer and is polled for. The refusals come from checks
      // on the page and can be read directly.
      ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == row.tip; }, 10)) << row.name;
    } else {
      EXPECT_EQ(tipText(), row.tip) << row.name;
    }
    // A refused name leaves the count where it was, which shows that the check happens before any
    // request.
    EXPECT_EQ(service.requestCount("mapi/create_collect"), sent) << row.name;
    // The last three rows expect the same tip. One still showing from the row before would satisfy
    // the next wait at once, so time passes in between.
    settle(3);
  }
  // One request from opening plus one for each of the three accepted rows, so at least four.
  EXPECT_TRUE(lqtest::runUntil([&] { return service.requestCount("mapi/show_collects") >= 1 + sent; }, 10))
      << "each creation reloads the list";
}

TEST_F(AlbumMove, OfflineTheNewButtonShowsTheTipAndNoForm) {
  open({post(7, "post")});
  ASSERT_TRUE(listed(2));
  // Goes offline after the list has loaded, so the tip checked below belongs to the button.
  offline();
  page->onRightBtnClick();
  EXPECT_FALSE(shownForm());
  EXPECT_FALSE(tipText().empty());
}

TEST_F(AlbumMove, AnAddIsConfirmedSentAndAnnouncedTipFirst) {
  // The video is there to be left out: three posts are handed in, but the meta list has no entry
  // for that kind and names only two.
  open({post(7, "post"), post(8, "slide"), post(9, "video")});
  ASSERT_TRUE(listed(2));
  service.onJson("mapi/add_collect_meta", answer({}));
  choose(1);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "添加到相册");
  EXPECT_EQ(alert->message(), "您确定要将3张图片添加到法式相册吗?");
  // Cancelling comes first, to show that the alert alone sends nothing. The album can then be
  // tapped again.
  ASSERT_TRUE(AlbumScreenTest::choose("取消"));
  settle(0.2);
  EXPECT_EQ(service.requestCount("mapi/add_collect_meta"), 0u);
  choose(1);
  ASSERT_TRUE(AlbumScreenTest::choose("确定"));
  ASSERT_TRUE(waitFor("mapi/add_collect_meta", 1));
  auto r = requestsTo("mapi/add_collect_meta")[0];
  EXPECT_EQ(r.field("t_collect_id"), "12");
  EXPECT_EQ(r.field("type"), "0");
  EXPECT_EQ(r.field("meta_list"), "post_7,slide_8");
  // A plain add has no source album, and the field is missing altogether instead of being empty.
  EXPECT_FALSE(r.hasField("s_collect_id"));
  ASSERT_TRUE(lqtest::runUntil([&] { return events.size() == 2; }, 10));
  EXPECT_EQ(events, (std::vector<std::string>{"delegate", "notification after tip"}));
  // Each poll moves the test clock on by 0.1, so that work scheduled on it can run before the page
  // is checked again.
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        lqtest::clock().advance(0.1);
        return !presented();
      },
      10));
}

TEST_F(AlbumMove, AMoveNamesItsSourceAndAnnouncesBeforeTheTip) {
  open({post(1, "post"), post(2, "slide"), post(3, "post")}, true);
  ASSERT_TRUE(listed(2));
  service.onJson("mapi/add_collect_meta", answer({}));
  choose(1);
  ASSERT_TRUE(AlbumScreenTest::choose("确定"));
  ASSERT_TRUE(waitFor("mapi/add_collect_meta", 1));
  auto r = requestsTo("mapi/add_collect_meta")[0];
  EXPECT_EQ(r.field("s_collect_id"), "4");
  EXPECT_EQ(r.field("t_collect_id"), "12");
  EXPECT_EQ(r.field("meta_list"), "post_1,slide_2,post_3");
  ASSERT_TRUE(lqtest::runUntil([&] { return events.size() == 2; }, 10));
  // The plain word means that no tip was showing when the notification was posted, the reverse of
  // the add above.
  EXPECT_EQ(events, (std::vector<std::string>{"delegate", "notification"}));
}

TEST_F(AlbumMove, AFailedOrOfflineTransferKeepsThePageOpen) {
  open({post(7, "post")});
  ASSERT_TRUE(listed(2));
  service.onJson("mapi/add_collect_meta", refusal("相册已满"));
  choose(0);
  ASSERT_TRUE(AlbumScreenTest::choose("确定"));
  ASSERT_TRUE(waitFor("mapi/add_collect_meta", 1));
  settle(0.5);
  // The second attempt reuses the open page, so the checks at the end cover both the refusal and
  // the lost network.
  offline();
  choose(0);
  ASSERT_TRUE(AlbumScreenTest::choose("确定"));
  settle(2);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(presented());
  EXPECT_EQ(page->item()->collectId, 4);
}

}  // namespace
}  // namespace albumtest
