// The wallet's pay password and security question on the development service: setting, the code,
// changing, the question under the pay password, its verification with tries, the reset by the
// question, and all of it after a restart.
#include "DevServiceFixture.h"

namespace devtest {
namespace {

// Takes one account's pay password through a refused set, a change, a security question, a restart
// and a reset in a single test. The steps build on each other: the password goes from 123456 to
// 654321 to 777777, and each later request must carry the one then in force. Results show at two
// levels, the response's own code and, when a security answer is checked, an err_code inside the
// content.
class DevServiceFinance : public DevServiceTest {};

TEST_F(DevServiceFinance, PayPasswordAndSecurityQuestionSurviveARestart) {
  login();
  EXPECT_EQ(codeOf(send("api/finance/password/set", {{"password", "111111"}})), "91007") << "one is set already";
  EXPECT_EQ(codeOf(send("api/finance/password/vcode", {{"media_type", "3"}})), "9505");
  EXPECT_EQ(codeOf(send("api/finance/password/vcode", {{"media_type", "1"}})), "1");
  // The vcode is the fixture's fixedCode. This refusal must leave 123456 in force, since the next
  // edit gives it as the old password.
  EXPECT_EQ(codeOf(send("api/finance/password/edit",
                        {{"old_password", "123456"}, {"new_password", "65432"}, {"vcode", "246810"}})),
            "9505")
      << "five digits";
  EXPECT_EQ(codeOf(send("api/finance/password/edit",
                        {{"old_password", "123456"}, {"new_password", "654321"}, {"vcode", "246810"}})),
            "1");

  auto list = send("api/finance/issue/list");
  ASSERT_TRUE(list.response["content"].is_array());
  ASSERT_GE(list.response["content"].size(), 2u);
  const auto issue = list.response["content"][1];
  EXPECT_EQ(codeOf(send("api/finance/user/issue")), "91008");
  EXPECT_EQ(codeOf(send("api/finance/password/issue/set",
                        {{"password", "123456"}, {"issue_no", issue["issue_no"]}, {"issue_password", "小白"}})),
            "91000")
      << "the old pay password is gone";
  EXPECT_EQ(codeOf(send("api/finance/password/issue/set",
                        {{"password", "654321"}, {"issue_no", issue["issue_no"]}, {"issue_password", "小白"}})),
            "1");

  ASSERT_TRUE(restart());
  login();
  auto own = send("api/finance/user/issue");
  EXPECT_EQ(own.response["content"]["issue_content"], issue["issue_content"]);
  auto wrong = send("api/finance/password/issue", {{"issue_password", "小黑"}});
  EXPECT_EQ(codeOf(wrong), "1") << "a wrong answer is a successful answer";
  EXPECT_EQ(lq::convert::describe(wrong.response["content"]["err_code"]), "91005");
  // One wrong answer leaves 2 chances, so the count started at 3.
  EXPECT_EQ(lq::convert::describe(wrong.response["content"]["chance"]), "2");
  auto right = send("api/finance/password/issue", {{"issue_password", "小白"}});
  EXPECT_EQ(lq::convert::describe(right.response["content"]["err_code"]), "1");
  EXPECT_EQ(codeOf(send("api/finance/password/reset", {{"password", "777777"}, {"issue_password", "小白"}})), "1");
  EXPECT_EQ(codeOf(send("api/finance/password/issue/set",
                        {{"password", "777777"}, {"issue_no", issue["issue_no"]}, {"issue_password", "小白"}})),
            "1")
      << "the reset password holds";

  // Three wrong answers use up the full count, whether or not the right answer in between restored
  // it. After that even the right answer is turned down.
  for (int i = 0; i < 3; ++i) send("api/finance/password/issue", {{"issue_password", "错"}});
  auto none = send("api/finance/password/issue", {{"issue_password", "小白"}});
  EXPECT_EQ(lq::convert::describe(none.response["content"]["err_code"]), "91006") << "no tries left today";
}

}  // namespace
}  // namespace devtest
