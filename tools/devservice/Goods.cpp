// The goods page's own sample data and paths: a showcase shop with many business districts and
// highlights, more goods for it (its goods tab pages three times), and the promotion banner of the
// goods list ("adj/activity_banner"). The goods, their evaluations and the shop's other goods are
// the shops part's paths.
#include <cmath>

#include "devservice/Service.h"

namespace devservice {

namespace {

// "adj/activity_banner": the one promotion banner, its picture and the page it opens.
json activityBanner(Call& call) {
  json b = call.ctx.store.row("SELECT * FROM goods_banners ORDER BY id LIMIT 1");
  if (b.is_null()) return ok(json::object());
  return ok({{"image_id", b["picture"]}, {"url", call.ctx.expand(b["url"])}});
}

int64_t fen(const json& yuan) {
  return std::llround(yuan.get<double>() * 100);
}

void seed(Context& ctx, const json& data) {
  const json goods = data.value("goods", json::object());
  for (const auto& s : goods.value("showcase", json::array()))
    ctx.store.exec("UPDATE store_details SET districts = ?, services = ? WHERE store_id = ?",
                   {s.value("districts", json::array()).dump(), s.value("services", json::array()).dump(),
                    s.at("store_id").get<int64_t>()});
  for (const auto& g : goods.value("more_goods", json::array()))
    ctx.store.exec(
        "INSERT OR REPLACE INTO goods (id, store_id, title, is_subscribe, discount_fen, original_fen, charge_fen, "
        "cost_min, keep_time, sales_num, status, tags, pictures, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)",
        {g.at("id").get<int64_t>(), g.at("store_id").get<int64_t>(), g.value("title", ""),
         g.value("is_subscribe", int64_t{0}), fen(g.at("discount_price")), fen(g.at("original_price")),
         fen(g.value("service_charge", json(0))), g.value("cost_min", int64_t{60}), g.value("keep_time", int64_t{14}),
         g.value("sales_num", int64_t{0}), g.value("status", int64_t{1}), g.value("tags", json::array()).dump(),
         g.value("pictures", json::array()).dump(), g.value("age", int64_t{0})});
  for (const auto& b : goods.value("banners", json::array()))
    ctx.store.exec("INSERT OR REPLACE INTO goods_banners (id, picture, url) VALUES (?, ?, ?)",
                   {b.at("id").get<int64_t>(), b.value("picture", ""), b.value("url", "")});
}

}  // namespace

const Part& goodsPart() {
  static const Part part{"goods",
                         "CREATE TABLE IF NOT EXISTS goods_banners (id INTEGER PRIMARY KEY, picture TEXT, url TEXT)",
                         seed, [](Context& ctx) { ctx.add("adj/activity_banner", Access::Anyone, activityBanner); }};
  return part;
}

}  // namespace devservice
