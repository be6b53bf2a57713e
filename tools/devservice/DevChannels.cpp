// The development service's own stand-in of the outside channels' servers, for the desktop's
// channel sheets: the order a WeChat Pay prepay id names, the notice a pay channel sends once a
// person paid (the order paid as the balance road pays it), the customer-service desk's answer and
// the places of the desktop's map.
// None of these paths exists on a real service; each is signed like every other request. Beside
// them, under "wx/", WeChat's open API for a sign-in on WeChat's development sheet: the token of its
// code, the token's check and refresh, and the development account's profile.
#include <httplib.h>

#include <optional>

#include "devservice/Service.h"
#include "kit/core/Money.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

constexpr int64_t kAlreadyPaid = 91002;
constexpr int64_t kPayTimeOver = 91003;
constexpr int64_t kWrongAmount = 91005;

bool isChannel(const std::string& party) {
  return party == "alipay" || party == "weixin";
}

json orderContent(const ChannelDue& due) {
  return {{"order_id", due.orderId}, {"title", due.title}, {"total_fee", yuanText(json(due.dueFen))}};
}

// "api/dev_channel_order": the signed-in user's unpaid order that a WeChat Pay prepay id
// ("prepayid") stands for, as the channel's page shows it: "order_id", "title", "total_fee" (yuan).
json channelOrder(Call& call) {
  const std::string prepay = call.text("prepayid");
  for (const auto& row :
       call.ctx.store.rows("SELECT order_id FROM pay_orders WHERE user_id = ? AND paid = 0 "
                           "UNION ALL SELECT order_id FROM deal_orders WHERE user_id = ? AND mix_status = 2",
                           {call.user(), call.user()})) {
    const std::string orderId = lq::convert::describe(row["order_id"]);
    if (weChatPrepayId(call.ctx, orderId) == prepay) return ok(orderContent(channelDue(call, orderId)));
  }
  throw Fault{code::kNotFound, "no unpaid order of the user has this prepay id", "订单不存在或已支付"};
}

// "api/dev_channel_settle": the notice of a pay channel ("third_party" "alipay" or "weixin") that
// the signed-in user paid an order ("order_id") the amount "total_fee" (yuan): the order is paid as
// the balance road pays it. Refused for an order the user does not have, an amount that is not what
// the order is due, an order that is paid or whose time to pay is over; the order and the amount
// are checked and the order paid in one transaction, so a notice sent twice pays once.
json channelSettle(Call& call) {
  const std::string party = call.text("third_party");
  if (!isChannel(party)) throw Fault{code::kBadRequest, "third_party is no pay channel", "不支持的支付方式"};
  const std::string orderId = call.text("order_id");
  const auto fen = kit::money::fenOfYuan(call.text("total_fee"));
  if (!fen) throw Fault{code::kBadRequest, "total_fee is no amount", "参数错误"};
  call.ctx.store.transaction([&] {
    const ChannelDue due = channelDue(call, orderId);
    if (due.paid) throw Fault{kAlreadyPaid, "the order is paid", "订单已支付"};
    if (due.overdue) throw Fault{kPayTimeOver, "the time to pay is over", "订单已超过支付时间"};
    if (*fen != due.dueFen) throw Fault{kWrongAmount, "the amount is not the order's", "支付金额与订单不符"};
    markChannelPaid(call, orderId, party);
  });
  call.ctx.print("development " + party + " notice: order " + orderId + " paid " + yuanText(json(*fen)));
  return ok({{"order_id", orderId}, {"pay_party", party}});
}

// "mapi/dev_service_chat": a customer-service message ("content"); the desk's canned answer, which the
// customer-service stand-in shows labelled as the development service's automatic answer.
json serviceChat(Call& call) {
  const std::string text = call.text("content");
  if (text.size() > 2000) throw Fault{code::kBadRequest, "the message is too long", "消息太长"};
  return ok({{"answer", "您好，已收到您的消息，客服稍后为您解答。"}});
}

// "mapi/dev_places": the places the desktop's map stand-in searches among, the shops, each as a map
// names a place: "name", the full "address", "province", "city" and "district", "latitude" and
// "longitude".
json devPlaces(Call& call) {
  json places = json::array();
  for (const auto& s : rows::shops(call.ctx)) {
    if (!s["latitude"].is_number() || !s["longitude"].is_number()) continue;
    const std::string city = lq::convert::describe(s["city"]), province = lq::convert::describe(s["province"]);
    const std::string area = lq::convert::describe(s["area"]);
    const auto dash = area.find('-');
    places.push_back({{"name", s["store_name"]},
                      {"address", city + "市" + lq::convert::describe(s["address"])},
                      {"province", province == city ? city + "市" : province + "省"},
                      {"city", city + "市"},
                      {"district", dash == std::string::npos ? std::string() : area.substr(dash + 1)},
                      {"latitude", s["latitude"]},
                      {"longitude", s["longitude"]}});
  }
  return ok(places);
}

// WeChat's development account and the codes and tokens its sheet and this API hand out.
constexpr const char* kWeChatOpenId = "oDEVWX0000000000000000000001";
constexpr const char* kWeChatUnionId = "uDEVWX0000000000000000000001";
constexpr const char* kWeChatCode = "devcode";
constexpr const char* kWeChatToken = "devwx-token-";
constexpr const char* kWeChatRefresh = "devwx-refresh-";

std::string query(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// WeChat answers its open API in JSON sent as plain text; a refusal is an "errcode" and "errmsg".
void answer(httplib::Response& res, const json& body) {
  res.status = 200;
  res.set_content(body.dump(), "text/plain");
}

json refusal(int64_t code, const char* message) {
  return {{"errcode", code}, {"errmsg", message}};
}

json tokenOf(const std::string& grant) {
  return {{"access_token", kWeChatToken + grant},
          {"expires_in", 7200},
          {"refresh_token", kWeChatRefresh + grant},
          {"openid", kWeChatOpenId},
          {"scope", "snsapi_userinfo"},
          {"unionid", kWeChatUnionId}};
}

// A token this API handed out, for the development account.
bool knownToken(const httplib::Request& req) {
  return startsWith(query(req, "access_token"), kWeChatToken) && query(req, "openid") == kWeChatOpenId;
}

}  // namespace

void registerWeChatOpenApi(Context& ctx, httplib::Server& http) {
  Context* c = &ctx;
  http.Get("/wx/sns/oauth2/access_token", logged(c, [](const httplib::Request& req, httplib::Response& res) {
             const std::string code = query(req, "code");
             if (query(req, "grant_type") != "authorization_code" || !startsWith(code, kWeChatCode))
               return answer(res, refusal(40029, "invalid code"));
             answer(res, tokenOf(code.substr(std::string(kWeChatCode).size())));
           }));
  http.Get("/wx/sns/oauth2/refresh_token", logged(c, [](const httplib::Request& req, httplib::Response& res) {
             const std::string refresh = query(req, "refresh_token");
             if (query(req, "grant_type") != "refresh_token" || !startsWith(refresh, kWeChatRefresh))
               return answer(res, refusal(40030, "invalid refresh_token"));
             answer(res, tokenOf(refresh.substr(std::string(kWeChatRefresh).size())));
           }));
  http.Get("/wx/sns/auth", logged(c, [](const httplib::Request& req, httplib::Response& res) {
             answer(res, knownToken(req) ? refusal(0, "ok") : refusal(40001, "invalid credential"));
           }));
  http.Get("/wx/sns/userinfo", logged(c, [](const httplib::Request& req, httplib::Response& res) {
             if (!knownToken(req)) return answer(res, refusal(40001, "invalid credential"));
             answer(res, {{"openid", kWeChatOpenId},
                          {"nickname", "开发环境微信用户"},
                          {"sex", 2},
                          {"province", "上海"},
                          {"city", "上海"},
                          {"country", "CN"},
                          {"headimgurl", ""},
                          {"privilege", json::array()},
                          {"unionid", kWeChatUnionId}});
           }));
}

const Part& devChannelsPart() {
  static const Part part{"dev_channels", "", [](Context&, const json&) {},
                         [](Context& ctx) {
                           ctx.add("api/dev_channel_order", Access::User, channelOrder);
                           ctx.add("api/dev_channel_settle", Access::User, channelSettle);
                           ctx.add("mapi/dev_service_chat", Access::User, serviceChat);
                           ctx.add("mapi/dev_places", Access::Anyone, devPlaces);
                         }};
  return part;
}

}  // namespace devservice
