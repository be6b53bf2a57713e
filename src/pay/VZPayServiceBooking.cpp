// The red-packet requests of the pay service that a booking uses.
#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "pay/VZPayService.h"
#include "promo/VZRedPacketItem.h"
#include "service/VZAnswer.h"

using json = nlohmann::json;

namespace {

// Copies the listed keys but leaves out nulls: {"store_id": 5, "goods_id": null} puts only
// "store_id" in the form. A value that is not an object adds nothing.
void copyKeys(json& form, const json& parameters, std::initializer_list<const char*> keys) {
  if (!parameters.is_object()) return;
  for (const char* key : keys) {
    if (auto it = parameters.find(key); it != parameters.end() && !it->is_null()) form[key] = *it;
  }
}

}  // namespace

void VZPayService::getRecommendedRedPacket(const json& parameters, RedPacketSuccess success, Failure failure) {
  // The path is written straight into the query and the API base sender is called directly, so the
  // path check in send is not involved.
  query()["requestMethod"] = "mapi/get_recommended_red_packet";
  copyKeys(queryDictionary(), parameters, {"store_id", "goods_id"});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        // The block is tested first because calling an empty std::function throws.
        if (success) success(path, vzanswer::contentModel<VZRedPacketItem>(response));
      },
      std::move(failure));
}

void VZPayService::getUserAvaliableRedPacketCount(const json& parameters, CountSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_user_red_packets";
  copyKeys(queryDictionary(), parameters, {"store_id", "red_status", "red_type", "coupons_id", "goods_id"});
  // Set after the copy and as fixed text, so the request does not depend on userRedPacketIndex and
  // can run between two pages of the user's list.
  queryDictionary()["page"] = "0";
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        // The count comes from the answer's "total" field, not from counting the packets of the
        // page.
        const json& total = vzanswer::member(vzanswer::member(response, "content"), "total");
        if (success) success(path, lq::convert::describe(total));
      },
      std::move(failure));
}
