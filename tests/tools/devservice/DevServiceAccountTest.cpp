// The account paths, sent through the request road with their paths and fields.
#include <httplib.h>

#include "tools/devservice/DevServiceFixture.h"

namespace devtest {
namespace {

using Account = DevServiceTest;

// One single line has to hold the number, the code and "10 minutes" together; a number on one line
// and a code on another do not count. An empty log gives false.
bool printed(const std::vector<std::string>& lines, const std::string& number, const std::string& code) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(number) != std::string::npos && l.find(code) != std::string::npos &&
           l.find("10 minutes") != std::string::npos;
  });
}

TEST_F(Account, RegistrationWithAnSmsCodeThenLoginsOfEveryKind) {
  const std::string mobile = "13912345678";
  // This is the one registration code the test requests, so the table's rows below all live off
  // this send.
  EXPECT_EQ(send("mapi/send_reg_code", {{"ccode", "86"}, {"mobilephone", mobile}, {"device_token", "dev"}}).successes,
            1);
  EXPECT_TRUE(printed(log(), mobile, "246810"));

  // The rows run in order on one service and each builds on what the earlier ones left. The wrong
  // code 000000 gets 9505 without spending the code sent, so 246810 still registers the number in
  // the next row. Repeating that row gives 1012, and the logins at the end need the two accounts
  // made before them.
  struct Step {
    const char* name;
    const char* path;
    json form;
    std::string code;
  } steps[] = {
      {"wrong code", "mapi/register", {{"username", mobile}, {"password1", "pw1"}, {"vcode", "000000"}}, "9505"},
      {"register", "mapi/register", {{"username", mobile}, {"password1", "pw1"}, {"vcode", "246810"}}, "1"},
      {"the code is used up",
       "mapi/register",
       {{"username", "13912345679"}, {"password1", "pw"}, {"vcode", "246810"}},
       "9505"},
      {"registered twice", "mapi/register", {{"username", mobile}, {"password1", "pw1"}, {"vcode", "246810"}}, "1012"},
      {"e-mail without a code", "mapi/register", {{"username", "a@b.example"}, {"password1", "pw2"}}, "1"},
      {"wrong password", "mapi/login", {{"username", mobile}, {"password", "nope"}, {"app_id", 1}}, "1010"},
      {"no such account", "mapi/login", {{"username", "13000000000"}, {"password", "x"}, {"app_id", 1}}, "1003"},
      {"login", "mapi/login", {{"username", mobile}, {"password", "pw1"}, {"app_id", 1}}, "1"},
      {"login by e-mail", "mapi/login", {{"username", "a@b.example"}, {"password", "pw2"}, {"app_id", 1}}, "1"},
  };
  for (const auto& s : steps) {
    // A mismatch does not stop the loop, so one broken registration also shows up as failures in
    // the later rows that log in with it.
    auto o = send(s.path, s.form);
    EXPECT_EQ(codeOf(o), s.code) << s.name << ": " << o.response.dump();
  }
  // The loop keeps no outcome, so the login is made once more to look at its content.
  auto login = send("mapi/login", {{"username", mobile}, {"password", "pw1"}, {"app_id", 1}});
  // A reference into the login's response: it is read again further down, to compare user ids.
  const json& c = login.response["content"];
  for (const char* key : {"user_id", "user_name", "session_id", "user_type", "my_mobile_phone", "token"})
    EXPECT_TRUE(c.contains(key)) << key;
  EXPECT_EQ(c["my_mobile_phone"], mobile);

  // The dynamic-password login: a known number is no first login, a new one is.
  send("mapi/send_gate_code", {{"mobilephone", mobile}});
  // The same user_id as the password login shows that the number leads to the registered account
  // and not to a second one.
  auto gate = send("mapi/login_from_gate", {{"username", mobile}, {"password", "246810"}});
  ASSERT_EQ(gate.successes, 1) << gate.response.dump();
  EXPECT_EQ(gate.response["content"]["is_first"], 0);
  EXPECT_EQ(gate.response["content"]["user_id"], c["user_id"]);
  // This request names its field "telephone", not "mobilephone", and the code it prints is
  // accepted by the same login as the one from send_gate_code.
  send("mapi/send_sms_voice", {{"telephone", "13700000000"}});
  EXPECT_TRUE(printed(log(), "13700000000", "246810"));
  auto fresh = send("mapi/login_from_gate", {{"username", "13700000000"}, {"password", "246810"}});
  EXPECT_EQ(fresh.response["content"]["is_first"], 1) << fresh.response.dump();

  // A social account is unknown (-1) until its first login.
  json third = {{"third_key", "wx-1"}, {"third_type", "64"}, {"third_unionid", "u1"}};
  // exist_code sits at the top of the response, not under "content". The same three fields go into
  // all three calls, so only the login in between can turn -1 into 1.
  EXPECT_EQ(send("mapi/check_third_user_is_exist", third).response["exist_code"], -1);
  auto social = send("mapi/third_user_login", third);
  EXPECT_TRUE(social.response["content"].contains("session_id")) << social.response.dump();
  EXPECT_EQ(send("mapi/check_third_user_is_exist", third).response["exist_code"], 1);
}

TEST_F(Account, PasswordsBindingAndTheAccountNumberSetOnce) {
  json me = login();
  // The request has no fields, so the account it describes has to come from the login above.
  auto info = send("mapi/check_account_info");
  ASSERT_EQ(info.successes, 1) << info.response.dump();
  EXPECT_EQ(info.response["is_password"], true);
  // The number comes back twice under two spellings, mobile_phone at the top and mobilephone
  // inside the content, and both are checked.
  EXPECT_EQ(info.response["mobile_phone"], devservice::Server::kSampleAccount);
  EXPECT_EQ(info.response["content"]["mobilephone"], devservice::Server::kSampleAccount);

  // The refused change leaves the old password standing, which the next call relies on when it
  // gives the sample password as the old one.
  EXPECT_EQ(codeOf(send("mapi/change_password", {{"old_password", "bad"}, {"new_password", "n1"}})), "1010");
  EXPECT_EQ(codeOf(send("mapi/change_password",
                        {{"old_password", devservice::Server::kSamplePassword}, {"new_password", "n1"}})),
            "1");
  EXPECT_EQ(codeOf(send("mapi/login", {{"username", devservice::Server::kSampleAccount}, {"password", "n1"}})), "1");

  send("mapi/send_reset_vcode", {{"user_name", devservice::Server::kSampleAccount}});
  // The code takes the place of the old password here: n1 becomes n2 without n1 being sent.
  EXPECT_EQ(codeOf(send("mapi/reset_password_by_vcode",
                        {{"user_name", devservice::Server::kSampleAccount}, {"password", "n2"}, {"vcode", "246810"}})),
            "1");
  auto relogin = send("mapi/login", {{"username", devservice::Server::kSampleAccount}, {"password", "n2"}});
  EXPECT_EQ(codeOf(relogin), "1");
  // A reset ends every session of the user: the new login's session is the one kept.
  GlobalDataModel::sharedInstance()->setUserSession(relogin.response["content"].value("session_id", ""));

  EXPECT_EQ(send("mapi/mobile_bind_status", {{"mobilephone", devservice::Server::kSampleAccount}}).response["is_login"],
            1);
  // "is_login" is the request's session, whatever number it asks about.
  EXPECT_EQ(send("mapi/mobile_bind_status", {{"mobilephone", "13100000000"}}).response["is_login"], 1);
  // The account's own number answers "1" and a number new to it "2"; both are compared as strings,
  // unlike the numeric is_login.
  struct Bind {
    std::string mobile, status;
  } binds[] = {{devservice::Server::kSampleAccount, "1"}, {"13100000000", "2"}};
  for (const auto& b : binds) {
    send("mapi/send_act_code", {{"ccode", "86"}, {"mobilephone", b.mobile}});
    auto o = send("mapi/check_user_mobile", {{"mobilephone", b.mobile}, {"vcode", "246810"}});
    EXPECT_EQ(o.response["content"]["bind_status"], b.status) << b.mobile << o.response.dump();
  }

  // A refusal for a taken name does not use up the one change allowed: nailfan is accepted right
  // after it, and only then does a further name get 2053.
  EXPECT_EQ(codeOf(send("mapi/update_user_name", {{"user_name", "jqf100002"}})), "2052");  // another user's
  EXPECT_EQ(codeOf(send("mapi/update_user_name", {{"user_name", "nailfan"}})), "1");
  EXPECT_EQ(codeOf(send("mapi/update_user_name", {{"user_name", "nailfan2"}})), "2053");
  EXPECT_EQ(send("mapi/check_account_info").response["content"]["user_name"], "nailfan");
}

TEST_F(Account, CodeRequestsNeedTheImageCodeOnlyWhenAsked) {
  // The same wrong image code goes out in both cases: with the option off it is ignored and the
  // send succeeds with "1", with it on the answer is 400001.
  struct Case {
    bool imageCode;
    std::string required, withWrongCode;
  } cases[] = {{false, "0", "1"}, {true, "1", "400001"}};
  for (const auto& c : cases) {
    // The option is set through a restart, so the client below is made afterwards, with the port
    // read from the restarted server.
    ASSERT_TRUE(restart([&](devservice::Options& o) { o.imageCode = c.imageCode; }));
    auto config = send("mapi/app_config");
    EXPECT_EQ(config.response["content"]["imagecode"]["is_image_code"], c.required);
    EXPECT_TRUE(config.response["content"]["subscribe"].contains("subscribe_time_control"));
    httplib::Client client("127.0.0.1", server.port());
    auto picture = client.Get("/mapi/imagecode?lq_dt=device-1");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of 1. On
    // an empty body substr would throw.
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    for (const char* path : {"mapi/send_reg_code", "mapi/send_act_code", "mapi/send_gate_code"}) {
      auto sent = send(path, {{"ccode", "86"}, {"mobilephone", "13600000000"}, {"image_vcode", "0000"}});
      EXPECT_EQ(codeOf(sent), c.withWrongCode) << path;
    }
  }
}

// A password reset's codes and wrong tries are counted for the person, whichever of her texts
// names her: her mobile number and her account number share one window of ten wrong tries.
TEST_F(Account, ResetCodesCountForThePersonWhicheverTextNamesHer) {
  const std::string texts[] = {devservice::Server::kSampleAccount, "jqf100001"};
  for (const auto& text : texts) {
    ASSERT_EQ(codeOf(send("mapi/send_reset_vcode", {{"user_name", text}})), "1") << text;
    // Five wrong tries for each of the two texts make the ten that fill the shared window; a count
    // per text would stop at five.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(codeOf(send("mapi/reset_password_by_vcode",
                            {{"user_name", text}, {"password", "guessed"}, {"vcode", "000000"}})),
                "9505")
          << text;
  }
  // A newly sent code does not clear the wrong tries, so even the right code is refused next.
  ASSERT_EQ(codeOf(send("mapi/send_reset_vcode", {{"user_name", texts[0]}})), "1");
  auto right =
      send("mapi/reset_password_by_vcode", {{"user_name", texts[0]}, {"password", "new"}, {"vcode", "246810"}});
  EXPECT_EQ(codeOf(right), "9505") << "ten wrong tries of the person's window";
  // 9505 is also the answer to a plain wrong code, so only the message tells that the limit was
  // the reason. A missing message reads as empty and fails the check.
  EXPECT_NE(right.response.value("message", "").find("次数过多"), std::string::npos) << right.response.dump();
  // Her window has had three sends of five: two more, by either text, and no more.
  EXPECT_EQ(codeOf(send("mapi/send_reset_vcode", {{"user_name", texts[1]}})), "1");
  EXPECT_EQ(codeOf(send("mapi/send_reset_vcode", {{"user_name", texts[0]}})), "1");
  // This is the sixth send for the person but only the third by this text, so the refusal comes
  // from the shared count.
  EXPECT_EQ(codeOf(send("mapi/send_reset_vcode", {{"user_name", texts[1]}})), "9505");
  // The sample password still logs in, so neither "guessed" nor "new" was stored, and the full
  // reset window does not block a login.
  EXPECT_EQ(codeOf(send("mapi/login", {{"username", texts[0]}, {"password", devservice::Server::kSamplePassword}})),
            "1")
      << "the password stays";
}

}  // namespace
}  // namespace devtest
