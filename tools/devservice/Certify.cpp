// Technician certification: applications to work as a nail technician of a shop, and their status.
#include "devservice/Service.h"

namespace devservice {

namespace {

// The codes the service gives technician applications.
namespace certify {
inline constexpr int64_t kOtherPending = 6001;
inline constexpr int64_t kNoSuchShop = 6003;
inline constexpr int64_t kAlreadyHere = 6004;
inline constexpr int64_t kAlreadyElsewhere = 6005;
inline constexpr int64_t kShopNotVerified = 6006;
inline constexpr int64_t kOwner = 6007;
}  // namespace certify

// A new application is stored with this status, a seeded one without a status gets it, and both
// pending checks below compare against it, so changing it would leave rows already stored
// uncounted.
constexpr int64_t kPending = 0;

int64_t count(Context& ctx, const char* sql, std::vector<Store::Value> values) {
  return ctx.store.integer(sql, values);
}

// "mapi/audit_manicurist": an application for the signed-in user, checked as the service checks it.
json auditManicurist(Call& call) {
  const int64_t user = call.user();
  const int64_t store = call.integer("store_id");
  const std::string image = call.text("id_image");
  const std::string name = call.text("real_name");
  const std::string mobile = call.text("mobilephone");
  const std::string idCard = call.text("id_card");
  Context& ctx = call.ctx;
  // The order of the checks decides which code is answered when several apply: a technician of
  // shop 5 who applies to shop 5 again fits both technician checks and gets 6004, as the check for
  // the same shop runs first.
  if (count(ctx, "SELECT COUNT(*) FROM stores WHERE id = ?", {store}) == 0)
    throw Fault{certify::kNoSuchShop, "no such shop", "您正在认证的店铺不存在!~"};
  // A shop with no store_details row also counts 0 here and is refused as not verified.
  if (count(ctx, "SELECT COUNT(*) FROM store_details WHERE store_id = ? AND verify = 1", {store}) == 0)
    throw Fault{certify::kShopNotVerified, "the shop is not verified", "该店铺还没被认证呢!~"};
  if (count(ctx, "SELECT COUNT(*) FROM store_details WHERE owner_id = ?", {user}) > 0)
    throw Fault{certify::kOwner, "the user owns a shop", "您已是店主，不能认证成为美甲师。"};
  // Only pending applications count, so one refused earlier (status 2) does not stop her from
  // applying to the same shop again.
  if (count(ctx, "SELECT COUNT(*) FROM technicians WHERE store_id = ? AND user_id = ?", {store, user}) > 0 ||
      count(ctx, "SELECT COUNT(*) FROM technician_applications WHERE store_id = ? AND user_id = ? AND status = ?",
            {store, user, kPending}) > 0)
    throw Fault{certify::kAlreadyHere, "already applied to this shop", "您已经在该店铺认证过了,不要重复认证哦!~"};
  // The check above has ruled out this shop, so a row found here belongs to another one.
  if (count(ctx, "SELECT COUNT(*) FROM technicians WHERE user_id = ?", {user}) > 0)
    throw Fault{certify::kAlreadyElsewhere, "a technician of another shop",
                "亲您已经是店铺的美甲师喽！一个帐号只限于绑定一家店铺如要开店需要解绑哦！"};
  if (count(ctx, "SELECT COUNT(*) FROM technician_applications WHERE user_id = ? AND status = ?", {user, kPending}) > 0)
    throw Fault{certify::kOtherPending, "another application is pending", "亲您申请的其它认证尚未处理！"};
  ctx.store.exec(
      "INSERT INTO technician_applications (user_id, store_id, id_image, real_name, mobilephone, id_card, status, "
      "created) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {user, store, image, name, mobile, idCard, kPending, ctx.now()});
  return ok();
}

// The signed-in user's latest application: its shop and status (0 pending, 1 accepted, 2 refused),
// or an empty content when she has none.
json latestApplication(Call& call) {
  // The LEFT JOIN keeps an application whose shop has no stores row, with a null store_name. Of
  // two applications created in the same second, the one with the higher id wins.
  const json row = call.ctx.store.row(
      "SELECT a.store_id, a.status, a.created, s.store_name FROM technician_applications a LEFT JOIN stores s ON "
      "s.id = a.store_id WHERE a.user_id = ? ORDER BY a.created DESC, a.id DESC LIMIT 1",
      {call.user()});
  // Must come before the fields are read: with no application the row is not an object, and
  // reading a key from it would throw.
  if (!row.is_object()) return ok();
  return ok({{"store_id", row["store_id"]},
             {"store_name", row["store_name"]},
             {"audit_status", row["status"]},
             {"create_time", Context::timeText(row["created"].get<int64_t>())}});
}

void seed(Context& ctx, const json& data) {
  // Without the key the loop runs over an empty array. An entry must have "user" and "store",
  // since at() throws without them; the other fields have defaults. "age" counts back from the
  // epoch: epoch 1000000 and age 3600 give created 996400.
  for (const auto& a : data.value("technician_applications", json::array()))
    ctx.store.exec(
        "INSERT INTO technician_applications (user_id, store_id, id_image, real_name, mobilephone, id_card, status, "
        "created) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {a.at("user").get<int64_t>(), a.at("store").get<int64_t>(), a.value("id_image", ""), a.value("real_name", ""),
         a.value("mobilephone", ""), a.value("id_card", ""), a.value("status", kPending),
         ctx.epoch - a.value("age", int64_t{0})});
}

}  // namespace

const Part& certifyPart() {
  // Built once, on the first call, so the returned reference stays valid. With IF NOT EXISTS, a
  // column added here does not reach a table that already exists.
  static const Part part{
      "certify",
      "CREATE TABLE IF NOT EXISTS technician_applications (id INTEGER PRIMARY KEY, user_id INTEGER, store_id INTEGER, "
      "id_image TEXT, real_name TEXT, mobilephone TEXT, id_card TEXT, status INTEGER, created INTEGER)",
      seed, [](Context& ctx) {
        ctx.add("mapi/audit_manicurist", Access::User, auditManicurist);
        // Both status paths share one handler, so a change to its answer reaches both.
        ctx.add("mapi/check_manicurist_audit_status", Access::User, latestApplication);
        ctx.add("mapi/check_user_audit_store", Access::User, latestApplication);
      }};
  return part;
}

}  // namespace devservice
