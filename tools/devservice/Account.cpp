// The account: users, sessions, registration, logins, codes and passwords.
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>

#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

// Seconds, the unit of ctx.now(), to which sendCode adds it. The "valid 10 minutes" that sendCode
// prints is fixed text, so the two must be changed together.
constexpr int64_t kCodeLifetime = 10 * 60;

// Eleven ASCII digits starting with 1: a "+", a space or a country code in front makes it false.
// registerUser relies on this length when it cuts the last four digits out for the nick.
bool isMobile(const std::string& text) {
  if (text.size() != 11 || text[0] != '1') return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The user an account text names: a mobile number or an e-mail address before an account
// number, so that no account number can take another person's login.
json userByAccount(Context& ctx, const std::string& account) {
  // The first three parameters pick the candidates, the last two rank them. If user 7 has the
  // account number that is user 9's mobile, the text names user 9 (rank 0 before rank 2); equal
  // ranks go to the lowest id. When nobody matches the result is not an object, which is what
  // callers test.
  return ctx.store.row(
      "SELECT * FROM users WHERE mobile = ? OR email = ? OR user_name = ? ORDER BY CASE WHEN mobile = ? THEN 0 WHEN "
      "email = ? THEN 1 ELSE 2 END, id LIMIT 1",
      {account, account, account, account, account});
}

// Wrong tries that spend a verification code.
constexpr int64_t kCodeTries = 5;
// Failed logins of an account after which its logins wait, and the first wait (it doubles with
// each further failure, up to the last).
constexpr int64_t kLoginFailures = 5;
// In seconds. The fifth failure in a row waits 30, the sixth 60, then 120, 240 and 480.
constexpr int64_t kFirstLoginWait = 30;
// The tenth failure would come to 960 s and is held at this 900, as are those after it.
constexpr int64_t kLongestLoginWait = 15 * 60;
// Accounts whose failures are remembered at once; the oldest are forgotten first.
constexpr size_t kRememberedAccounts = 10000;

// `account` is the user's id as text, not what was typed, so her mobile number, e-mail address and
// account number share one count. login calls this before it compares the password: during a wait
// even the right password is refused, and such a try does not lengthen the wait. In the second
// `until` itself the login goes through again.
void checkLoginWait(Context& ctx, const std::string& account) {
  std::lock_guard lock(ctx.failuresMu);
  auto it = ctx.loginFailures.find(account);
  if (it != ctx.loginFailures.end() && it->second.until > ctx.now())
    throw Fault{code::kWrongPassword,
                "too many failed logins: wait " + std::to_string(it->second.until - ctx.now()) + " s",
                "密码错误次数过多,请稍后再试"};
}

// Counts one failure of the user with this id. The end of a wait does not reset the count, so the
// next failure after it brings a longer wait; loginSucceeded, or being pushed out of the full map,
// starts it afresh.
void loginFailed(Context& ctx, const std::string& account) {
  std::lock_guard lock(ctx.failuresMu);
  auto& all = ctx.loginFailures;
  // Room is made just when a new key would be added; an account already in the map is updated in
  // place and pushes nobody out.
  if (all.size() >= kRememberedAccounts && !all.count(account)) {
    // A linear search under the lock, over at most kRememberedAccounts entries; the one whose last
    // failure lies furthest back goes.
    auto oldest = std::min_element(all.begin(), all.end(),
                                   [](const auto& a, const auto& b) { return a.second.last < b.second.last; });
    all.erase(oldest);
  }
  auto& f = all[account];
  f.last = ctx.now();
  if (++f.count >= kLoginFailures) {
    // The shift is capped at 10 because the count has no upper bound, and shifting a 64-bit value
    // by 64 or more is undefined. The cap does not shorten a wait: 30 << 10 is 30720, far above
    // kLongestLoginWait.
    int64_t wait = kFirstLoginWait << std::min<int64_t>(f.count - kLoginFailures, 10);
    f.until = ctx.now() + std::min(wait, kLongestLoginWait);
  }
}

// Removes the entry, count and wait together. resetPassword calls it too, so that a user who has
// just proved herself by code need not sit out an old wait.
void loginSucceeded(Context& ctx, const std::string& account) {
  std::lock_guard lock(ctx.failuresMu);
  ctx.loginFailures.erase(account);
}

// Makes the user's row and returns its id. It checks nothing: whether the mobile or e-mail is
// free, and whether a code was right, is for the caller to settle first.
int64_t createUser(Context& ctx, const std::string& mobile, const std::string& email, const std::string& password,
                   const std::string& nick) {
  std::string salt = randomId();
  // A missing mobile or e-mail is stored as NULL, not as empty text: in SQL NULL equals nothing,
  // so userByAccount cannot find a user by an address she does not have.
  int64_t id = ctx.store.insert(
      "INSERT INTO users (mobile, email, salt, password, user_nick, user_type, sex, created) VALUES (?, ?, ?, ?, ?, 0, "
      "0, ?)",
      {mobile.empty() ? Store::Value(nullptr) : Store::Value(mobile),
       email.empty() ? Store::Value(nullptr) : Store::Value(email), salt, passwordHash(salt, password), nick,
       ctx.now()});
  // The account number is built from the id, which exists only after the insert, hence the second
  // statement. Id 42 becomes "jqf100042".
  ctx.store.exec("UPDATE users SET user_name = ? WHERE id = ?", {"jqf" + std::to_string(100000 + id), id});
  return id;
}

// A new session for the user, and the login answer's content.
json loginContent(Context& ctx, int64_t userId) {
  std::string session = randomId(16);
  // `ended` is left NULL, which marks the session as open; logout and endSessions fill it in.
  // Sessions the user already has stay open.
  ctx.store.exec("INSERT INTO sessions (id, user_id, created) VALUES (?, ?, ?)", {session, userId, ctx.now()});
  json user = ctx.store.row("SELECT * FROM users WHERE id = ?", {userId});
  json content = {{"user_id", userId},
                  {"user_name", user["user_name"]},
                  {"session_id", session},
                  {"user_type", lq::convert::describe(user["user_type"])},
                  {"token", imTokenOf(ctx, userId)}};
  // The key is left out, not sent as null, for a user without a bound number.
  if (user["mobile"].is_string()) content["my_mobile_phone"] = user["mobile"];
  return content;
}

}  // namespace

// The image code the request carries, when the service asks for one.
void checkImageCode(Call& call) {
  // With the option off nothing is checked, so sendCode can call this unconditionally. appConfig
  // reports the same option as "is_image_code".
  if (!call.ctx.options.imageCode) return;
  std::string device = call.textOr("lq_dt", "");
  std::string given = call.textOr("image_vcode", "");
  // Stays empty when the device has no picture or its picture has expired; the comparison below
  // refuses both cases.
  std::string expected;
  {
    // The lock is held just for the lookup, and the characters are copied out, so nothing points
    // into the map once it is released.
    std::lock_guard lock(call.ctx.codesMu);
    auto it = call.ctx.imageCodes.find(device);
    if (it != call.ctx.imageCodes.end() && it->second.expires >= call.ctx.now()) expected = it->second.characters;
  }
  // Only the typed text is put in capitals, so the stored characters must hold no small letters to
  // be matched. The lambda takes unsigned char because toupper is undefined for negative values,
  // which a plain char may have.
  std::transform(given.begin(), given.end(), given.begin(), [](unsigned char c) { return std::toupper(c); });
  // The test for an empty `expected` comes first: without it a request with no image code would
  // equal a missing picture.
  if (expected.empty() || given != expected) throw Fault{code::kImageCode, "wrong image code", "图片验证码错误"};
  std::lock_guard lock(call.ctx.codesMu);
  call.ctx.imageCodes.erase(device);  // one try per picture
}

namespace {

// A window of the codes of a number: from its first send, the codes sent and the wrong tries made
// in it. Past kCodeWindow a new window begins.
constexpr int64_t kCodeWindow = 60 * 60;
// Codes sent to one number in a window, wrong tries of its codes in a window (a new code does not
// give new tries), codes one client may ask for in a window.
constexpr int64_t kSendsPerWindow = 5;
// Twice kCodeTries: two codes can be used up by wrong tries, five each, before the number has to
// wait for a new window.
constexpr int64_t kWrongPerWindow = 10;
// Counted in memory in ctx.clientSends, unlike the windows of a number, which are rows in the
// store.
constexpr int64_t kClientSendsPerWindow = 30;
// Clients remembered at once; the oldest windows are forgotten first.
constexpr size_t kRememberedClients = 10000;

// The number's window as it stands now (a new one when the last has passed), inside a transaction.
json codeWindow(Context& ctx, const std::string& number) {
  // Callers update the row by its target afterwards, so a row must exist when this returns: either
  // the current one is found or a new one is written.
  json w = ctx.store.row("SELECT start, sends, wrong FROM code_windows WHERE target = ?", {number});
  // A window that starts at 1000 holds up to 4599; at 4600 a new one begins. It runs from its
  // first use and does not slide with later sends.
  if (w.is_object() && w["start"].get<int64_t>() + kCodeWindow > ctx.now()) return w;
  // `target` is the primary key, so this overwrites a window that has passed and both counts go
  // back to 0.
  ctx.store.exec("INSERT OR REPLACE INTO code_windows (target, start, sends, wrong) VALUES (?, ?, 0, 0)",
                 {number, ctx.now()});
  return {{"start", ctx.now()}, {"sends", 0}, {"wrong", 0}};
}

// Counts a send of the client's; false when its window has had its sends.
bool clientMaySend(Context& ctx, const std::string& client) {
  // Reuses the LoginFailures record for a window: `count` is the sends, `until` the window's end
  // and `last` its start. The map is guarded by failuresMu, the same mutex as the login failures.
  std::lock_guard lock(ctx.failuresMu);
  auto& all = ctx.clientSends;
  auto it = all.find(client);
  if (it == all.end()) {
    // As the windows are equally long, the smallest `until` belongs to the window that began
    // first.
    if (all.size() >= kRememberedClients)
      all.erase(std::min_element(all.begin(), all.end(),
                                 [](const auto& a, const auto& b) { return a.second.until < b.second.until; }));
    it = all.emplace(client, Context::LoginFailures{}).first;
  }
  auto& w = it->second;
  // A client just added and one whose window has passed both get their window here, so the emplace
  // above need not set one.
  if (w.until <= ctx.now()) w = {0, ctx.now() + kCodeWindow, ctx.now()};
  // A refused request neither raises the count nor moves the end: after 30 sends the client waits
  // for the rest of the hour, however often it asks.
  if (w.count >= kClientSendsPerWindow) return false;
  ++w.count;
  return true;
}

}  // namespace

// `number` is the key the code is stored under, and checkCode must be given the same one; for a
// password reset it is the result of resetTarget. The code itself goes out through ctx.print and
// is not part of the answer. `kind` only words that printed line. The client's allowance is used
// up before the number's is looked at, so a send refused for the number still counts for the
// client.
json sendCode(Call& call, const std::string& number, const char* kind) {
  checkImageCode(call);
  if (!clientMaySend(call.ctx, call.client))
    throw Fault{code::kBadRequest, "too many codes asked for by this client", "验证码发送过于频繁，请稍后再试"};
  std::string code = call.ctx.options.fixedCode;
  if (code.empty()) {
    unsigned value = 0;
    // Folds the hex digits into one number; the letters must be small ones. Digits 1, e, 2 give
    // 1*256 + 14*16 + 2 = 482, which is printed below as "000482".
    for (char c : randomId(4)) value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    char digits[8];
    // The remainder has at most six digits and is padded with zeros to exactly six, so with the
    // closing zero byte it fits the buffer.
    std::snprintf(digits, sizeof digits, "%06u", value % 1000000);
    code = digits;
  }
  // Reading the count and raising it belong in one transaction, or two sends at once could both
  // see the fifth place free.
  call.ctx.store.transaction([&] {
    const json window = codeWindow(call.ctx, number);
    if (window["sends"].get<int64_t>() >= kSendsPerWindow)
      throw Fault{code::kBadRequest, "too many codes for the number", "验证码发送过于频繁，请稍后再试"};
    call.ctx.store.exec("UPDATE code_windows SET sends = sends + 1 WHERE target = ?", {number});
    // A target has one code: a new one replaces the old, which stops working at once, and has its
    // own tries at 0. The wrong tries of the window are not touched.
    call.ctx.store.exec("INSERT OR REPLACE INTO codes (target, code, expires, tries) VALUES (?, ?, ?, 0)",
                        {number, code, call.ctx.now() + kCodeLifetime});
  });
  call.ctx.print(std::string(kind) + " code for " + number + ": " + code + " (valid 10 minutes)");
  return ok();
}

// A code is spent by its right use and by its fifth wrong try; a number's codes take ten wrong
// tries a window, whatever new codes are sent. Checked and counted in one transaction, so that
// tries sent at once are counted one by one.
void checkCode(Call& call, const std::string& number, const std::string& given) {
  // The result is carried out of the transaction and thrown after it, so that the counts of a
  // wrong try are stored before the Fault leaves. A plain return means the code was right and is
  // now spent; callers do their work after this call.
  enum class Outcome { Right, Wrong, Expired, Spent } outcome = Outcome::Wrong;
  call.ctx.store.transaction([&] {
    const json window = codeWindow(call.ctx, number);
    // Looked at before the code, so in a window with ten wrong tries the right code is refused as
    // well.
    if (window["wrong"].get<int64_t>() >= kWrongPerWindow) {
      outcome = Outcome::Spent;
      return;
    }
    json row = call.ctx.store.row("SELECT code, expires FROM codes WHERE target = ?", {number});
    // A target without a code gets the same answer as a wrong code, and the try counts in its
    // window too.
    if (!row.is_object() || row["code"] != given) {
      outcome = Outcome::Wrong;
      call.ctx.store.exec("UPDATE code_windows SET wrong = wrong + 1 WHERE target = ?", {number});
      if (!row.is_object()) return;
      // The order matters: the try is added first, so the fifth wrong one lifts `tries` from 4 to
      // 5 and the next statement deletes the code. From then on its right digits are wrong as
      // well.
      call.ctx.store.exec("UPDATE codes SET tries = tries + 1 WHERE target = ?", {number});
      call.ctx.store.exec("DELETE FROM codes WHERE target = ? AND tries >= ?", {number, kCodeTries});
      return;
    }
    // The code still holds in the second it expires. "Expired" is told only to someone who gave
    // the right digits, and is not counted as a wrong try.
    outcome = row["expires"].get<int64_t>() < call.ctx.now() ? Outcome::Expired : Outcome::Right;
    if (outcome == Outcome::Right) call.ctx.store.exec("DELETE FROM codes WHERE target = ?", {number});
  });
  if (outcome == Outcome::Spent)
    throw Fault{code::kBadRequest, "too many wrong codes for the number", "验证码错误次数过多，请稍后再试"};
  if (outcome == Outcome::Wrong) throw Fault{code::kBadRequest, "wrong verification code", "验证码错误"};
  if (outcome == Outcome::Expired) throw Fault{code::kCodeExpired, "the code has expired", "激活码已过期"};
}

namespace {

// The order is the rule here: find the user, check her wait, compare the password, and only then
// clear the failures and open a session.
json login(Call& call) {
  json user = userByAccount(call.ctx, call.text("username"));
  if (!user.is_object()) throw Fault{code::kNoAccount, "no such account", "您当前使用的账号不存在!"};
  const std::string account = std::to_string(user["id"].get<int64_t>());
  checkLoginWait(call.ctx, account);
  if (user["password"] != passwordHash(user["salt"], call.text("password"))) {
    loginFailed(call.ctx, account);
    throw Fault{code::kWrongPassword, "wrong password", "密码错误"};
  }
  loginSucceeded(call.ctx, account);
  return ok(loginContent(call.ctx, user["id"]));
}

// Ends the user's sessions but `keep` (a password changed or reset).
void endSessions(Context& ctx, int64_t userId, const std::string& keep) {
  // `ended IS NULL` leaves sessions that ended earlier with their own time.
  ctx.store.exec("UPDATE sessions SET ended = ? WHERE user_id = ? AND id <> ? AND ended IS NULL",
                 {ctx.now(), userId, keep});
}

// Answers ok without a session too, and a second logout keeps the time of the first.
json logout(Call& call) {
  if (!call.session.empty())
    call.ctx.store.exec("UPDATE sessions SET ended = ? WHERE id = ? AND ended IS NULL", {call.ctx.now(), call.session});
  return ok();
}

// Whether the account is taken is checked before the code, so a refused registration does not
// spend one. No session is opened; the new user still has to log in.
json registerUser(Call& call) {
  std::string account = call.text("username");
  std::string password = call.text("password1");
  // A mobile number or e-mail address someone has; another's account number of the same text
  // takes nobody's registration.
  if (call.ctx.store.row("SELECT id FROM users WHERE mobile = ? OR email = ?", {account, account}).is_object())
    throw Fault{code::kAccountExists, "the account exists", "账号已存在,请更换账号再注册"};
  if (isMobile(account)) {
    checkCode(call, account, call.text("vcode"));
    // isMobile has made sure of eleven digits, so substr(7) is the last four.
    createUser(call.ctx, account, "", password, "甲友" + account.substr(7));
  } else if (account.find('@') != std::string::npos) {
    // The nick is the part of the address before the first "@".
    createUser(call.ctx, "", account, password, account.substr(0, account.find('@')));
  } else {
    throw Fault{code::kBadRequest, "username is neither a mobile number nor an e-mail address", "请输入手机号或邮箱"};
  }
  return ok();
}

// Gives a row with user_id, or a non-object when the pair is unknown. thirdLogin then makes a
// user; checkThird just reports.
json thirdUser(Call& call) {
  return call.ctx.store.row("SELECT user_id FROM third_accounts WHERE third_type = ? AND third_key = ?",
                            {call.textOr("third_type", ""), call.textOr("third_key", "")});
}

json thirdLogin(Call& call) {
  std::string type = call.text("third_type");
  std::string key = call.text("third_key");
  json row = thirdUser(call);
  int64_t userId = 0;
  if (row.is_object()) {
    userId = row["user_id"];
  } else {
    // The new user has neither mobile nor e-mail, and her random password is not handed to anyone.
    userId = createUser(call.ctx, "", "", randomId(), call.textOr("user_nick", "甲友"));
    call.ctx.store.exec("INSERT INTO third_accounts (third_type, third_key, user_id) VALUES (?, ?, ?)",
                        {type, key, userId});
  }
  return ok(loginContent(call.ctx, userId));
}

json checkThird(Call& call) {
  return ok(json::object(), {{"exist_code", thirdUser(call).is_object() ? 1 : -1}});
}

// The code is checked, and spent, for anyone; the number is bound only when the request is signed
// in.
json activate(Call& call) {
  std::string mobile = call.text("mobilephone");
  checkCode(call, mobile, call.text("vcode"));
  if (call.userId) call.ctx.store.exec("UPDATE users SET mobile = ? WHERE id = ?", {mobile, *call.userId});
  return ok();
}

// The codes of a password reset go to the user the account text names, whichever of her texts
// (mobile number, e-mail address, account number) names her: one window of sends and wrong tries
// for her. A text that names nobody keeps a window of its own.
std::string resetTarget(const json& user, const std::string& account) {
  // User 7 gets "reset:7". The prefix keeps reset codes apart from those stored under a plain
  // mobile number, so a login code cannot reset her password, nor a reset code log her in through
  // gateLogin. Sending and checking must both go through here to meet on the same key.
  return user.is_object() ? "reset:" + std::to_string(user["id"].get<int64_t>()) : account;
}

// A text that names nobody is answered like one that does; resetPassword is where a missing
// account is reported.
json sendResetCode(Call& call) {
  const std::string account = call.text("user_name");
  return sendCode(call, resetTarget(userByAccount(call.ctx, account), account), "SMS password-reset");
}

json resetPassword(Call& call) {
  std::string account = call.text("user_name");
  json user = userByAccount(call.ctx, account);
  if (!user.is_object()) throw Fault{code::kNoAccount, "no such account", "您当前使用的账号不存在!"};
  checkCode(call, resetTarget(user, account), call.text("vcode"));
  std::string salt = randomId();
  call.ctx.store.exec("UPDATE users SET salt = ?, password = ? WHERE id = ?",
                      {salt, passwordHash(salt, call.text("password")), user["id"].get<int64_t>()});
  // Comes after the new password is stored. The call after it lifts any login wait, so she can log
  // in with the new password at once.
  endSessions(call.ctx, user["id"].get<int64_t>(), "");
  loginSucceeded(call.ctx, std::to_string(user["id"].get<int64_t>()));
  return ok();
}

json changePassword(Call& call) {
  json user = call.ctx.store.row("SELECT salt, password FROM users WHERE id = ?", {call.user()});
  if (user["password"] != passwordHash(user["salt"], call.text("old_password")))
    throw Fault{code::kWrongPassword, "wrong password", "密码错误"};
  std::string salt = randomId();
  call.ctx.store.exec("UPDATE users SET salt = ?, password = ? WHERE id = ?",
                      {salt, passwordHash(salt, call.text("new_password")), call.user()});
  // Spares the session that made the change; the user's other sessions end.
  endSessions(call.ctx, call.user(), call.session);
  return ok();
}

json accountInfo(Call& call) {
  json user = call.ctx.store.row("SELECT mobile, email, user_name FROM users WHERE id = ?", {call.user()});
  // Turns a NULL column into empty text, so the fields are strings for users without a mobile or
  // e-mail as well.
  auto text = [](const json& v) { return v.is_string() ? v : json(""); };
  return ok(
      {{"mobilephone", text(user["mobile"])}, {"email", text(user["email"])}, {"user_name", text(user["user_name"])}},
      {{"is_password", true}, {"mobile_phone", text(user["mobile"])}});
}

json gateLogin(Call& call) {
  std::string mobile = call.text("username");
  // The field named "password" carries the verification code here. checkCode throws unless it is
  // right, so no user is made for a number that was not proved.
  checkCode(call, mobile, call.text("password"));
  json user = call.ctx.store.row("SELECT id FROM users WHERE mobile = ?", {mobile});
  bool first = !user.is_object();
  // The number's form is not checked here, so its length is: for a text under four characters
  // size() - 4 would wrap round and substr would throw. Eleven digits give the last four, three
  // characters are taken whole.
  int64_t userId = first ? createUser(call.ctx, mobile, "", randomId(),
                                      "甲友" + mobile.substr(mobile.size() > 4 ? mobile.size() - 4 : 0))
                         : user["id"].get<int64_t>();
  json content = loginContent(call.ctx, userId);
  content["is_first"] = first ? 1 : 0;
  return ok(content);
}

// Whether the request is signed in ("is_login"), with the number asked about; without a number,
// the signed-in user's own bound number (the Home tab's open-a-shop check).
json mobileBindStatus(Call& call) {
  std::string mobile = call.textOr("mobilephone", "");
  // Asks whether the field was sent, not whether it holds text: a number sent empty takes the last
  // return and is given back as it came.
  if (!call.has("mobilephone") && call.userId) {
    json user = call.ctx.store.row("SELECT mobile FROM users WHERE id = ?", {*call.userId});
    mobile = user.is_object() && user["mobile"].is_string() ? user["mobile"].get<std::string>() : "";
    return ok(json::object(), {{"is_login", 1}, {"mobile_phone", mobile}});
  }
  // "is_login" tells whether the request came with a signed-in session, whatever number it asks about.
  return ok(json::object(), {{"is_login", call.userId ? 1 : 0}, {"mobile_phone", mobile}});
}

json checkUserMobile(Call& call) {
  std::string mobile = call.text("mobilephone");
  if (call.has("vcode")) checkCode(call, mobile, call.text("vcode"));
  json owner = call.ctx.store.row("SELECT id FROM users WHERE mobile = ?", {mobile});
  // "2": nobody has the number; "1": the signed-in user has it; "3": someone else has it, or the
  // request is not signed in. For user 7's number, user 7 gets "1" and user 9 gets "3".
  std::string status = !owner.is_object() ? "2" : (call.userId && owner["id"] == *call.userId ? "1" : "3");
  return ok({{"bind_status", status}});
}

json appConfig(Call& call) {
  return ok({{"imagecode", {{"is_image_code", call.ctx.options.imageCode ? "1" : "0"}}},
             {"subscribe", {{"subscribe_time_control", "30"}}}});
}

json updateUserName(Call& call) {
  std::string name = call.text("user_name");
  json user = call.ctx.store.row("SELECT name_changed FROM users WHERE id = ?", {call.user()});
  // A NULL or unreadable flag counts as not yet changed.
  if (lq::convert::integerOf(user["name_changed"]).value_or(0) != 0)
    throw Fault{code::kAccountNumberSetOnce, "the account number was set already",
                "甲漆坊号只能修改一次,请不要重复修改"};
  if (name.size() < 3 || name.size() > 13)
    throw Fault{code::kBadRequest, "the account number must be 3 to 13 characters", "甲漆坊号需要 3 ~ 13 位"};
  if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
    throw Fault{code::kBadRequest, "the account number is letters, digits and underscores", "参数错误"};
  // Nobody's login: no account number, mobile or e-mail address of anyone.
  json other = call.ctx.store.row("SELECT id FROM users WHERE (user_name = ? OR mobile = ? OR email = ?) AND id <> ?",
                                  {name, name, name, call.user()});
  // The lookup covers mobiles because eleven digits pass the character test above. The user's own
  // row is left out, so she may choose her own number.
  if (other.is_object())
    throw Fault{code::kAccountNumberTaken, "the account number is taken", "您修改的甲漆坊号已被占用,请重新修改"};
  // Name and flag are set in one statement, so a changed name is never stored without the flag
  // that bars the next change.
  call.ctx.store.exec("UPDATE users SET user_name = ?, name_changed = 1 WHERE id = ?", {name, call.user()});
  return ok();
}

// Ids and account numbers come from the data; no "jqf" number is made here. A user without "id"
// throws. One without a password gets a random one, so she can log in only by another way, such as
// a code. "age" is in seconds before ctx.epoch: 3600 gives a user created an hour earlier.
void seed(Context& ctx, const json& data) {
  for (const auto& u : data.value("users", json::array())) {
    std::string salt = randomId();
    std::string password = u.value("password", randomId());
    ctx.store.exec(
        "INSERT INTO users (id, user_name, mobile, email, salt, password, user_nick, user_image, cover, signature, "
        "sex, "
        "user_type, verify_status, city, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {u.at("id").get<int64_t>(), u.value("user_name", ""),
         u.contains("mobile") ? Store::Value(u["mobile"].get<std::string>()) : Store::Value(nullptr), nullptr, salt,
         passwordHash(salt, password), u.value("user_nick", ""), u.value("user_image", ""), u.value("cover", ""),
         u.value("signature", ""), u.value("sex", int64_t{2}), u.value("user_type", int64_t{0}),
         u.value("verify_status", int64_t{0}), u.value("city", ""), ctx.epoch - u.value("age", int64_t{0})});
  }
}

}  // namespace

// SHA-256 of "salt:password" as 64 small hex digits. Stored hashes are compared as text, so a
// change to the separator, the digest or the letter case would make the stored passwords fail.
std::string passwordHash(const std::string& salt, const std::string& password) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::string text = salt + ":" + password;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string out;
  char hex[3];
  for (unsigned i = 0; i < length; ++i) {
    // Two digits and the closing zero byte fill `hex`. The padding keeps the length fixed: byte 10
    // is "0a", not "a".
    std::snprintf(hex, sizeof hex, "%02x", digest[i]);
    out += hex;
  }
  return out;
}

const Part& accountPart() {
  // Built once, on the first call. It holds the part's name, its tables, the seeding function and
  // the set-up that adds the routes.
  static const Part part{
      "account",
      "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY, user_name TEXT, mobile TEXT, email TEXT, "
      "salt TEXT, password TEXT, user_nick TEXT, user_image TEXT, cover TEXT, signature TEXT, sex INTEGER, "
      "user_type INTEGER, verify_status INTEGER DEFAULT 0, city TEXT, name_changed INTEGER DEFAULT 0, "
      "created INTEGER);"
      "CREATE TABLE IF NOT EXISTS sessions (id TEXT PRIMARY KEY, user_id INTEGER NOT NULL, created INTEGER, "
      "ended INTEGER);"
      "CREATE TABLE IF NOT EXISTS codes (target TEXT PRIMARY KEY, code TEXT, expires INTEGER, tries INTEGER DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS code_windows (target TEXT PRIMARY KEY, start INTEGER, sends INTEGER, "
      "wrong INTEGER);"
      "CREATE TABLE IF NOT EXISTS third_accounts (third_type TEXT, third_key TEXT, user_id INTEGER, "
      "PRIMARY KEY (third_type, third_key))",
      seed, [](Context& ctx) {
        // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a column added to the
        // schema later needs a line here too.
        ctx.store.addColumn("codes", "tries", "INTEGER DEFAULT 0");  // data files of before
        ctx.store.addColumn("users", "verify_status", "INTEGER DEFAULT 0");
        ctx.add("mapi/login", Access::Anyone, login);
        ctx.add("mapi/logout", Access::Anyone, logout);
        ctx.add("mapi/register", Access::Anyone, registerUser);
        ctx.add("mapi/third_user_login", Access::Anyone, thirdLogin);
        ctx.add("mapi/check_third_user_is_exist", Access::Anyone, checkThird);
        // This route, send_reg_code and send_gate_code store under the plain number, and so does
        // send_sms_voice. A number thus has one current code, whichever route sent it last, and
        // registering, activating or the gate login takes it.
        ctx.add("mapi/send_act_code", Access::Anyone,
                [](Call& c) { return sendCode(c, c.text("mobilephone"), "SMS"); });
        ctx.add("mapi/active_by_vcode", Access::Anyone, activate);
        ctx.add("mapi/send_reset_vcode", Access::Anyone, sendResetCode);
        ctx.add("mapi/reset_password_by_vcode", Access::Anyone, resetPassword);
        ctx.add("mapi/send_reg_code", Access::Anyone,
                [](Call& c) { return sendCode(c, c.text("mobilephone"), "SMS"); });
        // Routes whose handlers use call.user() are added with Access::User; those open to Anyone
        // test call.userId first.
        ctx.add("mapi/change_password", Access::User, changePassword);
        ctx.add("mapi/check_account_info", Access::User, accountInfo);
        ctx.add("mapi/send_gate_code", Access::Anyone,
                [](Call& c) { return sendCode(c, c.text("mobilephone"), "SMS"); });
        ctx.add("mapi/login_from_gate", Access::Anyone, gateLogin);
        ctx.add("mapi/mobile_bind_status", Access::Anyone, mobileBindStatus);
        ctx.add("mapi/check_user_mobile", Access::Anyone, checkUserMobile);
        ctx.add("mapi/send_sms_voice", Access::Anyone,
                [](Call& c) { return sendCode(c, c.text("telephone"), "Voice"); });
        ctx.add("mapi/app_config", Access::Anyone, appConfig);
        ctx.add("mapi/update_user_name", Access::User, updateUserName);
      }};
  return part;
}

}  // namespace devservice
