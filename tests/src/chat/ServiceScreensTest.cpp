// The customer-service desk's screens: the ticket form's custom fields from the session, the chat's
// no-agent form, and the looks they leave to later screens.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "chat/VZRequestVC.h"
#include "chat/VZServiceVC.h"
#include "chat/VZTicketVC.h"
#include "common/SDKCallLog.h"
#include "foundation/views/VZFont.h"
#include "kf5/KFConfig.h"
#include "kit/controls/Control.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/TextField.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/Input.h"
#include "lq/views/KeyboardManager.h"
#include "service/session/GlobalDataModel.h"
#include "support/DeskChannelHost.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/routes/VZChatRoutes.h"

namespace {

using nlohmann::json;

// Builds the shape the custom-field answer has: a list under "ticket_fields" whose entries pair a
// field's name with the title the user sees. The forms match on the title and store under the
// name, so {"f_type", "用户类型"} ends up in the form's dictionary under the key f_type.
json fields(std::initializer_list<std::pair<const char*, const char*>> titles) {
  json list = json::array();
  for (const auto& [name, title] : titles) list.push_back({{"name", name}, {"enduser_title", title}});
  return {{"ticket_fields", list}};
}

// The session is the shared instance and nothing here resets it, so values set by one test stay
// for the next. A test that depends on a session value, or on its absence, has to set it itself.
class ServiceScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { session = GlobalDataModel::sharedInstance(); }
  // Tests that merely load a form make no window, hence the check.
  void TearDown() override {
    if (window) window->setHidden(true);
  }
  // Goes through the same route as the application and loads the view without a window. Custom
  // fields and session values have to be in place before the call, because the tests read the
  // form's dictionaries straight after loading.
  std::shared_ptr<VZRequestVC> loadedForm() {
    auto form = std::dynamic_pointer_cast<VZRequestVC>(VZRoutes::serviceRequest(session));
    form->loadViewIfNeeded();
    return form;
  }
  // The calls logged under the SDK's request form class. An empty result means that no field
  // dictionary was handed over, which is different from handing over an empty one.
  std::vector<SDKCall> fieldDictCalls() const { return SDKCallLog::shared().callsOf("KFRequestViewController"); }

  std::shared_ptr<GlobalDataModel> session;
  std::shared_ptr<kit::Window> window;
};

TEST_F(ServiceScreensTest, CustomFieldsComeFromTheSessionByTheirTitles) {
  const json all = fields({{"f_type", "用户类型"},
                           {"f_phone", "手机号"},
                           {"f_mail", "邮箱"},
                           {"f_nick", "昵称"},
                           {"f_id", "甲漆坊id"},
                           {"f_sex", "性别"},
                           {"f_city", "所在地"},
                           {"f_other", "生日"}});
  // An optional without a value stands for a property the session does not have, so that a missing
  // sex can be told from sex 0.
  struct Row {
    const char* name;
    std::optional<std::string> userType;
    std::optional<int64_t> sex;
    bool filled;  // phone, mail, nick, id and city present
    json expected;
  };
  // User type "2" gives the merchant text, while "1" and no type both give the ordinary user, so
  // f_type is filled in every row. Sex 1 gives 男, 2 and 0 give 女, and no sex leaves f_sex out. The
  // title 生日 has no answer in the session, so f_other is expected nowhere.
  const Row rows[] = {
      {"merchant, male",
       "2",
       1,
       true,
       {{"f_type", "入驻商家"},
        {"f_phone", "13800000000"},
        {"f_mail", "a@b.example"},
        {"f_nick", "小美"},
        {"f_id", "42"},
        {"f_sex", "男"},
        {"f_city", "广州"}}},
      {"other type, sex 2", "1", 2, false, {{"f_type", "普通用户"}, {"f_sex", "女"}}},
      {"no type, sex 0", std::nullopt, 0, false, {{"f_type", "普通用户"}, {"f_sex", "女"}}},
      {"no sex", std::nullopt, std::nullopt, false, {{"f_type", "普通用户"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session->setUser_type(row.userType);
    session->setUser_sex(row.sex);
    // Gives nothing for the rows that are not filled. The setters below must still run for those
    // rows, since they clear the phone, mail, nick, id and city left by the merchant row.
    const auto text = [&](const char* v) { return row.filled ? std::optional<std::string>(v) : std::nullopt; };
    session->setUser_moible_phone(text("13800000000"));
    session->setUserEmail(text("a@b.example"));
    session->setUserNick(text("小美"));
    session->setUserId(text("42"));
    session->setUser_city(text("广州"));
    KFConfig::shareConfig()->setCustomFieldsForTests(all);
    auto form = loadedForm();
    EXPECT_EQ(form->userDic(), row.expected);
    EXPECT_EQ(form->fieldDict(), row.expected) << "handed to the form";
  }
}

TEST_F(ServiceScreensTest, NoMatchingTitleOrNoAnswerLeavesTheFormEmpty) {
  // Titles are compared exactly. "用户 类型" with a space is not "用户类型", so f_type stays out even
  // though a user type always has a text to give.
  KFConfig::shareConfig()->setCustomFieldsForTests(fields({{"f_birthday", "生日"}, {"f_type", "用户 类型"}}));
  auto form = loadedForm();
  EXPECT_TRUE(form->userDic().empty());
  EXPECT_TRUE(fieldDictCalls().empty()) << "no field dictionary at all";

  // No value here stands for a custom-field request without an answer. The form still loads with
  // its title and hands over nothing.
  KFConfig::shareConfig()->setCustomFieldsForTests(std::nullopt);
  auto failed = loadedForm();
  EXPECT_TRUE(fieldDictCalls().empty());
  EXPECT_EQ(failed->title(), "问题反馈");
}

// Here the chat itself makes the form, not the route, so the test checks that it passes on the
// same session object and that the custom fields are filled on this path too.
TEST_F(ServiceScreensTest, TheChatsNoAgentActionPresentsAFormFilledFromTheSession) {
  session->setUser_type(std::string("2"));
  KFConfig::shareConfig()->setCustomFieldsForTests(fields({{"f_type", "用户类型"}}));
  auto chat = std::dynamic_pointer_cast<VZServiceVC>(VZRoutes::serviceChat(true));
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(chat);
  window = lqtest::keyWindow(nav);
  EXPECT_EQ(chat->title(), "甲漆坊客服");
  EXPECT_FALSE(chat->navigationItem()->rightBarButtonItem()) << "the SDK's right button is hidden";

  chat->noAgentAlertActionForTests();
  // Moves the test clock on so that the presentation has finished before the presented screen is
  // looked up and its text is read.
  lqtest::clock().advance(0.5);
  // Either the chat or the navigation controller around it may hold the presented screen, and both
  // are accepted.
  auto shown = chat->presentedViewController() ? chat->presentedViewController() : nav->presentedViewController();
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(shown);
  ASSERT_TRUE(presented);
  auto form = std::dynamic_pointer_cast<VZRequestVC>(presented->topViewController());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->gdm(), session) << "the shared session, as the home page gives it";
  EXPECT_EQ(form->fieldDict(), (json{{"f_type", "入驻商家"}}));
  // A custom field is shown as its name, a full-width colon and the value.
  EXPECT_TRUE(lqtest::showsReadably(*window, {"问题反馈", "f_type：入驻商家"}));
}

TEST_F(ServiceScreensTest, TheChatSendsAMessageAndKeepsTheConversationForTheSession) {
  // Stands in for the desk: it notes each question in asked and replies with answer. An answer
  // without a value makes the sending fail.
  auto host = std::make_shared<lqtest::deskchannel::FakeHost>();
  devchannel::setHost(host);
  // Builds a new chat screen in a new window. Calling it twice gives two separate controllers, so
  // text the second one shows cannot come from the first one's views.
  auto open = [&] {
    auto chat = std::dynamic_pointer_cast<VZServiceVC>(VZRoutes::serviceChat(true));
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(chat);
    window = lqtest::keyWindow(nav);
    return chat;
  };
  auto chat = open();
  struct Step {
    const char* typed;
    std::optional<std::string> answer;  // the desk's; nothing: the message could not be sent
    const char* shownLast;
  } steps[] = {
      {"   ", "unused", ""},  // a blank message sends nothing
      {"预约可以改时间吗？", "可以的", "客服（开发环境自动回复）：可以的"},
      {"谢谢", std::nullopt, "发送失败，请稍后再试"},
  };
  // The steps run on one chat and add to one conversation, so their order fixes the full text
  // compared further down.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    host->answer = step.answer;
    chat->inputField()->setText(step.typed);
    chat->sendMessage();
    const std::string shown = chat->shownConversation();
    // The blank step expects an empty ending, which fits whatever is shown. That it sent nothing
    // is seen from host->asked after the loop, which holds two questions for three steps.
    EXPECT_TRUE(shown.ends_with(step.shownLast)) << shown;
  }
  EXPECT_EQ(host->asked, (std::vector<std::string>{"预约可以改时间吗？", "谢谢"}));
  // The last step failed, so this also shows that the field is emptied when the message could not
  // be sent.
  EXPECT_EQ(chat->inputField()->text(), "") << "a sent message leaves the field";
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我：预约可以改时间吗？"}));

  window->setHidden(true);
  auto again = open();
  // The kept text includes the failure notice as a line of its own, not just the messages and
  // answers.
  EXPECT_EQ(again->shownConversation(),
            "我：预约可以改时间吗？\n客服（开发环境自动回复）：可以的\n我：谢谢\n发送失败，请稍后再试")
      << "the conversation is kept for the session";
  // Also takes the fake out of the shared channel, so that it does not outlive this test.
  devchannel::setHost(nullptr);
  again->inputField()->setText("在吗");
  EXPECT_FALSE(again->textFieldShouldReturn(*again->inputField())) << "return sends";
  EXPECT_TRUE(again->shownConversation().ends_with("我：在吗")) << "without a host nobody answers";
}

// With the application's keyboard manager on, as the application keeps it: typing in the chat
// lifts its input bar onto the keyboard and leaves the screen, its navigation bar and what lies
// hidden under the screen's bottom edge where they are; leaving the chat turns the manager back on.
TEST_F(ServiceScreensTest, TheChatsInputBarRidesOnTheKeyboardUnderAStillNavigationBar) {
  auto keyboard = lq::KeyboardManager::sharedManager();
  // The manager is shared, so both switches are set here. Otherwise finding them on at the end
  // would prove nothing.
  keyboard->setEnable(true);
  keyboard->setEnableAutoToolbar(true);
  // A screen below the chat is needed so that the chat can be popped, which is what turns the
  // manager back on.
  auto home = kit::make<kit::ViewController>();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(home);
  window = lqtest::keyWindow(nav);
  auto chat = std::dynamic_pointer_cast<VZServiceVC>(VZRoutes::serviceChat(true));
  nav->pushViewController(chat, false);
  window->layoutIfNeeded();
  const kit::Rect screen = nav->view()->frame();
  // Converts to window coordinates, so that views with different parents can be compared with each
  // other and with the keyboard.
  auto inWindow = [](const kit::View& v) { return v.convertRect(v.bounds(), nullptr); };
  const kit::Rect bar = inWindow(*nav->navigationBar());

  ASSERT_TRUE(chat->inputField()->becomeFirstResponder());
  lqtest::clock().advance(0.5);
  window->layoutIfNeeded();
  // Without a visible keyboard the checks that the screen and the navigation bar stay still would
  // pass for no reason.
  ASSERT_TRUE(kit::Keyboard::shared().isVisible());
  EXPECT_FALSE(keyboard->enable()) << "the manager rests while the chat is visible";
  EXPECT_EQ(nav->view()->frame(), screen) << "the screen stays in place";
  EXPECT_EQ(inWindow(*nav->navigationBar()), bar) << "the navigation bar stays in view";
  // Equality rules out both a gap and an overlap between the bar and the keyboard.
  EXPECT_EQ(inWindow(*chat->inputBar()).maxY(), kit::Keyboard::shared().frame().origin.y)
      << "the input bar rides on the keyboard";
  // The conversation has to end where the raised bar begins, or its last lines would lie behind
  // the bar.
  EXPECT_LE(inWindow(*chat->conversationView()).maxY(), inWindow(*chat->inputBar()).minY());
  EXPECT_TRUE(lqtest::showsReadably(*chat->view(), {"客服：您好，请问有什么可以帮您？", "请输入您的问题"}));

  chat->inputField()->resignFirstResponder();
  lqtest::clock().advance(0.5);
  nav->popViewControllerAnimated(false);
  window->layoutIfNeeded();
  EXPECT_TRUE(keyboard->enable()) << "on again once the chat is gone";
  EXPECT_TRUE(keyboard->enableAutoToolbar());
}

// Loading the ticket list changes the looks shared by the application, so the effect is checked on
// a bar that has nothing to do with that screen.
TEST_F(ServiceScreensTest, LoadedScreensSetTheBackButtonAndTitleLooksOfLaterBars) {
  auto tickets = VZRoutes::serviceTickets();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(tickets);
  window = lqtest::keyWindow(nav);
  EXPECT_EQ(tickets->title(), "在线问题咨询");
  EXPECT_FALSE(tickets->navigationItem()->rightBarButtonItem()) << "the list's own button is gone";

  // A bar made afterwards anywhere in the application.
  auto later = kit::make<kit::NavigationBar>();
  later->initWithFrame({0, 20, 375, 44});
  EXPECT_EQ(later->titleTextAttributes().font, vzfont::appFont(17.5));
  const auto& backs = kit::BarButtonItem::appearance().backButtonBackgroundImage;
  // The count comes first because at() throws for a state without an entry. The second half then
  // requires an image and not a null one.
  for (unsigned state : {unsigned(kit::ControlStateNormal), unsigned(kit::ControlStateSelected)})
    EXPECT_TRUE(backs.count(state) && backs.at(state)) << "back-button background for state " << state;
}

}  // namespace
