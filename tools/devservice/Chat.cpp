// The chat's paths: the messaging token of the signed-in user, the chat signature and the pushed
// chat messages; and, for the desktop's messaging stand-in, the private messages between the
// accounts with the development service's automatic reply.
#include <optional>

#include "devservice/Service.h"
#include "devservice/Signature.h"

namespace devservice {
namespace {

json userToken(Call& call) {
  return ok({{"token", imTokenOf(call.ctx, call.user())}});
}

// A signature over the watched identities, the signed-in user and a fresh nonce.
json chatSignature(Call& call) {
  const std::string peers = call.text("watchpeerIds");
  const std::string nonce = randomId(6);
  const int64_t timestamp = call.ctx.now();
  const std::string signature =
      signature::md5(std::to_string(call.user()) + ":" + peers + ":" + std::to_string(timestamp) + ":" + nonce);
  return ok({{"watchpeerIds", peers}, {"timestamp", timestamp}, {"nonce", nonce}, {"signature", signature}});
}

// With "chat_peers": the display information of the listed users ("s" or "b" followed by an id,
// separated by commas). Otherwise a message to a user ("recv_uid"), kept.
json pushChatMessage(Call& call) {
  if (call.has("chat_peers")) {
    json peers = json::array();
    const std::string list = call.text("chat_peers");
    size_t start = 0;
    while (start <= list.size()) {
      const size_t end = std::min(list.find(',', start), list.size());
      const std::string peer = list.substr(start, end - start);
      start = end + 1;
      if (peer.size() < 2 || peer.find_first_not_of("0123456789", 1) != std::string::npos) continue;
      json info = rows::userInfo(call.ctx, std::stoll(peer.substr(1)), call.userId);
      if (info.empty()) continue;
      info["peer"] = peer;
      peers.push_back(info);
    }
    return ok(peers);
  }
  const int64_t receiver = call.integer("recv_uid");
  if (rows::userInfo(call.ctx, receiver, call.userId).empty())
    throw Fault{code::kNotFound, "no such receiver", "用户不存在"};
  call.ctx.store.exec(
      "INSERT INTO chat_pushes (sender, receiver, app_id, title, msg, created) VALUES (?, ?, ?, ?, ?, ?)",
      {call.user(), receiver, call.textOr("app_id", ""), call.textOr("title", ""), call.text("msg"), call.ctx.now()});
  return ok();
}

// The user of a messaging identity: "s" or "b" followed by the user's id; nothing for another text.
std::optional<int64_t> userOfPeer(const std::string& peer) {
  if (peer.size() < 2 || (peer[0] != 's' && peer[0] != 'b') || peer.size() > 19 ||
      peer.find_first_not_of("0123456789", 1) != std::string::npos)
    return std::nullopt;
  return std::stoll(peer.substr(1));
}

constexpr size_t kLongestMessage = 2000;
constexpr int64_t kMessagesKept = 200;
// The messages one account may send in a minute: more than a person types, and the service keeps
// no flood of them.
constexpr int64_t kMessagesPerMinute = 20;

// "mapi/dev_chat_send": a private message ("content") of the signed-in user to another account
// ("target_id", its messaging identity), kept for her to read when she signs in; answered with the
// development service's automatic reply, which the stand-in shows labelled as such. Past 20
// messages in a minute a message is refused and not kept.
json devChatSend(Call& call) {
  const auto receiver = userOfPeer(call.text("target_id"));
  if (!receiver || rows::userInfo(call.ctx, *receiver, call.userId).empty())
    throw Fault{code::kNotFound, "no such receiver", "用户不存在"};
  if (*receiver == call.user()) throw Fault{code::kBadRequest, "a message to oneself", "不能给自己发消息"};
  const std::string text = call.text("content");
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    throw Fault{code::kBadRequest, "an empty message", "消息不能为空"};
  if (text.size() > kLongestMessage) throw Fault{code::kBadRequest, "the message is too long", "消息太长"};
  // Counted and kept in one transaction: messages sent at once are counted one by one.
  call.ctx.store.transaction([&] {
    const int64_t now = call.ctx.now();
    if (call.ctx.store.integer("SELECT COUNT(*) FROM dev_chat_messages WHERE sender = ? AND created > ?",
                               {call.user(), now - 60}) >= kMessagesPerMinute)
      throw Fault{code::kBadRequest, "more than 20 messages in a minute", "发送太频繁，请稍后再试"};
    call.ctx.store.exec("INSERT INTO dev_chat_messages (sender, receiver, content, created) VALUES (?, ?, ?, ?)",
                        {call.user(), *receiver, text, now});
  });
  return ok({{"answer", "消息已送达，对方登录后即可看到。"}});
}

// "mapi/dev_chat_messages": the signed-in user's latest 200 private messages, oldest first: with
// whom ("peer", "b" and the other user's id), "content", whether she sent it ("mine" 1) and when
// ("sent_time", milliseconds).
json devChatMessages(Call& call) {
  json rows = call.ctx.store.rows(
      "SELECT * FROM (SELECT * FROM dev_chat_messages WHERE sender = ? OR receiver = ? ORDER BY id DESC LIMIT ?) "
      "ORDER BY id",
      {call.user(), call.user(), kMessagesKept});
  json out = json::array();
  for (const auto& m : rows) {
    const bool mine = m["sender"].get<int64_t>() == call.user();
    const int64_t other = mine ? m["receiver"].get<int64_t>() : m["sender"].get<int64_t>();
    out.push_back({{"peer", "b" + std::to_string(other)},
                   {"content", m["content"]},
                   {"mine", mine ? 1 : 0},
                   {"sent_time", m["created"].get<int64_t>() * 1000}});
  }
  return ok(out);
}

// The sample users' messaging tokens.
void seed(Context& ctx, const json& data) {
  for (const auto& t : data.value("chat", json::object()).value("im_tokens", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO im_tokens (user_id, token) VALUES (?, ?)",
                   {t.at("user_id").get<int64_t>(), t.at("token").get<std::string>()});
}

}  // namespace

std::string imTokenOf(Context& ctx, int64_t userId) {
  json row = ctx.store.row("SELECT token FROM im_tokens WHERE user_id = ?", {userId});
  if (row.is_object() && row["token"].is_string()) return row["token"].get<std::string>();
  const std::string token = "im-" + std::to_string(userId) + "-" + randomId(6);
  ctx.store.exec("INSERT OR REPLACE INTO im_tokens (user_id, token) VALUES (?, ?)", {userId, token});
  return token;
}

const Part& chatPart() {
  static const Part part{
      "chat",
      "CREATE TABLE IF NOT EXISTS im_tokens (user_id INTEGER PRIMARY KEY, token TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS chat_pushes (id INTEGER PRIMARY KEY, sender INTEGER, receiver INTEGER, "
      "app_id TEXT, title TEXT, msg TEXT, created INTEGER);"
      "CREATE TABLE IF NOT EXISTS dev_chat_messages (id INTEGER PRIMARY KEY, sender INTEGER, receiver INTEGER, "
      "content TEXT, created INTEGER);"
      "CREATE INDEX IF NOT EXISTS dev_chat_by_sender ON dev_chat_messages (sender, created)",
      seed, [](Context& ctx) {
        ctx.add("mapi/get_user_token", Access::User, userToken);
        ctx.add("mapi/generate_chat_signature", Access::User, chatSignature);
        ctx.add("mapi/push_chat_message", Access::User, pushChatMessage);
        ctx.add("mapi/dev_chat_send", Access::User, devChatSend);
        ctx.add("mapi/dev_chat_messages", Access::User, devChatMessages);
      }};
  return part;
}

}  // namespace devservice
