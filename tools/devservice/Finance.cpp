// The wallet's pay password and security question: setting, changing and resetting the pay
// password (by a code to the bound number or by the security question), the codes for it, the
// list of questions and the user's own, setting it under the pay password and verifying an answer
// with a few tries a day. Passwords and answers are kept as salted hashes.
#include <algorithm>

#include "devservice/Service.h"
#include "kit/text/Text.h"

namespace devservice {

namespace {

constexpr int64_t kWrongAnswer = 91005;
constexpr int64_t kNoTriesLeft = 91006;
constexpr int64_t kPayPasswordSet = 91007;
constexpr int64_t kNoQuestion = 91008;
// Answers a user may try per day.
constexpr int64_t kTriesPerDay = 3;
constexpr int64_t kMaxAnswerLength = 10;

// A pay password is six digits.
std::string payPassword(Call& call, const std::string& key) {
  std::string p = call.text(key);
  if (p.size() != 6 || !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw Fault{code::kBadRequest, key + " is not six digits", "支付密码为6位数字"};
  return p;
}

std::string saltOf(int64_t user) {
  return "pay" + std::to_string(user);
}

bool hasPayPassword(Context& ctx, int64_t user) {
  return ctx.store.integer("SELECT COUNT(*) FROM pay_passwords WHERE user_id = ?", {user}) > 0;
}

void checkPayPassword(Call& call, const std::string& given) {
  devservice::checkPayPassword(call.ctx, call.user(), given, "支付密码错误");
}

void storePayPassword(Context& ctx, int64_t user, const std::string& password) {
  ctx.store.exec("INSERT OR REPLACE INTO pay_passwords (user_id, salt, hash) VALUES (?, ?, ?)",
                 {user, saltOf(user), passwordHash(saltOf(user), password)});
  ctx.store.exec("INSERT OR IGNORE INTO profiles (user_id) VALUES (?)", {user});
  ctx.store.exec("UPDATE profiles SET finance_password = 1 WHERE user_id = ?", {user});
}

// The code of a user's pay password goes to her bound number under a target of its own.
std::string codeTarget(int64_t user) {
  return "pay:" + std::to_string(user);
}

// The day of a time, for the tries of a day.
int64_t dayOf(int64_t seconds) {
  return seconds / 86400;
}

// The tries left today, counting the day's refused answers.
int64_t triesLeft(Context& ctx, const json& issue) {
  if (issue.value("try_day", int64_t{-1}) != dayOf(ctx.now())) return kTriesPerDay;
  return std::max<int64_t>(0, kTriesPerDay - issue.value("tries", int64_t{0}));
}

json userIssue(Call& call) {
  json row = call.ctx.store.row(
      "SELECT u.issue_no, u.salt, u.hash, u.tries, u.try_day, f.issue_content FROM user_issues u "
      "JOIN finance_issues f ON f.issue_no = u.issue_no WHERE u.user_id = ?",
      {call.user()});
  if (!row.is_object()) throw Fault{kNoQuestion, "no security question set", "您还未设置密保问题"};
  return row;
}

// An answer to the security question: right, wrong (a try counted) or not tried, no try being
// left today; and the tries left after it.
struct Answered {
  enum { Right, Wrong, NoTries } outcome = Wrong;
  int64_t left = 0;
};

// The answer checked and a wrong one counted in one transaction: answers sent at once are counted
// one by one, and none is tried past the day's tries.
Answered answer(Call& call, const std::string& given) {
  Answered a;
  call.ctx.store.transaction([&] {
    const json issue = userIssue(call);
    a.left = triesLeft(call.ctx, issue);
    if (a.left == 0) {
      a.outcome = Answered::NoTries;
      return;
    }
    if (passwordHash(issue["salt"].get<std::string>(), given) == issue["hash"].get<std::string>()) {
      a.outcome = Answered::Right;
      return;
    }
    const int64_t today = dayOf(call.ctx.now());
    const int64_t tries = issue.value("try_day", int64_t{-1}) == today ? issue.value("tries", int64_t{0}) + 1 : 1;
    call.ctx.store.exec("UPDATE user_issues SET tries = ?, try_day = ? WHERE user_id = ?", {tries, today, call.user()});
    a.outcome = Answered::Wrong;
    a.left = std::max<int64_t>(0, kTriesPerDay - tries);
  });
  return a;
}

json setPassword(Call& call) {
  const std::string password = payPassword(call, "password");
  if (hasPayPassword(call.ctx, call.user()))
    throw Fault{kPayPasswordSet, "the pay password is set already", "您已设置过支付密码"};
  storePayPassword(call.ctx, call.user(), password);
  return ok();
}

json editPassword(Call& call) {
  const std::string fresh = payPassword(call, "new_password");
  checkCode(call, codeTarget(call.user()), call.text("vcode"));
  checkPayPassword(call, call.text("old_password"));
  storePayPassword(call.ctx, call.user(), fresh);
  return ok();
}

json resetPassword(Call& call) {
  const std::string password = payPassword(call, "password");
  if (call.has("vcode")) {
    checkCode(call, codeTarget(call.user()), call.text("vcode"));
    storePayPassword(call.ctx, call.user(), password);
    return ok();
  }
  const Answered a = answer(call, call.text("issue_password"));
  if (a.outcome == Answered::NoTries)
    throw Fault{kNoTriesLeft, "no try of the security answer is left today", "密码输入次数过多，请明天再试"};
  if (a.outcome == Answered::Wrong) throw Fault{kWrongAnswer, "wrong security answer", "密保错误"};
  storePayPassword(call.ctx, call.user(), password);
  return ok();
}

json sendPayCode(Call& call) {
  const std::string media = call.text("media_type");
  if (media != "1" && media != "2") throw Fault{code::kBadRequest, "media_type is 1 or 2", "参数错误"};
  json user = call.ctx.store.row("SELECT mobile FROM users WHERE id = ?", {call.user()});
  if (!user.is_object() || !user["mobile"].is_string())
    throw Fault{code::kBadRequest, "no bound mobile number", "请先绑定手机号"};
  return sendCode(call, codeTarget(call.user()), media == "1" ? "SMS pay-password" : "Voice pay-password");
}

json issueList(Call& call) {
  return ok(call.ctx.store.rows("SELECT issue_no, issue_content FROM finance_issues ORDER BY issue_no"));
}

json ownIssue(Call& call) {
  json issue = userIssue(call);
  return ok({{"issue_no", issue["issue_no"]}, {"issue_content", issue["issue_content"]}});
}

json setIssue(Call& call) {
  checkPayPassword(call, call.text("password"));
  const int64_t issueNo = call.integer("issue_no");
  if (call.ctx.store.integer("SELECT COUNT(*) FROM finance_issues WHERE issue_no = ?", {issueNo}) == 0)
    throw Fault{code::kBadRequest, "no such question", "密保问题不存在"};
  const std::string answer = call.text("issue_password");
  if (kit::text::length(answer) > kMaxAnswerLength)
    throw Fault{code::kBadRequest, "the answer is longer than ten characters", "密保答案需在10个字以内"};
  const std::string salt = "issue" + std::to_string(call.user());
  call.ctx.store.exec(
      "INSERT OR REPLACE INTO user_issues (user_id, issue_no, salt, hash, tries, try_day) VALUES (?, ?, ?, ?, 0, -1)",
      {call.user(), issueNo, salt, passwordHash(salt, answer)});
  call.ctx.store.exec("INSERT OR IGNORE INTO profiles (user_id) VALUES (?)", {call.user()});
  call.ctx.store.exec("UPDATE profiles SET finance_issue = 1 WHERE user_id = ?", {call.user()});
  return ok();
}

// A refused answer is a successful answer with "err_code" 91005 (91006 once no try is left).
json verifyIssue(Call& call) {
  const Answered a = answer(call, call.text("issue_password"));
  if (a.outcome == Answered::Right) return ok({{"err_code", 1}, {"chance", a.left}});
  return ok({{"err_code", a.left > 0 ? kWrongAnswer : kNoTriesLeft}, {"chance", a.left}});
}

void seed(Context& ctx, const json& data) {
  const json section = data.value("finance", json::object());
  for (const auto& q : section.value("issues", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO finance_issues (issue_no, issue_content) VALUES (?, ?)",
                   {q.at("issue_no").get<int64_t>(), q.at("issue_content").get<std::string>()});
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS pay_passwords (user_id INTEGER PRIMARY KEY, salt TEXT, hash TEXT, "
    "wrong_tries INTEGER DEFAULT 0, locked_until INTEGER DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS finance_issues (issue_no INTEGER PRIMARY KEY, issue_content TEXT);"
    "CREATE TABLE IF NOT EXISTS user_issues (user_id INTEGER PRIMARY KEY, issue_no INTEGER, salt TEXT, hash TEXT, "
    "tries INTEGER DEFAULT 0, try_day INTEGER DEFAULT -1);";

}  // namespace

const Part& financePart() {
  static const Part part{"finance", kSchema, seed, [](Context& ctx) {
                           ctx.add("api/finance/password/set", Access::User, setPassword);
                           ctx.add("api/finance/password/edit", Access::User, editPassword);
                           ctx.add("api/finance/password/reset", Access::User, resetPassword);
                           ctx.add("api/finance/password/vcode", Access::User, sendPayCode);
                           ctx.add("api/finance/password/issue/set", Access::User, setIssue);
                           ctx.add("api/finance/password/issue", Access::User, verifyIssue);
                           ctx.add("api/finance/issue/list", Access::User, issueList);
                           ctx.add("api/finance/user/issue", Access::User, ownIssue);
                         }};
  return part;
}

}  // namespace devservice
