// The chat's paths: the messaging token of the signed-in user, the chat signature and the pushed
// chat messages. Messages themselves never pass through the service.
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
      "app_id TEXT, title TEXT, msg TEXT, created INTEGER)",
      seed, [](Context& ctx) {
        ctx.add("mapi/get_user_token", Access::User, userToken);
        ctx.add("mapi/generate_chat_signature", Access::User, chatSignature);
        ctx.add("mapi/push_chat_message", Access::User, pushChatMessage);
      }};
  return part;
}

}  // namespace devservice
