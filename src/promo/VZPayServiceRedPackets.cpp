// The red-packet requests of the pay service and their readings, defined beside the records they
// read so that the pay area includes nothing of this one.
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/core/RunLoop.h"
#include "lq/Convert.h"
#include "pay/VZPayService.h"
#include "promo/redpackets/VZShareRedListItem.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"
#include "service/VZAnswer.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"

using nlohmann::json;
using vzanswer::member;

namespace {

using R = VZRedPacketItem;

// A request that declines to send still completes: its failure block runs once, on the main loop,
// with an error and no answer.
void decline(const char* path, VZBaseNetService::Failure failure) {
  // Without a failure block there is nobody to tell, so nothing is posted.
  if (!failure) return;
  // Posting keeps the block from running inside the requesting call, so callers meet a refusal the
  // same way as a later network failure. The block and the error are captured by value because
  // this function has returned by then.
  kit::RunLoop::main().post([failure = std::move(failure), error = kit::Error{path, -1, "no parameters to send"}] {
    failure(error, json());
  });
}

// ---- Value rules of the hand-written readings ----

// As "%@" prints the member: "(null)" when missing, "<null>" for a JSON null.
R::Text asText(const json& object, const char* key) {
  return vzanswer::textForm(object, key);
}

// The member itself: a number as its decimal text; nothing when missing, null or not a scalar.
R::Text asSent(const json& object, const char* key) {
  return lq::convert::textOf(member(object, key));
}

// Stays empty when the member cannot be read as an integer, so an absent number can be told from a
// 0.
R::Number asSentNumber(const json& object, const char* key) {
  return lq::convert::integerOf(member(object, key));
}

// Goes through the printed form first, so the number 3 and the text "3" give the same result. The
// result is a plain integer with no empty state: use asSentNumber where a missing member must stay
// visible.
int64_t asInteger(const json& object, const char* key) {
  return lq::convert::integerValue(vzanswer::textForm(object, key));
}

// Returns a reference and copies nothing, so the packet must outlive its use.
const json& extra(const json& packet) {
  return member(packet, "extra");
}

// A shop made of the listed keys of an object, each as sent; JSON nulls leave their field empty.
std::shared_ptr<VZShopProfileItem> shopOf(const json& object, std::initializer_list<const char*> keys) {
  // The copy holds only the listed keys, so other members of the answer cannot reach the shop when
  // it is filled by name.
  json fields = json::object();
  for (const char* key : keys) {
    if (auto it = object.find(key); it != object.end() && !it->is_null()) fields[key] = *it;
  }
  auto shop = kit::make<VZShopProfileItem>();
  lq::fillByName(*shop, fields);
  return shop;
}

// What the detail and the shop list read alike of a packet and its "extra" counts; the two differ
// in its dates, status and least order value.
std::shared_ptr<VZRedPacketItem> readPacket(const json& p) {
  auto red = kit::make<VZRedPacketItem>();
  red->red_value_type = asText(p, "red_value_type");
  red->red_type = asInteger(p, "red_type");
  red->red_store_id = asText(p, "red_store_id");
  // Read as sent, unlike its neighbours: a missing value stays empty instead of becoming the text
  // "(null)".
  red->red_value = asSent(p, "red_value");
  red->red_name = asText(p, "red_name");
  red->red_total_num = asText(p, "red_total_num");
  red->red_id = asText(p, "red_id");
  // The counts sit in the nested object. Those read with asText still get a text when the member
  // is missing, so an empty check on them does not detect absence.
  const json& counts = extra(p);
  red->red_max_get_num = asInteger(counts, "red_max_get_num");
  red->red_channel = asText(counts, "red_channel");
  red->red_obtained_num = asText(counts, "red_obtained_num");
  red->red_cumu_value = asText(counts, "red_cumu_value");
  red->red_used_num = asText(counts, "red_used_num");
  red->red_remain_num = asText(counts, "red_remain_num");
  return red;
}

// Shared by the list readings. The reader is called for objects only, so it need not check its
// argument; other elements are dropped, the order is kept, and anything but an array gives an
// empty list.
template <class Read>
VZPayService::RedPacketList readList(const json& array, Read read) {
  VZPayService::RedPacketList out;
  if (!array.is_array()) return out;
  for (const json& element : array) {
    if (element.is_object()) out.push_back(read(element));
  }
  return out;
}

}  // namespace

// ---- Readings ----

std::shared_ptr<VZRedPacketItem> VZPayService::convertRedPacketDetailWithObject(const json& p) const {
  // A purchase reward is read through here too, so callers of both requests must expect a null
  // packet.
  if (!p.is_object()) return nullptr;
  auto red = readPacket(p);
  red->red_start = asSent(p, "red_start");
  red->create_time = asSent(p, "create_time");
  red->red_end = asSent(p, "red_end");
  // Left empty when not sent, while the shop list below stores a plain integer for the same key.
  red->red_status = asSentNumber(p, "red_status");
  // The least order value comes from "extra", not from the packet itself.
  red->red_min_order_val = asSent(extra(p), "red_min_order_val");
  return red;
}

VZPayService::RedPacketList VZPayService::convertStoreRedListWithArray(const json& array) const {
  return readList(array, [](const json& p) {
    auto red = readPacket(p);
    // Dates take the printed form here, so a missing one reads "(null)", where the detail leaves
    // it empty. Moving these lines into readPacket would change one of the two results.
    red->red_start = asText(p, "red_start");
    red->create_time = asText(p, "create_time");
    red->red_end = asText(p, "red_end");
    red->red_status = asInteger(p, "red_status");
    // This and has_obtained stay empty when the answer does not carry them.
    red->show_red = asSentNumber(p, "show_red");
    red->red_min_order_val = asText(extra(p), "red_min_order_val");
    red->has_obtained = asSentNumber(p, "has_obtained");
    return red;
  });
}

VZPayService::RedPacketList VZPayService::convertUserRedListWithArray(const json& array) const {
  return readList(array, [](const json& p) {
    // The user's packets are laid out differently, so readPacket is not used: the name is read as
    // sent, and the least order value and the cumulative value lie in the packet itself rather
    // than in "extra".
    auto red = kit::make<VZRedPacketItem>();
    red->red_code = asSent(p, "red_code");
    red->red_type = asInteger(p, "red_type");
    red->red_statement = asText(p, "red_statement");
    red->red_store_id = asText(p, "red_store_id");
    red->red_value = asSent(p, "red_value");
    red->red_name = asSent(p, "red_name");
    red->red_start = asSent(p, "red_start");
    red->red_end = asSent(p, "red_end");
    red->red_id = asText(p, "red_id");
    red->red_root_id = asText(p, "red_root_id");
    red->red_status = asInteger(p, "red_status");
    red->display = asText(p, "display");
    // An empty object leaves store_info unset, so its presence means that the answer named at
    // least one member.
    if (const json& shop = member(p, "store_info"); shop.is_object() && !shop.empty()) {
      red->store_info =
          shopOf(shop, {"store_audit", "store_owner_id", "store_city", "place_id", "store_latitude", "store_name",
                        "store_image_file_id", "store_area", "post_image_id2", "store_longitude", "store_address",
                        "store_id", "post_image_id1", "is_red", "store_type", "store_logo"});
    }
    red->red_min_order_val = asText(p, "red_min_order_val");
    red->red_cumu_value = asText(p, "red_cumu_value");
    return red;
  });
}

VZPayService::ShopList VZPayService::convertRedPacketStoreScopesWithArray(const json& array) const {
  ShopList out;
  if (!array.is_array()) return out;
  for (const json& element : array) {
    // shopOf looks keys up in an object, so other elements are skipped before it is called.
    if (!element.is_object()) continue;
    // This list is not the one used for a user's packet: it adds members such as the distance, the
    // phones and the status, and has no "post_image_id1" or "post_image_id2". A key missing here
    // is silently left out of the shop.
    out.push_back(shopOf(element, {"store_longitude",
                                   "store_verify",
                                   "store_status",
                                   "store_id",
                                   "store_phone_first",
                                   "store_phone_second",
                                   "store_city",
                                   "store_image_file_id",
                                   "distance",
                                   "store_audit",
                                   "place_id",
                                   "store_area",
                                   "store_license_image_meta_id",
                                   "store_name",
                                   "store_owner_id",
                                   "store_image_meta_id",
                                   "store_address",
                                   "store_latitude",
                                   "is_red",
                                   "store_type",
                                   "store_logo"}));
  }
  return out;
}

// ---- Requests ----

void VZPayService::getRedPacketsDetail(const json& parameters, RedPacketSuccess success, Failure failure) {
  // The request goes out even for an empty dictionary; only the two operations that call decline
  // check for that.
  begin("mapi/get_one_red_packet", parameters, {"red_id"});
  send(convertingContent(&VZPayService::convertRedPacketDetailWithObject, std::move(success)), std::move(failure));
}

void VZPayService::getStoreRedPacketsList(const json& parameters, bool loadMore, RedPacketsSuccess success,
                                          Failure failure) {
  // Worked out once and used twice, in the form and in sendPage, so the page requested and the
  // page recorded cannot differ.
  const int64_t page = pageOf(&VZPayService::storeRedPacketIndex_, loadMore);
  auto& form = begin("mapi/get_red_packets_list", parameters, {"store_id", "red_status", "red_type"});
  form["page"] = page;
  sendPage(&VZPayService::storeRedPacketIndex_, page,
           convertingContent(&VZPayService::convertStoreRedListWithArray, std::move(success)), std::move(failure));
}

void VZPayService::getUserRedPacketsList(const json& parameters, bool loadMore, RedPacketsSuccess success,
                                         Failure failure) {
  // A counter separate from the shop's list, so the two can be paged independently.
  const int64_t page = pageOf(&VZPayService::userRedPacketIndex_, loadMore);
  auto& form =
      begin("mapi/get_user_red_packets", parameters, {"store_id", "red_status", "red_type", "coupons_id", "goods_id"});
  form["page"] = page;
  sendPage(
      &VZPayService::userRedPacketIndex_, page,
      [self = this->self<VZPayService>(), success = std::move(success)](const std::string& path, const json& response) {
        // The packets are one level down, in "red_list", so the content cannot go to the converter
        // as it is. The strong capture keeps the service alive for the conversion.
        if (success) success(path, self->convertUserRedListWithArray(member(member(response, "content"), "red_list")));
      },
      std::move(failure));
}

void VZPayService::getUserAvaliableRedPacketCount(const json& parameters, CountSuccess success, Failure failure) {
  auto& form =
      begin("mapi/get_user_red_packets", parameters, {"store_id", "red_status", "red_type", "coupons_id", "goods_id"});
  // Counting always asks for the first page and uses send instead of sendPage, so it does not
  // disturb the position of a user list being paged through the same path.
  form["page"] = "0";
  send(
      [success = std::move(success)](const std::string& path, const json& response) {
        // The total is handed over as text: 12 arrives as "12", and a missing total as "(null)",
        // so callers must not assume digits.
        if (success) success(path, vzanswer::textForm(member(response, "content"), "total"));
      },
      std::move(failure));
}

void VZPayService::getARedPacket(const json& parameters, Success success, Failure failure) {
  // Checked before begin, so a declined call does not start a form. The failure block still runs,
  // unlike in the post service, where a refused operation calls neither block.
  if (isEmptyDictionary(parameters)) return decline("mapi/generate_one_red_packet", std::move(failure));
  begin("mapi/generate_one_red_packet", parameters, {"root_id"});
  send(std::move(success), std::move(failure));
}

void VZPayService::getRedPacketStoreScopes(const json& parameters, ShopsSuccess success, Failure failure) {
  // The path given here only labels the error and must be kept equal to the one below by hand.
  if (isEmptyDictionary(parameters)) return decline("mapi/get_one_user_red_packet", std::move(failure));
  begin("mapi/get_one_user_red_packet", parameters, {"latitude", "longitude", "red_id"});
  send(
      [self = this->self<VZPayService>(), success = std::move(success)](const std::string& path, const json& response) {
        // The shops are read from "store_scopes" inside the content; when it is not an array, the
        // success block gets an empty list.
        if (success)
          success(path,
                  self->convertRedPacketStoreScopesWithArray(member(member(response, "content"), "store_scopes")));
      },
      std::move(failure));
}

void VZPayService::bindRedPacketCodeToUser(const json& parameters, Success success, Failure failure) {
  begin("mapi/bind_user_red_packet", parameters, {"red_code"});
  send(std::move(success), std::move(failure));
}

void VZPayService::getShareRedPackeg(const json&, Success success, Failure failure) {
  // The caller's dictionary is ignored: an empty value and an empty key list go to begin instead.
  begin("mapi/generate_one_shared_red_packet", json(), {});
  send(std::move(success), std::move(failure));
}

void VZPayService::getAwadRedPackeg(const json& parameters, RedPacketSuccess success, Failure failure) {
  begin("mapi/get_purchase_reward_red_packet", parameters, {"order_id"});
  // Reuses the detail reading, so the reward's missing dates stay empty too.
  send(convertingContent(&VZPayService::convertRedPacketDetailWithObject, std::move(success)), std::move(failure));
}

void VZPayService::getSharedRedPacketsList(const json&, SharedListSuccess success, Failure failure) {
  begin("mapi/get_shared_red_packets_list", json(), {});
  // The items are read by the model class, so the text and number rules above do not apply to
  // them.
  send(readingContent(std::move(success), &lq::modelsOfClass<VZShareRedListItem>), std::move(failure));
}

void VZPayService::generateShareSourceRedPacket(const json&, Success success, Failure failure) {
  begin("mapi/generate_share_source_red_packet", json(), {});
  send(std::move(success), std::move(failure));
}

void VZPayService::getSharedRedPacketStats(const json&, StatsSuccess success, Failure failure) {
  begin("mapi/get_shared_red_packet_stats", json(), {});
  send(reading(std::move(success), &vzanswer::contentModel<VZShareRedPacketStatusItem>), std::move(failure));
}

void VZPayService::sendShareMessage(const json& parameters, Success success, Failure failure) {
  // Only the phone number is named for the form; other entries of the dictionary are not asked
  // for.
  begin("mapi/send_share_msg", parameters, {"mobilephone"});
  send(std::move(success), std::move(failure));
}

void VZPayService::getRecommendedRedPacket(const json& parameters, RedPacketSuccess success, Failure failure) {
  // Begun with no keys, because the entries are added below. It has to come first, since they go
  // into the form it starts.
  begin("mapi/get_recommended_red_packet", json(), {});
  if (parameters.is_object()) {
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
      // Every entry that is not null is forwarded under its own name, without a key list: {"a": 1,
      // "b": null} adds only "a". Callers therefore decide exactly what is sent.
      if (!it->is_null()) queryDictionary()[it.key()] = *it;
    }
  }
  // This packet is filled by the model reading and not by readPacket, so a missing text is not
  // turned into "(null)" by the rules above.
  send(reading(std::move(success), &vzanswer::contentModel<VZRedPacketItem>), std::move(failure));
}
