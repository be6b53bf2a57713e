// The chat page: the keyboard manager, the unread chat count and the navigation bar's look around
// it, and the conversation the messaging kit shows and sends on it.

#include "ChatFixture.h"
#include "chat/VZBeginChatViewController.h"
#include "chat/VZChatViewController.h"
#include "common/SDKCallLog.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/TextField.h"
#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewCell.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Application.h"
#include "lq/views/KeyboardManager.h"
#include "support/DeskChannelHost.h"
#include "support/ScreenCheck.h"

namespace chattest {
namespace {

class ChatPage : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  std::shared_ptr<VZChatViewController> push(int64_t type, const std::string& target, const std::string& title) {
    auto chat = std::dynamic_pointer_cast<VZChatViewController>(VZRoutes::chat(type, target, title));
    nav->pushViewController(chat, false);
    settle();
    return chat;
  }
  std::shared_ptr<kit::ViewController> pushPlain() {
    auto page = kit::make<kit::ViewController>();
    page->init();
    nav->pushViewController(page, false);
    settle();
    return page;
  }
  void pop() {
    nav->popViewControllerAnimated(false);
    settle();
  }
  static bool keyboardOn() {
    auto k = lq::KeyboardManager::sharedManager();
    EXPECT_EQ(k->enable(), k->enableAutoToolbar()) << "the manager and its toolbar go together";
    return k->enable();
  }
  static GlobalDataModel& session() { return *GlobalDataModel::sharedInstance(); }
};

TEST_F(ChatPage, LeavingAPrivateChatClearsTheCountAndSwitchesTheKeyboardManagerBack) {
  struct Row {
    int64_t type;
    int64_t countAfterLeaving;
  };
  for (const Row& row : {Row{1, 0}, Row{6, 5}}) {
    SCOPED_TRACE(row.type);
    auto chat = push(row.type, "s12", "丽丽");
    EXPECT_FALSE(keyboardOn()) << "off while the page is visible";
    session().setUnReadChatCount(5);
    const auto observers = [] {
      return kit::NotificationCenter::defaultCenter().observerCountForTests(RCKitDispatchMessageNotification);
    };
    EXPECT_EQ(observers(), 1u);
    pushPlain();  // a page on top also counts as leaving
    EXPECT_EQ(observers(), 0u) << "a page out of sight observes nothing";
    EXPECT_TRUE(keyboardOn());
    EXPECT_EQ(session().unReadChatCount(), row.countAfterLeaving);
    pop();
    EXPECT_FALSE(keyboardOn());
    session().setUnReadChatCount(5);
    chat->goBack();
    settle();
    EXPECT_NE(nav->topViewController(), chat);
    EXPECT_TRUE(keyboardOn());
    EXPECT_EQ(session().unReadChatCount(), row.countAfterLeaving);
  }
}

TEST_F(ChatPage, TheLookItLeavesReachesTheBarsShownAfterIt) {
  kit::NavigationBar::appearance().titleTextAttributes = {.foregroundColor = colorWithHex(0xFF0000)};
  kit::Application::sharedApplication().setStatusBarStyle(static_cast<int64_t>(kit::StatusBarStyle::LightContent));
  auto chat = push(1, "b12", "丽丽美甲");
  ASSERT_TRUE(chat->navigationItem()->leftBarButtonItem()) << "the application's back button";
  pop();

  EXPECT_EQ(nav->navigationBar()->barTintColor(), colorWithHex(0xF8F8F8));
  EXPECT_EQ(kit::Application::sharedApplication().statusBarStyle(), static_cast<int64_t>(kit::StatusBarStyle::Default));
  auto later = kit::make<kit::NavigationController>();
  later->initWithRootViewController(pushPlain());
  const auto& title = later->navigationBar()->titleTextAttributes();
  EXPECT_EQ(title.foregroundColor, colorWithHex(0x333333));
  ASSERT_TRUE(title.font);
  EXPECT_EQ(*title.font, vzfont::appFont(18.5));
}

// Answers every identity with a name of its own and counts the questions.
class Names : public RCIMUserInfoDataSource {
 public:
  void getUserInfoWithUserId(const std::string& userId,
                             std::function<void(std::shared_ptr<RCUserInfo>)> completion) override {
    ++asked;
    auto info = kit::make<RCUserInfo>();
    info->initWithUserId(userId, "丽丽美甲", "");
    completion(info);
  }
  int asked = 0;
};

TEST_F(ChatPage, SentAndReceivedMessagesShowWithTheirSendersNames) {
  auto names = std::make_shared<Names>();
  RCIM::sharedRCIM()->setUserInfoDataSource(names);
  auto me = kit::make<RCUserInfo>();
  me->initWithUserId("s501", "我", "");
  RCIMClient::sharedRCIMClient()->setCurrentUserInfo(me);
  auto chat = push(1, "b12", "丽丽美甲");

  // Typing lifts the input bar onto the keyboard.
  chat->inputTextField()->becomeFirstResponder();
  settle();
  ASSERT_TRUE(kit::Keyboard::shared().isVisible());
  const kit::Rect bar =
      chat->inputTextField()->superview()->convertRect(chat->inputTextField()->superview()->bounds(), nullptr);
  EXPECT_EQ(bar.maxY(), kit::Keyboard::shared().frame().origin.y);

  SDKCallLog::shared().clear();
  chat->inputTextField()->setText("   ");
  chat->sendButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_TRUE(chat->messages().empty()) << "a blank text is not sent";
  chat->inputTextField()->setText("周六下午可以做吗");
  chat->sendButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  ASSERT_EQ(chat->messages().size(), 1u);
  EXPECT_EQ(chat->messages()[0].senderUserId, "s501");
  EXPECT_EQ(chat->inputTextField()->text(), "");
  const auto sent = SDKCallLog::shared().callsOf("RCIMClient");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].arguments, (std::vector<std::string>{"1", "b12", "周六下午可以做吗"}));

  // The answer arrives on the kit's own thread and shows on the page.
  RCMessage reply;
  reply.targetId = "b12";
  reply.content = text("可以的，两点见");
  RCIM::sharedRCIM()->receiveMessageForTests(reply);
  ASSERT_TRUE(lqtest::runUntil([&] { return chat->messages().size() == 2; }));
  settle();
  EXPECT_EQ(names->asked, 1) << "the name is asked once and then taken from the kit's cache";
  EXPECT_TRUE(lqtest::showsReadably(*chat->view(), {"周六下午可以做吗", "可以的，两点见", "丽丽美甲", "发送"}));
  // The first message shows below the navigation bar, not under it.
  auto list =
      std::dynamic_pointer_cast<kit::TableView>(chat->inputTextField()->superview()->superview()->subviews().front());
  ASSERT_TRUE(list);
  auto cell = list->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(cell);
  const kit::Rect firstRow = cell->convertRect(cell->bounds(), nullptr);
  EXPECT_GE(firstRow.origin.y, nav->navigationBar()->convertRect(nav->navigationBar()->bounds(), nullptr).maxY());

  // The stored conversation now leads the list with the last message.
  auto stored = RCIMClient::sharedRCIMClient()->getConversationList({1});
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0].targetId, "b12");
  auto last = std::dynamic_pointer_cast<RCTextMessage>(stored[0].lastestMessage);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->content, "可以的，两点见");
}

class Opened : public VZBeginChatViewDelegate {
 public:
  void onBeginChatViewIndexClick(const RCConversationModel& conversation) override {
    targets.push_back(conversation.targetId);
  }
  std::vector<std::string> targets;
};

TEST_F(ChatPage, TheKitsOwnListTakesTheHookAndHandsTapsToItsDelegate) {
  session().setUser_token(std::string("tok"));
  RCIMClient::sharedRCIMClient()->setConversationsForTests({conversation("s12", text("在吗"))});
  SDKCallLog::shared().clear();
  auto list = kit::make<VZBeginChatViewController>();
  list->init();
  auto opened = std::make_shared<Opened>();
  list->setDelegate(opened);
  nav->pushViewController(list, false);
  settle();
  EXPECT_EQ(list->title(), "消息中心");
  EXPECT_EQ(RCIM::sharedRCIM()->receiveMessageDelegate().get(), static_cast<RCIMReceiveMessageDelegate*>(list.get()));
  std::vector<std::string> tokens;
  for (const auto& call : SDKCallLog::shared().callsOf("RCIM"))
    if (call.operation == "connectWithToken") tokens.push_back(call.arguments.at(0));
  EXPECT_EQ(tokens, std::vector<std::string>{"tok"});
  EXPECT_EQ(kit::NavigationBar::appearance().titleTextAttributes.foregroundColor, colorWithHex(0xFF4770));

  ASSERT_EQ(list->conversationListDataSource().size(), 1u);
  list->didSelectRowAtIndexPath(*list->conversationListTableView(), kit::IndexPath{0, 0});
  EXPECT_EQ(opened->targets, std::vector<std::string>{"s12"});

  // A contact notification outside the system conversation is only reported; nothing is counted.
  kit::ConsoleCaptureForTests console;
  session().setUnReadChatCount(0);
  RCMessage contact;
  contact.targetId = "s34";
  contact.content = std::make_shared<RCContactNotificationMessage>();
  RCIM::sharedRCIM()->receiveMessageForTests(contact);
  ASSERT_TRUE(lqtest::runUntil([] { return RCIM::sharedRCIM()->deliveredCountForTests() == 1; }));
  settle();
  EXPECT_TRUE(console.contains("好友消息要发系统消息！！！"));
  EXPECT_EQ(session().unReadChatCount(), 0);
}

// On the desktop a private text goes through the development service: the other account gets it,
// and the service's automatic answer (or its refusal) shows in the conversation, labelled as the
// development service's; a sign-in takes the conversations the service keeps.
class DeskChat : public ChatPage {
 protected:
  void SetUp() override {
    ChatPage::SetUp();
    devchannel::setHost(host);
    auto me = kit::make<RCUserInfo>();
    me->initWithUserId("s501", "我", "");
    RCIMClient::sharedRCIMClient()->setCurrentUserInfo(me);
  }
  void TearDown() override {
    devchannel::setHost(nullptr);
    ChatPage::TearDown();
  }
  static std::vector<std::string> shown(const RCConversationViewController& chat) {
    std::vector<std::string> out;
    for (const auto& m : chat.messages())
      out.push_back((m.senderUserId.empty() ? "" : "我：") + RCMessageSummary(m.content));
    return out;
  }
  std::shared_ptr<lqtest::deskchannel::FakeHost> host = std::make_shared<lqtest::deskchannel::FakeHost>();
};

TEST_F(DeskChat, APrivateTextReachesTheServiceAndItsAnswerOrRefusalShowsLabelled) {
  auto chat = push(1, "b12", "丽丽美甲");
  chat->inputTextField()->setText("周六下午可以做吗");
  chat->sendButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  host->chatAnswer.reset();
  host->chatRefusal = "用户不存在";
  chat->inputTextField()->setText("在吗");
  chat->sendButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  ASSERT_TRUE(lqtest::runUntil([&] { return chat->messages().size() == 4; }));
  settle();
  EXPECT_EQ(host->chats, (std::vector<std::string>{"b12 周六下午可以做吗", "b12 在吗"}));
  EXPECT_EQ(shown(*chat), (std::vector<std::string>{"我：周六下午可以做吗", "（开发环境自动回复）消息已送达",
                                                    "我：在吗", "（开发环境）消息未送达：用户不存在"}));
  EXPECT_TRUE(lqtest::showsReadably(*chat->view(), {"周六下午可以做吗", "（开发环境自动回复）消息已送达"}));
}

TEST_F(DeskChat, ASignInTakesThePrivateConversationsTheServiceKeeps) {
  RCIMClient::sharedRCIMClient()->setConversationsForTests({conversation("b77", text("只在这台设备上"))});
  host->kept = std::vector<devchannel::ChatMessage>{{"b12", "周六下午可以做吗", true, 1766000000000},
                                                    {"b12", "可以的，两点见", false, 1766000060000},
                                                    {"b30", "你好", false, 1766000120000}};
  RCIM::sharedRCIM()->connectWithToken("tok", nullptr, nullptr, nullptr);
  settle();
  const auto list = RCIMClient::sharedRCIMClient()->getConversationList({ConversationType_PRIVATE});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].targetId, "b30") << "the latest first";
  EXPECT_EQ(list[1].targetId, "b12");
  auto chat = push(1, "b12", "丽丽美甲");
  EXPECT_EQ(shown(*chat), (std::vector<std::string>{"我：周六下午可以做吗", "可以的，两点见"}));
  // When the service cannot say, the conversations stay.
  host->kept.reset();
  RCIM::sharedRCIM()->connectWithToken("tok", nullptr, nullptr, nullptr);
  settle();
  EXPECT_EQ(RCIMClient::sharedRCIMClient()->getConversationList({ConversationType_PRIVATE}).size(), 2u);
}

}  // namespace
}  // namespace chattest
