// The application shell and base screens: push binding, the home-page style, the start
// advertisement, the advertisement switch and activation report, new messages and the IM token.
#include "devservice/Service.h"
#include "lq/Convert.h"

namespace devservice {

namespace {

// A binding names its user; only that user's own session may bind or unbind it.
json bindPush(Call& call) {
  // A missing token is stored as an empty string, not refused.
  std::string token = call.textOr("device_token", "");
  // Without "user_id" the caller's own id stands in, so the check below can only fail when the
  // form names somebody else.
  int64_t userId = call.has("user_id") ? call.integer("user_id") : call.user();
  if (userId != call.user()) throw Fault{code::kBadRequest, "user_id is not the signed-in user", "参数错误"};
  // user_id is the table's primary key, so a user has one binding: binding a second device
  // replaces the first.
  call.ctx.store.exec(
      "INSERT OR REPLACE INTO push_bindings (user_id, device_token, device_type, updated) VALUES (?, ?, ?, ?)",
      {userId, token, call.textOr("device_type", ""), call.ctx.now()});
  return ok();
}

json unbindPush(Call& call) {
  int64_t userId = call.integer("user_id");
  if (userId != call.user()) throw Fault{code::kBadRequest, "user_id is not the signed-in user", "参数错误"};
  // Deleting where there is no binding changes nothing and still answers ok, so a repeated unbind
  // does no harm.
  call.ctx.store.exec("DELETE FROM push_bindings WHERE user_id = ?", {userId});
  return ok();
}

// Empty lists: the application keeps its own tab and entry images.
json homeStyle(Call& call) {
  // The width is read and dropped; the answer is the same for every screen.
  call.integerOr("screen_width", 375);
  return ok({{"index_action_bg", json::array()},
             {"tab_bg", json::array()},
             {"index_action_array", json::array()},
             {"tab_hit_array", json::array()},
             {"tab_nor_array", json::array()}});
}

// The advertisement is kept as JSON text under one meta key. No row, or text that does not parse,
// gives an empty object.
json startAd(Call& call) {
  json row = call.ctx.store.row("SELECT value FROM meta WHERE key = 'start_ad'");
  if (!row.is_object()) return ok(json::object());
  // The false argument turns off exceptions, so bad text comes back as a discarded value, tested
  // next.
  json ad = json::parse(row["value"].get<std::string>(), nullptr, false);
  if (ad.is_discarded()) return ok(json::object());
  // Width and height come from the image record and overwrite what the stored text says.
  json image = rows::image(call.ctx, ad.value("file_id", ""));
  ad["width"] = image["width"];
  ad["height"] = image["height"];
  ad["url"] = call.ctx.expand(ad.value("url", ""));
  return ok(ad);
}

// Data without "start_ad" leaves an earlier advertisement in place.
void seed(Context& ctx, const json& data) {
  if (data.contains("start_ad"))
    ctx.store.exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('start_ad', ?)", {data["start_ad"].dump()});
}

}  // namespace

const Part& shellPart() {
  static const Part part{
      "shell",
      "CREATE TABLE IF NOT EXISTS push_bindings (user_id INTEGER PRIMARY KEY, device_token TEXT, device_type TEXT, "
      "updated INTEGER);"
      "CREATE TABLE IF NOT EXISTS activations (id INTEGER PRIMARY KEY, openudid TEXT, idfa TEXT, device TEXT, "
      "created INTEGER)",
      seed, [](Context& ctx) {
        ctx.add("mapi/push_binding", Access::User, bindPush);
        ctx.add("mapi/unbinding_push", Access::User, unbindPush);
        ctx.add("mapi/get_one_homepage_style", Access::Anyone, homeStyle);
        ctx.add("mapi/get_start_ad_img", Access::Anyone, startAd);
        ctx.add("adj/ad_switch", Access::Anyone, [](Call&) { return ok({{"is_show", 1}}); });
        // Either identifier is enough; the one not sent is stored as an empty string. Each report
        // adds a row, also for a device already known.
        ctx.add("adj/adactive", Access::Anyone, [](Call& c) {
          if (!c.has("openudid") && !c.has("idfa"))
            throw Fault{code::kBadRequest, "missing openudid and idfa", "参数错误"};
          c.ctx.store.exec("INSERT INTO activations (openudid, idfa, device, created) VALUES (?, ?, ?, ?)",
                           {c.textOr("openudid", ""), c.textOr("idfa", ""), c.textOr("lq_dt", ""), c.ctx.now()});
          return ok();
        });
      }};
  return part;
}

}  // namespace devservice
