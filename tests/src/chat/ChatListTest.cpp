// The chat list: which stored conversations it shows, what a row shows of its last message and
// its party, and what a tap opens.
#include <set>

#include "ChatFixture.h"
#include "chat/VZChatCell.h"
#include "chat/VZChatViewController.h"
#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "service/records/VZUserInfoItem.h"
#include "support/HUDText.h"
#include "support/ScreenCheck.h"

namespace chattest {
namespace {

class ChatList : public ChatTest {
 protected:
  std::vector<std::string> shownTargets() const {
    std::vector<std::string> out;
    for (const auto& c : list->dataList()) out.push_back(c.targetId);
    return out;
  }
  std::shared_ptr<VZChatCell> cellAt(int64_t row) {
    window->layoutIfNeeded();
    return std::dynamic_pointer_cast<VZChatCell>(list->tableView()->cellForRowAtIndexPath(kit::IndexPath{0, row}));
  }
  void tap(int64_t row) {
    list->didSelectRowAtIndexPath(*list->tableView(), kit::IndexPath{0, row});
    settle();
  }
  // A row on its own, as the list makes it.
  static std::shared_ptr<VZChatCell> makeCell() {
    auto cell = kit::make<VZChatCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "chatListCell");
    cell->setFrame({0, 0, 375, VZChatListVC::kRowHeight});
    return cell;
  }
};

TEST_F(ChatList, OwnConversationsAreLeftOutAndTheRestKeepTheClientsOrder) {
  struct Row {
    const char* userId;
    std::vector<std::string> stored;
    std::vector<std::string> shown;
  };
  const Row rows[] = {
      {"501", {"s501", "b12", "b501", "s12"}, {"b12", "s12"}},
      // A one-character identity is compared whole; a longer one without its prefix.
      {"7", {"7", "s7", "b7", "x7", "s70"}, {"s70"}},
      {"1", {"s", "b1"}, {"s"}},
      {"501", {"s501", "b501"}, {}},
  };
  openList();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.userId + std::string(" with ") + std::to_string(row.stored.size()) + " stored");
    GlobalDataModel::sharedInstance()->setUserId(std::string(row.userId));
    std::vector<RCConversation> stored;
    for (const auto& id : row.stored) stored.push_back(conversation(id, text("hi")));
    RCIMClient::sharedRCIMClient()->setConversationsForTests(stored);
    list->loadData();
    EXPECT_EQ(shownTargets(), row.shown);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<int64_t>(row.shown.size()));
    ASSERT_TRUE(list->emptyLabel());
    EXPECT_EQ(list->emptyLabel()->isHidden(), !row.shown.empty());
    if (row.shown.empty()) {
      EXPECT_EQ(list->emptyLabel()->text(), "您当前还没有聊天记录");
    }
  }
}

TEST_F(ChatList, ARowPreviewsItsLastMessageAndTimesItInShanghai) {
  auto image = std::make_shared<RCImageMessage>();
  auto voice = std::make_shared<RCVoiceMessage>();
  auto contact = std::make_shared<RCContactNotificationMessage>();
  struct Row {
    std::shared_ptr<RCMessageContent> last;
    int64_t sentTime;
    const char* preview;
    const char* time;
  };
  const Row rows[] = {
      {text("周六有空吗"), 1465990000, "周六有空吗", "06-15 19:26"},
      {image, 1465990000000, "图片", "06-15 19:26"},
      {voice, 10'000'000'000, "语音", "11-21 01:46"},    // seconds
      {contact, 10'000'000'001, "语音", "04-27 01:46"},  // milliseconds
  };
  auto cell = makeCell();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.preview + std::string(" at ") + std::to_string(row.sentTime));
    cell->fillChatData(conversation("s12", row.last, row.sentTime));
    EXPECT_EQ(cell->lblContent()->text(), row.preview);
    EXPECT_EQ(cell->lblTime()->text(), row.time);
  }
}

TEST_F(ChatList, ATapOpensTheChatOnlyOnceItsPartyIsKnown) {
  RCIMClient::sharedRCIMClient()->setConversationsForTests(
      {conversation("b12", text("在吗")), conversation("s34", text("好的"))});
  service.hold("mapi/home");
  openList();
  ASSERT_EQ(list->dataList().size(), 2u);
  ASSERT_TRUE(service.waitForHeld("mapi/home", 2));
  std::set<std::string> hosts;
  for (const auto& request : service.requestsTo("mapi/home")) hosts.insert(request.field("host_id"));
  EXPECT_EQ(hosts, (std::set<std::string>{"12", "34"})) << "each row asks for its party without the prefix";

  tap(0);
  EXPECT_EQ(nav->topViewController(), parent) << "nothing opens before the answer";

  answerParties({{"12", "丽丽美甲"}}, 2);
  ASSERT_TRUE(lqtest::runUntil([&] { return cellAt(0)->userInfo() != nullptr; }));
  settle();
  auto resolved = cellAt(0);
  EXPECT_EQ(resolved->lblName()->text(), "丽丽美甲");
  const kit::Rect picture = resolved->headerImage()->frame();
  EXPECT_EQ(picture, (kit::Rect{15, 8, 44, 44})) << "a square of the row's height less 16 once known";
  EXPECT_EQ(resolved->lblName()->frame().origin.x, 15 + 44 + 5);

  auto failed = cellAt(1);
  EXPECT_EQ(failed->headerImage()->frame().size, (kit::Size{34, 28})) << "the size the row was made with";
  ASSERT_TRUE(failed->headerImage()->image());
  EXPECT_EQ(failed->headerImage()->image()->size(), resourceImage("3tagBaseHeader@2x", "png")->size())
      << "the default portrait";
  tap(1);
  EXPECT_EQ(nav->topViewController(), parent) << "a failed party opens nothing";

  tap(0);
  auto chat = std::dynamic_pointer_cast<VZChatViewController>(nav->topViewController());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->conversationType(), 1);
  EXPECT_EQ(chat->targetId(), "b12") << "the full identity";
  EXPECT_EQ(chat->title(), "丽丽美甲");
}

TEST_F(ChatList, ARowReusedForAnotherPartyTakesOnlyThatPartysAnswer) {
  service.hold("mapi/home");
  auto cell = makeCell();
  cell->fillChatData(conversation("s1", text("a")));
  ASSERT_TRUE(service.waitForHeld("mapi/home", 1));
  service.release("mapi/home", 0, lqtest::LoopbackService::Response{200, profile("1", "一号")});
  ASSERT_TRUE(lqtest::runUntil([&] { return cell->userInfo() != nullptr; }));
  EXPECT_EQ(cell->lblName()->text(), "一号");

  // Reused: the old party is gone at once, and its late answer never lands.
  cell->fillChatData(conversation("s2", text("b")));
  EXPECT_EQ(cell->userInfo(), nullptr);
  EXPECT_EQ(cell->lblName()->text(), "");
  cell->fillChatData(conversation("s3", text("c")));
  ASSERT_TRUE(service.waitForHeld("mapi/home", 2));
  answerHost("2", {200, profile("2", "二号")});
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(cell->userInfo(), nullptr);
  EXPECT_EQ(cell->lblName()->text(), "");
  answerHost("3", {200, profile("3", "三号")});
  ASSERT_TRUE(lqtest::runUntil([&] { return cell->userInfo() != nullptr; }));
  EXPECT_EQ(cell->lblName()->text(), "三号");

  // The same conversation filled again keeps its party until the new answer.
  cell->fillChatData(conversation("s3", text("d")));
  EXPECT_EQ(cell->lblName()->text(), "三号");
  EXPECT_EQ(cell->lblContent()->text(), "d");
}

TEST_F(ChatList, WithoutANetworkALoadShowsTheTipAndLeavesTheRows) {
  RCIMClient::sharedRCIMClient()->setConversationsForTests({conversation("s12", text("a"))});
  openList();
  ASSERT_EQ(list->dataList().size(), 1u);
  RCIMClient::sharedRCIMClient()->setConversationsForTests({});
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.5);
    return !list->checkNetWork();
  }));
  list->loadData();
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "您当前没有网络,请检查您的网络");
  EXPECT_EQ(shownTargets(), std::vector<std::string>{"s12"});
  EXPECT_TRUE(list->emptyLabel()->isHidden());
}

TEST_F(ChatList, RowsOfEachKindAreDrawnReadably) {
  RCIMClient::sharedRCIMClient()->setConversationsForTests(
      {conversation("b12", text("周六下午可以做吗"), 1465990000000),
       conversation("s34", std::make_shared<RCImageMessage>()),
       conversation("s56", std::make_shared<RCVoiceMessage>())});
  service.hold("mapi/home");
  openList();
  answerParties({{"12", "丽丽美甲"}, {"34", "小鹿"}, {"56", "阿紫"}}, 3);
  ASSERT_TRUE(lqtest::runUntil([&] { return cellAt(2) && cellAt(2)->userInfo() != nullptr; }));
  settle();
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"丽丽美甲", "周六下午可以做吗", "06-15 19:26", "小鹿", "图片", "阿紫", "语音"}));
}

}  // namespace
}  // namespace chattest
