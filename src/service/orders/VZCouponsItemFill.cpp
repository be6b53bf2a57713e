/*
 * Builds VZCouponsItem records from the service's JSON and prepares them for lists. Whole records
 * are filled by name through the schema; single keys go through copyKeys, which also renames where
 * JSON and property differ, as from "description" to des. The deal fillers lift the nested
 * "extinfo" texts onto the deal and measure the row height last, because it depends on the name.
 * List elements that are not objects are skipped, so a result can be shorter than its JSON list.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/text/Text.h"
#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "service/records/VZShopProfileItem.h"

using nlohmann::json;
using vzanswer::member;
using vzanswer::textForm;

namespace {

// One key of a key-by-key fill: the JSON key and the property it fills.
struct Copy {
  const char* from;
  const char* to;
};

// Copies the listed keys that the object holds into the record's properties (by the property's
// own reading rules); a JSON null, like a missing key, leaves the property as it is.
void copyKeys(lq::Model& record, const json& object, std::initializer_list<Copy> keys) {
  if (!object.is_object()) return;
  const lq::ModelSchema* schema = record.schema();
  for (const Copy& key : keys) {
    const auto it = object.find(key.from);
    if (it == object.end() || it->is_null()) continue;
    // A property name the schema does not know is passed over silently, so a misspelt target shows
    // up only as an unfilled property.
    if (const auto* binding = schema->find(key.to)) binding->fill(record, *it);
  }
}

// For keys that equal their property's name: each becomes a Copy onto itself.
void copyKeys(lq::Model& record, const json& object, std::initializer_list<const char*> keys) {
  if (!object.is_object()) return;
  for (const char* key : keys) copyKeys(record, object, {Copy{key, key}});
}

// The deal keys the list grouped by shop copies, before its "extinfo" keys.
void copyGroupedDeal(VZCouponsItem& deal, const json& entry) {
  copyKeys(deal, entry,
           {"available_period", "bound_id", "coupons_type", "coupons_status", "coupons_name", "buy_instance_amount",
            "coupons_evaluate_num", "festival_available", "coupons_stock", "buy_num_limit", "support_red_packet",
            "market_price", "real_price", "valid_period_begin", "valid_period_end"});
  // Only coupons_id receives the JSON "id"; the deal's own id stays empty, so adoptDetail on such
  // a deal would clear coupons_id.
  copyKeys(deal, entry, {Copy{"id", "coupons_id"}});
  copyKeys(deal, member(entry, "extinfo"),
           {Copy{"coupons_cover", "coupons_cover"}, Copy{"description", "des"}, Copy{"use_rule", "use_rule"},
            Copy{"operator_id", "operator_id"}});
}

}  // namespace

// Takes the larger of the content height and 93, then adds 9. Without a name the content is 38 (58
// when compact), which gives 102. The row grows only once the name is higher than 55 (35 when
// compact): a normal name of 60 gives 98 + 9 = 107.
double VZCouponsItem::getRowHeight(bool compact) const {
  const int64_t lines = compact ? 3 : 4;
  const double fontSize = compact ? 12 : 14;
  const double extra = compact ? 20 : 0;
  double nameHeight = 0;
  if (coupons_name && !coupons_name->empty()) {
    // The measuring call gets a width but no line limit, so this cut of 18 characters a line is
    // what bounds the height.
    const std::string name = kit::text::prefix(*coupons_name, 18 * lines);
    nameHeight = VZStringUtil::getLabelHeight(name, vzfont::appFont(fontSize), 195);
  }
  return std::max(12 + extra + nameHeight + 16 + 10, 93.0) + 9;
}

// Copies without checking for empty values: an empty text in the extra information clears the
// deal's, and an empty id clears coupons_id. Without extra information the three texts stay as
// they are.
void VZCouponsItem::adoptDetail() {
  if (extinfo) {
    coupons_cover = extinfo->coupons_cover;
    remark = extinfo->remark;
    use_rule = extinfo->use_rule;
  }
  coupons_id = id;
}

std::shared_ptr<VZCouponsItem> VZCouponsItem::listDeal(const json& entry) {
  auto deal = kit::make<VZCouponsItem>();
  // The fill by name comes first, so that the copies below win: a nested "extinfo" text replaces
  // one read from the top level, while a missing or null one leaves it.
  lq::fillByName(*deal, entry);
  copyKeys(*deal, entry, {Copy{"id", "coupons_id"}});
  if (const auto& store = member(entry, "store"); store.is_object())
    deal->store_info = lq::modelByName<VZShopProfileItem>(store);
  copyKeys(*deal, member(entry, "extinfo"),
           {Copy{"coupons_cover", "coupons_cover"}, Copy{"description", "des"}, Copy{"use_rule", "use_rule"},
            Copy{"remark", "remark"}});
  deal->rowHeight = deal->getRowHeight(false);
  return deal;
}

std::shared_ptr<VZCouponsItem> VZCouponsItem::listSection(const json& shopEntry) {
  auto section = kit::make<VZCouponsItem>();
  // The shop's keys lie beside "coupons_list" in the same entry, so the whole entry is read as the
  // shop.
  section->store_info = lq::modelByName<VZShopProfileItem>(shopEntry);
  if (const auto& deals = member(shopEntry, "coupons_list"); deals.is_array()) {
    for (const auto& entry : deals) {
      if (!entry.is_object()) continue;
      auto deal = kit::make<VZCouponsItem>();
      copyGroupedDeal(*deal, entry);
      deal->rowHeight = deal->getRowHeight(true);
      section->coupons_list.push_back(deal);
    }
  }
  // The section has no coupons_name of its own, so this comes to the minimum of 102.
  section->rowHeight = section->getRowHeight(true);
  return section;
}

std::vector<std::shared_ptr<VZCouponsItem>> VZCouponsItem::storeDeals(const json& content) {
  // Made even when "store_info" is missing, so each deal gets a shop record. The deals point to
  // this one object, and a change made through one deal shows in the others.
  auto shop = kit::make<VZShopProfileItem>();
  if (const auto& info = member(content, "store_info"); info.is_object()) {
    copyKeys(
        *shop, info,
        {"create_time", "create_user_id", "place_id", "store_address", "store_area", "store_audit", "store_city",
         "store_id", "store_image_file_id", "store_latitude", "store_longitude", "store_name", "store_owner_id",
         "store_phone_first", "store_phone_second", "store_status", "update_time", "update_user_id", "store_type"});
    copyKeys(*shop, info, {Copy{"store_image_meta_id", "store_image_id"}});
  }
  std::vector<std::shared_ptr<VZCouponsItem>> deals;
  const auto& list = member(content, "coupons_list");
  if (!list.is_array()) return deals;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    auto deal = kit::make<VZCouponsItem>();
    copyKeys(*deal, entry,
             {"available_period", "bound_id", "buy_instance_amount", "coupons_evaluate_num", "coupons_name",
              "coupons_status", "coupons_type", "create_time", "coupons_stock", "buy_num_limit"});
    copyKeys(*deal, member(entry, "extinfo"),
             {Copy{"coupons_cover", "coupons_cover"}, Copy{"description", "des"}, Copy{"use_rule", "use_rule"},
              Copy{"remark", "remark"}, Copy{"operator_id", "operator_id"}, Copy{"reject_reason", "reject_reason"}});
    copyKeys(*deal, entry,
             {"support_red_packet", "festival_available", "market_price", "real_price", "update_time",
              "used_instance_amount", "valid_period_begin", "valid_period_end"});
    // Assigned whether or not the key is present, unlike the copied keys around it.
    deal->refund_instance_amount = textForm(entry, "refund_instance_amount");
    copyKeys(*deal, entry, {Copy{"id", "coupons_id"}});
    deal->store_info = shop;
    deal->rowHeight = deal->getRowHeight(false);
    deals.push_back(deal);
  }
  return deals;
}

std::shared_ptr<VZCouponsItem> VZCouponsItem::orderRecord(const json& entry) {
  auto order = kit::make<VZCouponsItem>();
  lq::fillByName(*order, entry);
  // These copies overwrite whatever the fill by name put into the deal's fields, even with an
  // empty value. An order with total_items_num 3 reads as used_instance_amount 3. The price is
  // taken from the filled property, so it is not converted a second time.
  order->used_instance_amount = order->total_items_num;
  order->coupons_name = order->order_title;
  order->buy_instance_amount = order->total_sold_num;
  order->real_price = order->order_price;
  order->coupons_cover = order->order_image;
  order->coupons_type = order->items_support_type;
  return order;
}

std::shared_ptr<VZCouponsItem> VZCouponsItem::codesSection(const json& entry) {
  auto section = kit::make<VZCouponsItem>();
  auto shop = kit::make<VZShopProfileItem>();
  shop->store_name = textForm(entry, "store_name");
  copyKeys(*shop, entry, {"store_type"});
  section->store_info = shop;
  section->coupons_name = textForm(entry, "coupons_name");
  if (const auto& codes = member(entry, "coupons_list"); codes.is_array()) {
    for (const auto& c : codes) {
      if (!c.is_object()) continue;
      auto code = kit::make<consumeItem>();
      // Read through the schema, so a missing or null code leaves the property untouched, while
      // the status below is set for each code.
      copyKeys(*code, c, {"consume_secret"});
      code->instance_status = textForm(c, "instance_status");
      // Here the list holds consumeItem objects, not deals; a reader must know which filler made
      // the section before casting.
      section->coupons_list.push_back(code);
    }
  }
  return section;
}

// Anything but an array gives an empty list; sections keep the order of the shops.
std::vector<std::shared_ptr<VZCouponsItem>> VZCouponsItem::listSections(const json& shops) {
  std::vector<std::shared_ptr<VZCouponsItem>> sections;
  if (!shops.is_array()) return sections;
  for (const auto& shop : shops)
    if (shop.is_object()) sections.push_back(listSection(shop));
  return sections;
}

std::vector<std::shared_ptr<VZCouponsItem>> VZCouponsItem::listDeals(const json& deals) {
  std::vector<std::shared_ptr<VZCouponsItem>> list;
  if (!deals.is_array()) return list;
  for (const auto& deal : deals)
    if (deal.is_object()) list.push_back(listDeal(deal));
  return list;
}
