// The booking order's requests of the pay service: the order itself and the red packets it may use.
#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "pay/VZPayService.h"
#include "promo/VZRedPacketItem.h"
#include "service/VZAnswer.h"
#include "service/VZSubscribeOrderPayInfo.h"

using json = nlohmann::json;

namespace {

void copyKeys(json& form, const json& parameters, std::initializer_list<const char*> keys) {
  if (!parameters.is_object()) return;
  for (const char* key : keys) {
    if (auto it = parameters.find(key); it != parameters.end() && !it->is_null()) form[key] = *it;
  }
}

}  // namespace

void VZPayService::addGoodsToOrder(const json& parameters, BookingOrderSuccess success, Failure failure) {
  query()["requestMethod"] = "api/add_to_order";
  if (parameters.is_object()) {
    for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
  }
  payToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        auto order = vzanswer::contentModel<VZSubscribeOrderPayInfo>(response);
        if (!order) order = kit::make<VZSubscribeOrderPayInfo>();
        if (success) success(path, order);
      },
      std::move(failure));
}

void VZPayService::getRecommendedRedPacket(const json& parameters, RedPacketSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_recommended_red_packet";
  copyKeys(queryDictionary(), parameters, {"store_id", "goods_id"});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        if (success) success(path, vzanswer::contentModel<VZRedPacketItem>(response));
      },
      std::move(failure));
}

void VZPayService::getUserAvaliableRedPacketCount(const json& parameters, CountSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_user_red_packets";
  copyKeys(queryDictionary(), parameters, {"store_id", "red_status", "red_type", "coupons_id", "goods_id"});
  queryDictionary()["page"] = "0";
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        const json& total = vzanswer::member(vzanswer::member(response, "content"), "total");
        if (success) success(path, lq::convert::describe(total));
      },
      std::move(failure));
}
