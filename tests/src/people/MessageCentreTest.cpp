// The comment, like and private-message pages of the message list, and their rows.
#include "MessagesFixture.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "people/MessageRows.h"
#include "people/VZUserCommentCell.h"
#include "people/VZUserCommentItem.h"
#include "people/VZUserLikeCell.h"
#include "people/VZUserPrivateCell.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ScreenCheck.h"
#include "support/TextMeasuring.h"

namespace peopletest {
namespace {

using messages::json;

class MessageCentre : public MessageListTest {
 protected:
  // Types run 0 to 2 but their tabs 1 to 3, with chat on tab 0, hence the type + 1 when tapping. A
  // page is null until its tab has been shown.
  std::shared_ptr<VZUserMessageCenterVC> page(int type) const {
    return type == 0 ? list->commentList() : type == 1 ? list->likeList() : list->privateList();
  }
};

TEST_F(MessageCentre, EachKindPagesItsOwnRequestAndSaysWhenItIsEmpty) {
  struct Row {
    int type;
    const char* path;
    json entry;
    const char* empty;
  };
  const Row rows[] = {
      {0, "mapi/pull_comment", messages::comment(7, "真好看"), "我的帖子还没有被评论"},
      {1, "mapi/pull_like_relation", messages::like(30, 51, "post"), "我还没有被喜欢,要加油哦"},
      {2, "mapi/pull_private_msg", messages::privateMessage(9, 501, "你好"), "我还没有系统消息"},
  };
  // The empty answers must replace the fixture's rows before open(), because the list opens on the
  // private messages and pulls them at once.
  for (const auto& row : rows) service.onJson(row.path, listAnswer(json::array()));
  open();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    tapTab(row.type + 1);
    auto p = page(row.type);
    ASSERT_TRUE(pageLoaded(p, 0));
    ASSERT_TRUE(p->emptyLabel());
    EXPECT_EQ(p->emptyLabel()->text(), row.empty);
    EXPECT_FALSE(p->emptyLabel()->isHidden());
    EXPECT_TRUE(lqtest::showsReadably(*window, {row.empty}));

    // A full first page, a next page, then an empty one; a failed next page is asked for again.
    json full = json::array();
    // Fifteen entries match the page_size of 15 that the request carries, so this counts as a full
    // page and the footer can ask for another.
    for (int i = 0; i < 15; ++i) full.push_back(row.entry);
    service.onJson(row.path, listAnswer(full));
    p->startRefresh();
    ASSERT_TRUE(pageLoaded(p, 15));
    EXPECT_TRUE(p->emptyLabel()->isHidden());
    // A failed next page must keep the 15 rows and leave the page index alone. If the index moved
    // on here, the retry would ask for page 2 and skip one.
    service.on(row.path, {500, "{}"});
    p->footer()->beginRefreshing();
    ASSERT_TRUE(lqtest::runUntil([&] { return !p->footer()->isRefreshing(); }));
    EXPECT_EQ(p->dataArray().size(), 15u);
    service.onJson(row.path, listAnswer(json::array()));
    p->footer()->beginRefreshing();
    ASSERT_TRUE(lqtest::runUntil([&] { return p->footer()->state() == lq::RefreshState::NoMoreData; }));
    EXPECT_EQ(p->dataArray().size(), 15u);
    // The four requests are the first load, the refresh, the failed next page and its retry, so
    // the last two both carry page_index 1. For private messages the count also shows that tapping
    // the tab open() already shows pulls nothing more.
    const auto sent = requestsTo(row.path);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].field("user_id"), "501");
    EXPECT_EQ(sent[1].field("page_index"), "0");
    EXPECT_EQ(sent[2].field("page_index"), "1");
    EXPECT_EQ(sent[3].field("page_index"), "1");
    EXPECT_EQ(sent[3].field("page_size"), "15");
  }
  // A login elsewhere reloads every page opened so far.
  const auto before = service.requestCount();
  kit::NotificationCenter::defaultCenter().post("UserLoginSuccessNotificationName");
  // Counts are totals since the start of the test: each path already has four requests, so the
  // fifth is the reload caused by the login.
  for (const auto& row : rows) EXPECT_TRUE(waitFor(row.path, 5)) << row.path;
  EXPECT_GE(service.requestCount(), before + 3);
}

TEST_F(MessageCentre, WithRemindersOffAPageOnlyTips) {
  // SetUp turns reminders on, so they are switched off again before open(), which is when the
  // first page would pull.
  GlobalDataModel::sharedInstance()->setIsShowMessage(false);
  open();
  lqtest::clock().advance(1);
  EXPECT_EQ(tipText(), "请在个人中心设置中打开打开消息提醒");
  ASSERT_TRUE(list->privateList());
  EXPECT_TRUE(list->privateList()->dataArray().empty());
  EXPECT_EQ(service.requestCount("mapi/pull_private_msg"), 0u);
}

// Fills only what the rows under test read: time, text and the sender's nick. Passing no time
// leaves createTime empty, which is a case of its own in the relative time table.
std::shared_ptr<VZUserCommentItem> entry(std::optional<int64_t> ct, const std::string& nick = "小鹿",
                                         const std::string& text = "真好看") {
  auto item = kit::make<VZUserCommentItem>();
  item->createTime = ct;
  item->commentContent = text;
  item->sourceUserInfo = kit::make<VZUserInfoItem>();
  item->sourceUserInfo->setUser_nick(nick);
  return item;
}

TEST(MessageRows, RelativeTimeCountsWholeMinutesHoursAndDaysThenTheDate) {
  const int64_t now = 1465992000;  // 2016-06-15 20:00 in Shanghai
  // The clock is pinned so that each age is exact to the second; with a running clock the boundary
  // rows, such as 3600 against 3601, could tip over.
  lqtest::clock().setDate(static_cast<double>(now));
  struct Row {
    std::optional<int64_t> age;  // none: no time
    const char* shown;
  };
  // A unit gives way to the next only when its limit is passed: 3600 seconds is still 60 minutes,
  // 3601 is 1 hour, and 86400 is still 24 hours. Anything under two minutes shows 1 minute, and so
  // does a time in the future (-300). One second past seven days falls on 2016-06-08 and shows the
  // date. A missing time counts as zero and shows the epoch's date.
  const Row rows[] = {{59, "1分钟前"},  {60, "1分钟前"},    {-300, "1分钟前"},      {61, "1分钟前"},
                      {120, "2分钟前"}, {3600, "60分钟前"}, {3601, "1小时前"},      {86400, "24小时前"},
                      {86401, "1天前"}, {604800, "7天前"},  {604801, "2016-06-08"}, {std::nullopt, "1970-01-01"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.age ? std::to_string(*row.age) : "none");
    const std::optional<int64_t> ct = row.age ? std::optional<int64_t>(now - *row.age) : std::nullopt;
    EXPECT_EQ(messagerows::relativeTime(ct), row.shown);
  }
  // Every row shows it the same way.
  auto like = kit::make<VZUserLikeCell>();
  like->initWithStyle(kit::TableViewCellStyle::Default, "likeIdentifier");
  like->setCellItem(entry(now - 120));
  EXPECT_EQ(like->lblTime()->text(), "2分钟前");
}

TEST(MessageRows, NicksAreCutPerRow) {
  const std::string fourteen = "一二三四五六七八九十甲乙丙丁";
  auto comment = kit::make<VZUserCommentCell>();
  comment->initWithStyle(kit::TableViewCellStyle::Default, "cellIdentifier");
  auto like = kit::make<VZUserLikeCell>();
  like->initWithStyle(kit::TableViewCellStyle::Default, "likeIdentifier");
  auto message = kit::make<VZUserPrivateCell>();
  message->initWithStyle(kit::TableViewCellStyle::Default, "messageIdentifier");
  struct Row {
    std::string nick, comment, other;
  };
  // A comment row keeps 14 characters and cuts a longer nick to 13; the other two rows cut to 12.
  // Length counts UTF-16 units, so the emoji takes two: the last nick is 10 + 1 + 2 + 1 = 14 and
  // fits a comment row whole. In the other rows a cut at 12 would split the emoji, so it is
  // dropped entirely and 11 characters remain.
  const Row rows[] = {
      {fourteen, fourteen, "一二三四五六七八九十甲乙"},
      {fourteen + "戊", "一二三四五六七八九十甲乙丙", "一二三四五六七八九十甲乙"},
      {"一二三四五六七八九十甲乙", "一二三四五六七八九十甲乙", "一二三四五六七八九十甲乙"},
      {"一二三四五六七八九十甲😀x", "一二三四五六七八九十甲😀x", "一二三四五六七八九十甲"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nick);
    comment->fillUserCommentItem(entry(1, row.nick));
    like->setCellItem(entry(1, row.nick));
    message->setCellItem(entry(1, row.nick));
    EXPECT_EQ(comment->lblNick()->text(), row.comment);
    EXPECT_EQ(like->lblNick()->text(), row.other);
    EXPECT_EQ(message->lblNick()->text(), row.other);
  }
}

TEST(MessageRows, RowsGrowWithTheirTextAndLayItOutAtThatHeight) {
  // Declared first so that it is in place for every height and layout call below.
  lqtest::FixedTextMeasuring measuring;
  std::string longText;
  for (int i = 0; i < 80; ++i) longText += "长";
  EXPECT_GT(VZUserCommentCell::getCellHeightWithItem(entry(1, "a", longText)),
            VZUserCommentCell::getCellHeightWithItem(entry(1, "a", "短")));
  EXPECT_GT(VZUserPrivateCell::getCellHeightWithItem(entry(1, "a", longText)),
            VZUserPrivateCell::getCellHeightWithItem(entry(1, "a", "短")));
  // Blanks do not count in a private message's height.
  EXPECT_DOUBLE_EQ(VZUserPrivateCell::getCellHeightWithItem(entry(1, "a", std::string(300, ' ') + "短")),
                   VZUserPrivateCell::getCellHeightWithItem(entry(1, "a", "短")));
  auto message = kit::make<VZUserPrivateCell>();
  message->initWithStyle(kit::TableViewCellStyle::Default, "messageIdentifier");
  const auto item = entry(1, "a", longText);
  message->setCellItem(item);
  // The frame takes its height from the static calculation, then the cell lays itself out in it.
  // The text must end exactly 8 above the bottom, so a change to the margins in either the
  // calculation or the layout has to be made in both.
  message->setFrame({0, 0, 375, VZUserPrivateCell::getCellHeightWithItem(item)});
  message->layoutIfNeeded();
  EXPECT_DOUBLE_EQ(message->lblContent()->frame().maxY() + 8, message->bounds().size.height);
}

}  // namespace
}  // namespace peopletest
