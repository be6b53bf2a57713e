/*
 * Checks the password, account-number and my-account pages against a loopback service.
 * AccountPages scripts plain successes and pushes a page on the first tab; a test then types as
 * the keyboard does, calls the page's button action and waits for the request, the tip or the
 * page's leaving. MyAccount builds on that and reads the rows of the account table. Request counts
 * and the session last through a test, so loops compare with a count taken just before the action
 * and clear the tip before the next row.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/VZActViewController.h"
#include "account/VZBindingCountVC.h"
#include "account/VZChangeNickVC.h"
#include "account/VZSecFindPasswordVC.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Switch.h"
#include "kit/lists/TableView.h"
#include "ui/me/VZSettingTableViewCell.h"

namespace {

using accounttest::json;

// The password, account-number and my-account pages pushed on the first tab, as the settings
// page opens them.
class AccountPages : public accounttest::AccountFixture {
 protected:
  void SetUp() override {
    AccountFixture::SetUp();
    // Default answers. A test that wants a refusal scripts the same path again, and the later
    // answer is the one served.
    service.onJson("mapi/change_password", R"({"code": 1})");
    service.onJson("mapi/update_user_name", R"({"code": 1})");
    service.onJson("mapi/check_account_info", R"({"code": 1})");
  }
  template <class T>
  std::shared_ptr<T> push(std::shared_ptr<T> page) {
    // Initialising and pushing happen here, so whatever the page needs from the start, such as its
    // type or delegate, must be set before this call.
    page->initWithShowBackButton(true);
    tabNav->pushViewController(page, false);
    settle();
    return page;
  }
  // Type 0 changes an existing password and type 1 adds a first one. The type is set before the
  // push because the title and placeholders depend on it.
  std::shared_ptr<VZSecFindPasswordVC> passwordPage(int64_t type) {
    auto page = kit::make<VZSecFindPasswordVC>();
    page->setType(type);
    return push(page);
  }
  bool onTop(const std::shared_ptr<kit::ViewController>& page) const { return tabNav->topViewController() == page; }
};

TEST_F(AccountPages, ThePasswordPageTakesItsTitleAndPlaceholdersFromItsType) {
  struct Row {
    int64_t type;
    const char *title, *first, *second;
  } rows[] = {{0, "修改密码", "请输入当前密码", "请输入新密码"}, {1, "添加密码", "请输入密码", "请确认密码"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    auto page = passwordPage(row.type);
    EXPECT_EQ(page->title(), row.title);
    EXPECT_EQ(page->field(1)->placeholder(), row.first);
    EXPECT_EQ(page->field(2)->placeholder(), row.second);
    EXPECT_TRUE(page->field(2)->isSecureTextEntry());
    tabNav->popViewControllerAnimated(false);
  }
}

// Rows with a tip must be stopped before anything is sent. The length rule comes before the
// comparison: "abcdef" and "abcde" differ as well, but the tip is about the 5 characters. An empty
// current password is no obstacle in change mode and is sent as it is.
TEST_F(AccountPages, ThePasswordChecksComeInOrderAndBothModesSendTheNewPassword) {
  struct Row {
    int64_t type;
    const char *first, *second;
    const char* tip;  // null: sent
    // What must arrive as old_password: the first field in change mode, and an empty text in add
    // mode, although that field was filled in.
    const char* oldSent;
  } rows[] = {
      {1, "abcdef", "abcde", "密码长度不符合规范,应该在6-20位之间。", nullptr},
      {1, "abcdef", "abcdeg", "两次输入密码不一致,请重新输入。", nullptr},
      {0, "x", "abcdefghijklmnopqrstu", "密码长度不符合规范,应该在6-20位之间。", nullptr},
      {0, "", "abcdef", nullptr, ""},
      {1, "abcdef", "abcdef", nullptr, ""},
      {0, "old123", "new123", nullptr, "old123"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.first) + " / " + row.second);
    // Made anew for each row, so its count starts from zero. Both modes must post this name once,
    // the changing of a password as well as the adding.
    lqtest::NotificationCounter added("UserAddPassWordSuccessName");
    auto page = passwordPage(row.type);
    typeInto(page->field(1), row.first);
    typeInto(page->field(2), row.second);
    // The third row is one over the limit of 20. The field has to keep all of it, or the length
    // check would never see a text that is too long.
    EXPECT_EQ(page->field(2)->text(), row.second) << "21 characters can be typed";
    // Requests are counted from the start of the test, so a sending row waits for one more than
    // this and a refused row must still find this number.
    const size_t sends = service.requestCount("/mapi/change_password");
    page->registButton();
    if (row.tip) {
      EXPECT_EQ(tipText(), row.tip);
      // Lets time pass before the count is compared, so a request that went out late would be
      // noticed.
      settle();
      EXPECT_EQ(service.requestCount("/mapi/change_password"), sends);
      // A refused page stays open and is popped by hand; after a success the page leaves by
      // itself, which the other branch waits for.
      tabNav->popViewControllerAnimated(false);
    } else {
      waitFor("/mapi/change_password", sends + 1);
      EXPECT_EQ(last("/mapi/change_password").field("old_password"), row.oldSent);
      EXPECT_EQ(last("/mapi/change_password").field("new_password"), row.second);
      until([&] { return !onTop(page); });
      EXPECT_EQ(added.count, 1);
      EXPECT_EQ(tipText(), row.type == 1 ? "密码添加成功" : "密码更改成功");
    }
    clearTip();
  }
}

// The kept counts fit a measure in which an ASCII character is half a unit, rounded up: 30 letters
// make 15 and one more is taken, 31 make 16 and the next is refused. A Chinese character is a full
// unit, so 16 of them reach the limit.
TEST_F(AccountPages, TheCardFieldsStopTakingInsertionsAt16DisplayUnits) {
  auto page = passwordPage(0);
  struct Row {
    const char* name;
    std::string typed;
    int64_t kept;  // characters
  } rows[] = {{"ASCII", std::string(40, 'a'), 31}, {"Chinese", "中中中中中中中中中中中中中中中中中中中中", 16}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both rows use one page, and text left from the first would use up the second one's room.
    replaceText(page->field(1), "");
    typeInto(page->field(1), row.typed);
    EXPECT_EQ(kit::text::length(page->field(1)->text()), row.kept);
    kit::input::deleteBackward();
    EXPECT_EQ(kit::text::length(page->field(1)->text()), row.kept - 1) << "deleting is always taken";
  }
}

TEST_F(AccountPages, APasswordFailureAfterTheUserLeftShowsNothing) {
  // The answer is held back so that the page can be left while its request is still open.
  service.hold("mapi/change_password");
  service.onJson("mapi/change_password", R"({"code": 0, "message": "原密码错误"})");
  auto page = passwordPage(0);
  typeInto(page->field(2), "abcdef");
  page->registButton();
  ASSERT_TRUE(service.waitForHeld("mapi/change_password", 1));
  page->goBack();
  settle();
  // Released only after the page has gone, so the refusal arrives with no visible page. The short
  // settle gives a mistaken tip time to appear.
  service.releaseAll("mapi/change_password");
  settle(1);
  EXPECT_EQ(tipText(), "");

  auto again = passwordPage(0);
  // The hold would stop the second request too. The scripted refusal stays in force, so the same
  // answer now meets a visible page.
  service.unhold("mapi/change_password");
  typeInto(again->field(2), "abcdef");
  again->registButton();
  until([&] { return tipText() == "原密码错误"; });
  EXPECT_TRUE(onTop(again)) << "shown while the page is visible, and the page stays";
}

class NickReceiver : public VZChangeNickVCDelegate {
 public:
  bool changeNickSuccessedWithNewLq(const std::string& number) override {
    numbers.push_back(number);
    return true;
  }
  std::vector<std::string> numbers;
};

// The single Chinese character is both too short and not allowed, and its tip names the
// characters, which shows the order of the checks. The lengths are tried on both sides of each
// limit: 2 and 14 are refused, 3 and 13 are sent.
TEST_F(AccountPages, TheAccountNumberIsCheckedForItsCharactersBeforeItsLength) {
  struct Row {
    const char* number;
    const char* tip;  // null: sent
  } rows[] = {{"", "您还没填写甲漆坊号呢!~"},
              {"ab", "甲漆坊号需要 3 ~ 13 位"},
              {"abcdefghijklmn", "甲漆坊号需要 3 ~ 13 位"},
              {"a b", "甲漆坊号只能输入数字、字母、下划线"},
              {"a-b", "甲漆坊号只能输入数字、字母、下划线"},
              {"中", "甲漆坊号只能输入数字、字母、下划线"},
              {"a_1", nullptr},
              {"abcdefghijklm", nullptr}};
  auto page = push(kit::make<VZChangeNickVC>());
  EXPECT_EQ(page->title(), "修改甲漆坊号");
  // Code 0 keeps the page open for the next row. With the success from SetUp the page would close
  // after the first number sent.
  service.onJson("mapi/update_user_name", R"({"code": 0})");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    replaceText(page->numberField(), row.number);
    const size_t sends = service.requestCount("/mapi/update_user_name");
    page->registButton();
    if (row.tip) {
      EXPECT_EQ(tipText(), row.tip);
      settle();
      EXPECT_EQ(service.requestCount("/mapi/update_user_name"), sends);
    } else {
      waitFor("/mapi/update_user_name", sends + 1);
      EXPECT_EQ(last("/mapi/update_user_name").field("user_name"), row.number);
    }
    clearTip();
  }
}

TEST_F(AccountPages, ANewAccountNumberGoesToTheUserNameAndTheNickStays) {
  // Number and nick start with different known values, so the test can tell which of the two the
  // change touches.
  session().setUserName(std::string("old_number"));
  session().setUserNick(std::string("小美"));
  auto receiver = std::make_shared<NickReceiver>();
  std::string posted;
  kit::NotificationCenter::defaultCenter().addObserver(this, "mapi/update_user_name", [&](const kit::Notification& n) {
    if (auto o = n.objectAs<std::string>()) posted = *o;
  });
  // The delegate has to be in place before push, which initialises and shows the page.
  auto page = kit::make<VZChangeNickVC>();
  page->setDelegate(receiver);
  push(page);
  replaceText(page->numberField(), "lacquer_01");
  page->registButton();
  // The page leaves after a success, so its going marks the answer as handled, and the session,
  // the notification and the delegate can be checked.
  until([&] { return !onTop(page); });
  EXPECT_EQ(session().userName(), "lacquer_01");
  EXPECT_EQ(session().userNick(), "小美");
  EXPECT_EQ(posted, "lacquer_01");
  EXPECT_EQ(receiver->numbers, std::vector<std::string>{"lacquer_01"});
  EXPECT_EQ(tipText(), "甲漆坊号修改成功");
  // The observer writes to the local variable posted by reference, so it must be removed before
  // the test returns.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(AccountPages, ARefusedAccountNumberShowsTheServiceCodeTextsAndThePageStays) {
  struct Row {
    const char* code;
    const char* tip;
  } rows[] = {{"2052", "您修改的甲漆坊号已被占用,请重新修改"}, {"2053", "甲漆坊号只能修改一次,请不要重复修改"}};
  auto page = push(kit::make<VZChangeNickVC>());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    // The code is put in without quotes, so the first row's body is {"code": 2052}, a number and
    // not a text.
    service.onJson("mapi/update_user_name", std::string(R"({"code": )") + row.code + "}");
    replaceText(page->numberField(), "taken_one");
    const size_t sends = service.requestCount("/mapi/update_user_name");
    page->registButton();
    waitFor("/mapi/update_user_name", sends + 1);
    // The request's arrival says nothing of its answer, so the tip is waited for separately.
    until([&] { return tipText() == row.tip; });
    EXPECT_TRUE(onTop(page));
    clearTip();
  }
}

// The my-account page: its rows as a person reads them.
class MyAccount : public AccountPages {
 protected:
  // Keeps the page in the fixture, where the row helpers below look for it; none of them may be
  // used before open.
  std::shared_ptr<VZBindingCountVC> open() {
    page = push(kit::make<VZBindingCountVC>());
    return page;
  }
  // Section and row count from 0. The helpers below use the returned cell unchecked, so ask for
  // rows that exist.
  std::shared_ptr<VZSettingTableViewCell> cell(int64_t section, int64_t row) const {
    return std::dynamic_pointer_cast<VZSettingTableViewCell>(
        page->bindingTableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(row, section)));
  }
  std::string title(int64_t section, int64_t row) const { return cell(section, row)->nameLabel()->text(); }
  std::string value(int64_t section, int64_t row) const { return cell(section, row)->contentLabel()->text(); }
  bool arrow(int64_t section, int64_t row) const { return !cell(section, row)->rightImage()->isHidden(); }
  void tapRow(int64_t section, int64_t row) {
    auto table = page->bindingTableView();
    // Calls the table's delegate directly, with no touch involved, then settles so that a page it
    // opens is in place for the checks.
    table->delegate()->didSelectRowAtIndexPath(*table, kit::IndexPath::indexPathForRow(row, section));
    settle();
  }
  int64_t sections() const { return page->bindingTableView()->numberOfSections(); }
  std::shared_ptr<VZBindingCountVC> page;
};

TEST_F(MyAccount, TheRowsReadTheSessionAndTheServiceCorrectsThem) {
  session().setUserName(std::string("lq_123"));
  // A missing phone number and an empty e-mail both read as unbound, but the phone row alone
  // offers to bind and shows the arrow.
  session().setUser_moible_phone(std::nullopt);
  session().setUserEmail(std::string(""));
  // Held so that the rows are first read from the session alone, before the service's answer can
  // replace them.
  service.hold("mapi/check_account_info");
  open();
  ASSERT_TRUE(service.waitForHeld("mapi/check_account_info", 1));
  EXPECT_EQ(page->title(), "我的账号");
  EXPECT_EQ(sections(), 2);
  EXPECT_EQ(title(0, 0), "甲ID");
  EXPECT_EQ(value(0, 0), "lq_123");
  EXPECT_EQ(value(0, 1), "点击可以绑定手机号");
  EXPECT_TRUE(arrow(0, 1));
  EXPECT_EQ(value(0, 2), "未绑定");
  EXPECT_FALSE(arrow(0, 2));
  EXPECT_EQ(title(1, 0), "修改密码");
  // Holds for a row without a switch and for one whose switch is hidden. hasSwitchBtn is asked
  // first, so switchBtn is not used where there is none.
  EXPECT_FALSE(cell(0, 0)->hasSwitchBtn() && !cell(0, 0)->switchBtn()->isHidden());

  // is_password false turns the last row from changing to adding a password. The content has a
  // phone number and an e-mail but no user_name, so the name from the session must survive.
  service.release("mapi/check_account_info", 0,
                  lqtest::LoopbackService::Response{
                      200, json{{"code", 1},
                                {"is_password", false},
                                {"mobile_phone", "13900000000"},
                                {"content", {{"mobilephone", "13900000000"}, {"email", "me@example.com"}}}}
                               .dump()});
  // The new title shows that the answer has been applied; the other rows can be read after that.
  until([&] { return title(1, 0) == "添加密码"; });
  EXPECT_TRUE(page->hasBind());
  EXPECT_EQ(value(0, 1), "13900000000");
  EXPECT_FALSE(arrow(0, 1));
  EXPECT_EQ(value(0, 2), "me@example.com");
  EXPECT_EQ(session().user_moible_phone(), "13900000000");
  EXPECT_EQ(session().userName(), "lq_123") << "a key the answer lacks stays";

  tapRow(0, 1);
  EXPECT_FALSE(tabNav->presentedViewController()) << "a bound number opens nothing";
  tapRow(0, 2);
  EXPECT_TRUE(onTop(page)) << "the e-mail row never reacts";
  // Comes last because it covers the account page with the password page.
  tapRow(1, 0);
  auto password = std::dynamic_pointer_cast<VZSecFindPasswordVC>(tabNav->topViewController());
  ASSERT_TRUE(password);
  EXPECT_EQ(password->type(), 1) << "添加密码 opens the add mode";
}

// The password section goes when a site is set and the number is empty or the word "none". A site
// with a number keeps both sections, and so does no site without a number.
TEST_F(MyAccount, ASocialUserWithoutABoundNumberHasNoPasswordRow) {
  struct Row {
    const char* site;
    const char* mobile;  // "mobile_phone" of the answer
    int64_t sections;
  } rows[] = {{"2", "", 1}, {"8", "none", 1}, {"2", "13900000000", 2}, {"", "", 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.site) + "/" + row.mobile);
    session().setThirdSiteType(std::string(row.site));
    // Differs for each row and comes back as the user name, which proves that this row's answer
    // was applied. The section count could not tell, since the first two rows both expect 1.
    const std::string marker = std::string("user") + row.site + row.mobile;
    service.onJson("mapi/check_account_info",
                   json{{"code", 1}, {"mobile_phone", row.mobile}, {"content", {{"user_name", marker}}}}.dump());
    open();
    until([&] { return session().userName() == marker; });
    settle();
    EXPECT_EQ(sections(), row.sections);
    tabNav->popViewControllerAnimated(false);
  }
}

TEST_F(MyAccount, ItReloadsAfterABindingOrAPasswordAndShowsANewNumberAtOnce) {
  session().setUser_moible_phone(std::nullopt);
  session().setUserName(std::string("old"));
  open();
  waitFor("/mapi/check_account_info");
  tapRow(0, 1);
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(tabNav->presentedViewController());
  ASSERT_TRUE(presented) << "an unbound number opens the binding screen";
  auto binding = std::dynamic_pointer_cast<VZActViewController>(presented->topViewController());
  ASSERT_TRUE(binding);
  EXPECT_TRUE(binding->isBinding());
  // Closed without binding anything; the notification posted next takes the place of a finished
  // binding.
  presented->dismissViewControllerAnimated(false);
  settle();

  // Opening the page made the first request. Each of the two notifications must bring one more, so
  // the counts waited for are 2 and 3.
  kit::NotificationCenter::defaultCenter().post("UserBindingMobilePhoneSuccessName");
  waitFor("/mapi/check_account_info", 2);
  kit::NotificationCenter::defaultCenter().post("UserAddPassWordSuccessName");
  waitFor("/mapi/check_account_info", 3);

  tapRow(0, 0);
  auto nick = std::dynamic_pointer_cast<VZChangeNickVC>(tabNav->topViewController());
  ASSERT_TRUE(nick);
  replaceText(nick->numberField(), "new_one");
  nick->registButton();
  until([&] { return onTop(page); });
  EXPECT_EQ(value(0, 0), "new_one");
  // The count has not moved, so the number in the row came from the change itself and not from a
  // new answer of the service.
  EXPECT_EQ(service.requestCount("/mapi/check_account_info"), 3u) << "before any reload";
}

}  // namespace
