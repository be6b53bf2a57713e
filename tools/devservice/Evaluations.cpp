// Evaluations: the evaluations of a shop, a goods or a group deal with their summaries, the newest
// evaluation of a goods, and writing an evaluation of one of the user's orders, which also
// publishes its text and photos as the user's post.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "devservice/Service.h"

namespace devservice {

namespace {

// Times are kept as ages before the service's first start, as the seed gives them.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS evaluations (id INTEGER PRIMARY KEY, store_id INTEGER, goods_id INTEGER, "
    "coupons_id INTEGER, order_id TEXT, user_id INTEGER, image_grade INTEGER, server_grade INTEGER, "
    "effect_grade INTEGER, punctual_grade INTEGER, content TEXT, pictures TEXT, created INTEGER)";

// The group-deal order state of a completed order (its vouchers used).
constexpr int64_t kDealCompleted = 3;

json parsed(const json& text) {
  if (!text.is_string()) return json::array();
  json v = json::parse(text.get<std::string>(), nullptr, false);
  return v.is_discarded() ? json::array() : v;
}

json pageOf(const json& list, const Call::Page& page) {
  json out = json::array();
  for (int64_t i = page.offset(); i < static_cast<int64_t>(list.size()) && i < page.offset() + page.size; ++i)
    out.push_back(list[static_cast<size_t>(i)]);
  return out;
}

// The grade class of an evaluation by its mean: 4 and up good, 3 and up neutral, below bad.
std::string gradeClass(double mean) {
  return mean >= 4 ? "positive" : mean >= 3 ? "neutral" : "bad";
}

double meanOf(const json& e) {
  return (e["image_grade"].get<double>() + e["server_grade"].get<double>() + e["effect_grade"].get<double>() +
          e["punctual_grade"].get<double>()) /
         4.0;
}

json evaluationJson(Context& ctx, const json& e) {
  json u = rows::userInfo(ctx, e["user_id"], std::nullopt);
  json slides = json::array();
  for (const auto& p : parsed(e["pictures"])) slides.push_back({{"file_id", p}, {"meta_id", p}});
  return {{"user_id", e["user_id"]},
          {"user_name", u.value("user_name", json())},
          {"user_nick", u.value("user_nick", json())},
          {"user_head_image", u.value("user_image", json())},
          {"store_id", e["store_id"]},
          {"image_grade", e["image_grade"]},
          {"server_grade", e["server_grade"]},
          {"effect_grade", e["effect_grade"]},
          {"punctual_grade", e["punctual_grade"]},
          {"average_grade", std::round(meanOf(e) * 10) / 10},
          {"evaluation_content", e["content"]},
          {"update_time", Context::timeText(ctx.epoch - e["created"].get<int64_t>())},
          {"bound_id", e["goods_id"].is_number() ? e["goods_id"] : e["coupons_id"]},
          {"bound_type", e["goods_id"].is_number() ? 1 : 2},
          {"order_id", e["order_id"]},
          {"ext_info", {{"post_slide", slides}}}};
}

// The evaluated column of each kind of evaluation path.
const char* evaluatedColumn(const std::string& kind) {
  return kind == "store" ? "store_id" : kind == "goods" ? "goods_id" : "coupons_id";
}

json evaluationsOf(Call& call, const std::string& kind) {
  const char* column = evaluatedColumn(kind);
  return call.ctx.store.rows(std::string("SELECT * FROM evaluations WHERE ") + column + " = ? ORDER BY created, id",
                             {call.integer(column)});
}

json evaluationList(Call& call, const std::string& kind) {
  auto page = call.page(10);
  const std::string require = call.textOr("require_type", "all"), grade = call.textOr("grade_type", "");
  json list = json::array();
  for (const auto& e : evaluationsOf(call, kind))
    if (require != "grade" || gradeClass(meanOf(e)) == grade) list.push_back(evaluationJson(call.ctx, e));
  return ok({{"list_data", pageOf(list, page)}, {"total", list.size()}});
}

json evaluationInfo(Call& call, const std::string& kind) {
  json all = evaluationsOf(call, kind);
  json counts = {{"all_count", all.size()}, {"positive_count", 0}, {"neutral_count", 0}, {"bad_count", 0}};
  double sums[5] = {0, 0, 0, 0, 0};
  for (const auto& e : all) {
    counts[gradeClass(meanOf(e)) + "_count"] = counts[gradeClass(meanOf(e)) + "_count"].get<int64_t>() + 1;
    sums[0] += e["image_grade"].get<double>();
    sums[1] += e["server_grade"].get<double>();
    sums[2] += e["effect_grade"].get<double>();
    sums[3] += e["punctual_grade"].get<double>();
    sums[4] += meanOf(e);
  }
  auto average = [&](int i) { return all.empty() ? 0.0 : std::round(sums[i] / all.size() * 10) / 10; };
  return ok({{"evaluation_count", counts},
             {"total_store_grade",
              {{"average_image_grade", average(0)},
               {"average_server_grade", average(1)},
               {"average_effect_grade", average(2)},
               {"average_punctual_grade", average(3)},
               {"average_grade", average(4)}}}});
}

json oneGoodsEvaluation(Call& call) {
  json all = evaluationsOf(call, "goods");
  json out = {{"count", all.size()}};
  if (!all.empty()) out["evaluation"] = evaluationJson(call.ctx, all.front());
  return ok(out);
}

// A grade of the evaluation form: a whole number from 1 to 5, sent as "4" or as "4.0".
int64_t gradeOf(Call& call, const char* key) {
  const std::string text = call.text(key);
  char* end = nullptr;
  const double g = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(g >= 1 && g <= 5) || g != std::floor(g))
    throw Fault{code::kBadRequest, std::string("field ") + key + " is not a grade", "参数错误"};
  return static_cast<int64_t>(g);
}

// The photos of the evaluation's post ("post_content" → "slide" → "file_id"): pictures this
// service holds, at most nine, each once, in the post's order; anything else in the post is not kept.
json evaluationPictures(Call& call) {
  json pictures = json::array();
  if (!call.has("post_content")) return pictures;
  const json post = jsonField("post_content", call.form.at("post_content"));
  if (!post.is_object() || !post.contains("slide") || !post["slide"].is_array()) return pictures;
  for (const auto& slide : post["slide"]) {
    if (!slide.is_object() || !slide.contains("file_id") || !slide["file_id"].is_string()) continue;
    const std::string id = slide["file_id"].get<std::string>();
    const bool known = call.ctx.store.integer("SELECT COUNT(*) FROM pictures WHERE id = ?", {id}) > 0;
    if (known && std::find(pictures.begin(), pictures.end(), json(id)) == pictures.end()) pictures.push_back(id);
    if (pictures.size() == 9) break;
  }
  return pictures;
}

// The evaluated thing of an order of the user: the goods or the group deal and its shop. The orders
// that can be evaluated are the shop orders, the user's completed group-deal orders and her paid
// bookings; another user's order, an unknown one or a group-deal order not yet completed is a fault.
struct Evaluated {
  std::string orderId;
  std::optional<int64_t> goodsId, couponsId;
  int64_t storeId = 0;
};

int64_t storeOf(Context& ctx, const char* table, int64_t id) {
  json row = ctx.store.row(std::string("SELECT store_id FROM ") + table + " WHERE id = ?", {id});
  if (!row.is_object() || !row["store_id"].is_number())
    throw Fault{code::kNotFound, "the evaluated thing is gone", "订单不存在"};
  return row["store_id"].get<int64_t>();
}

Evaluated evaluatedOrder(Call& call) {
  const std::string orderId = call.text("order_id");
  const int64_t user = call.user();
  const Fault notFound{code::kNotFound, "no such order of the user", "订单不存在"};
  Evaluated e{orderId, std::nullopt, std::nullopt, 0};
  if (json o = call.ctx.store.row("SELECT * FROM shop_orders WHERE order_id = ?", {orderId}); o.is_object()) {
    if (o["user_id"] != user) throw notFound;
    if (o["goods_id"].is_number()) e.goodsId = o["goods_id"].get<int64_t>();
    if (o["coupons_id"].is_number()) e.couponsId = o["coupons_id"].get<int64_t>();
  } else if (json d =
                 call.ctx.store.row("SELECT * FROM deal_orders WHERE order_id = ? AND user_id = ?", {orderId, user});
             d.is_object()) {
    if (d["mix_status"] != kDealCompleted)
      throw Fault{code::kBadRequest, "the order is not completed", "订单尚未完成，暂不能评价"};
    e.couponsId = d["coupons_id"].get<int64_t>();
  } else if (json b = call.ctx.store.row(
                 "SELECT * FROM pay_orders WHERE order_id = ? AND user_id = ? AND kind = 'subscribe' AND paid = 1",
                 {orderId, user});
             b.is_object()) {
    e.goodsId = b["goods_id"].get<int64_t>();
  } else {
    throw notFound;
  }
  if (!e.goodsId && !e.couponsId) throw notFound;
  e.storeId = e.goodsId ? storeOf(call.ctx, "goods", *e.goodsId) : storeOf(call.ctx, "deals", *e.couponsId);
  return e;
}

Store::Value optional(const std::optional<int64_t>& id) {
  return id ? Store::Value(*id) : Store::Value(nullptr);
}

// "mapi/create_new_evaluation": one evaluation of the user's order, grades 1 to 5, with the photos
// of its post. The text and the photos also become the user's post at the evaluated shop, whose id
// the answer gives under "post" ("post_id", with its first picture as "post_image").
json createEvaluation(Call& call) {
  const int64_t user = call.user();
  const Evaluated o = evaluatedOrder(call);
  std::vector<int64_t> grades;
  for (const char* key : {"image_grade", "server_grade", "effect_grade", "punctual_grade"})
    grades.push_back(gradeOf(call, key));
  const std::string content = call.textOr("evaluation_content", "");
  const json pictures = evaluationPictures(call);
  int64_t id = 0, postId = 0;
  // Checked inside the transaction that writes: an order is evaluated once, whoever asks at once.
  call.ctx.store.transaction([&] {
    if (call.ctx.store.integer("SELECT COUNT(*) FROM evaluations WHERE order_id = ?", {o.orderId}) > 0)
      throw Fault{code::kBadRequest, "the order is evaluated", "该订单已评价"};
    id = call.ctx.store.insert(
        "INSERT INTO evaluations (store_id, goods_id, coupons_id, order_id, user_id, image_grade, server_grade, "
        "effect_grade, punctual_grade, content, pictures, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {o.storeId, optional(o.goodsId), optional(o.couponsId), o.orderId, user, grades[0], grades[1], grades[2],
         grades[3], content, pictures.dump(), call.ctx.epoch - call.ctx.now()});
    postId = call.ctx.store.insert(
        "INSERT INTO posts (user_id, post_type, content, store_id, price, created) VALUES (?, ?, ?, ?, 0, ?)",
        {user, pictures.size() > 1 ? "plot" : "post", content, o.storeId, call.ctx.now()});
    for (size_t i = 0; i < pictures.size(); ++i)
      call.ctx.store.exec("INSERT INTO post_pictures (post_id, position, picture_id) VALUES (?, ?, ?)",
                          {postId, static_cast<int64_t>(i), pictures[i].get<std::string>()});
  });
  return ok({{"evaluation_id", id},
             {"post", {{"post_id", postId}, {"post_image", pictures.empty() ? json("") : pictures[0]}}}});
}

// "mapi/check_evaluation_status": whether the user's order is evaluated ("evaluated" 1 or 0).
json evaluationStatus(Call& call) {
  const Evaluated o = evaluatedOrder(call);
  return ok({{"order_id", o.orderId},
             {"evaluated",
              call.ctx.store.integer("SELECT COUNT(*) FROM evaluations WHERE order_id = ?", {o.orderId}) > 0 ? 1 : 0}});
}

// Orders of the sample account waiting for their evaluation, as bought group deals with their
// codes; an order the group-deal part holds already stays as it is.
void seedOrders(Context& ctx, const json& section) {
  for (const auto& o : section.value("deal_orders", json::array())) {
    const std::string id = o.at("order_id").get<std::string>();
    const int64_t created = ctx.now() - o.value("age", int64_t{0});
    const int64_t validEnd = created + o.value("valid_days", int64_t{90}) * 86400;
    ctx.store.exec(
        "INSERT OR IGNORE INTO deal_orders (order_id, user_id, coupons_id, store_id, order_title, order_image, "
        "order_fen, payed_fen, pay_fen, total_items_num, mix_status, create_time, valid_begin, valid_end) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, o.at("user").get<int64_t>(), o.at("coupons_id").get<int64_t>(), o.at("store_id").get<int64_t>(),
         o.at("order_title").get<std::string>(), o.value("order_image", std::string()),
         fenOfYuanNumber(o.at("order_price")), fenOfYuanNumber(o.value("payed_price", json(0))),
         fenOfYuanNumber(o.value("pay_price", json(0))), o.at("total_items_num").get<int64_t>(),
         o.at("mix_status").get<int64_t>(), Context::timeText(created), Context::timeText(created),
         Context::timeText(validEnd)});
    for (const auto& c : o.value("codes", json::array()))
      ctx.store.exec(
          "INSERT OR IGNORE INTO deal_order_codes (item_id, order_id, consume_secret, item_status, item_time_end) "
          "VALUES (?, ?, ?, ?, ?)",
          {c.at("item_id").get<int64_t>(), id, c.at("consume_secret").get<int64_t>(),
           c.at("item_status").get<int64_t>(), validEnd});
  }
}

// The sample evaluations (the shops' section of the sample data) and the orders to evaluate. A
// data file whose shops were seeded before the evaluations had a part of their own holds the
// evaluations already.
void seed(Context& ctx, const json& data) {
  seedOrders(ctx, data.value("evaluations", json::object()));
  if (ctx.store.integer("SELECT COUNT(*) FROM evaluations") > 0) return;
  const json shops = data.value("shops", json::object());
  for (const auto& e : shops.value("evaluations", json::array())) {
    const json g = e.at("grades");
    auto id = [&](const char* key) {
      return e.contains(key) ? Store::Value(e[key].get<int64_t>()) : Store::Value(nullptr);
    };
    ctx.store.exec(
        "INSERT INTO evaluations (store_id, goods_id, coupons_id, user_id, image_grade, server_grade, effect_grade, "
        "punctual_grade, content, pictures, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {e.at("store_id").get<int64_t>(), id("goods_id"), id("coupons_id"), e.at("user").get<int64_t>(),
         g.at(0).get<int64_t>(), g.at(1).get<int64_t>(), g.at(2).get<int64_t>(), g.at(3).get<int64_t>(),
         e.value("content", ""), e.value("pictures", json::array()).dump(), e.value("age", int64_t{0})});
  }
}

}  // namespace

const Part& evaluationsPart() {
  static const Part part{
      "evaluations", kSchema, seed, [](Context& ctx) {
        ctx.add("mapi/create_new_evaluation", Access::User, createEvaluation);
        ctx.add("mapi/check_evaluation_status", Access::User, evaluationStatus);
        ctx.add("mapi/get_one_goods_evaluation", Access::Anyone, oneGoodsEvaluation);
        for (const char* kind : {"store", "goods", "coupons"}) {
          const std::string k = kind;
          ctx.add("mapi/get_evaluations_of_a_" + k, Access::Anyone, [k](Call& c) { return evaluationList(c, k); });
          ctx.add("mapi/get_evaluation_info_of_a_" + k, Access::Anyone, [k](Call& c) { return evaluationInfo(c, k); });
        }
      }};
  return part;
}

}  // namespace devservice
