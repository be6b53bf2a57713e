#include "pay/VZPayService.h"

#include <nlohmann/json.hpp>

#include "promo/VZRedPacketItem.h"
#include "service/VZAnswer.h"
#include "service/VZCouponsItem.h"

namespace {

using nlohmann::json;

void copyKeys(json& form, const json& parameters, std::initializer_list<const char*> keys) {
  if (!parameters.is_object()) return;
  for (const char* key : keys) {
    auto it = parameters.find(key);
    if (it != parameters.end() && !it->is_null()) form[key] = *it;
  }
}

}  // namespace

void VZPayService::getStoreCoupons(const json& parameters, CouponsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_store_all_coupons";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        const auto& content = vzanswer::member(response, "content");
        if (success) success(path, VZCouponsItem::storeDeals(content));
      },
      std::move(failure));
}

void VZPayService::getStoreRedPacketsList(const json& parameters, bool loadMore, RedPacketsSuccess success,
                                          Failure failure) {
  query()["requestMethod"] = "mapi/get_red_packets_list";
  copyKeys(queryDictionary(), parameters, {"store_id", "red_status", "red_type"});
  const int64_t page = loadMore ? redPacketsPage_ + 1 : 0;
  queryDictionary()["page"] = page;
  sendToSeriviceWithSuccess(
      [self = this->self<VZPayService>(), page, success = std::move(success)](const std::string& path,
                                                                              const json& response) {
        self->redPacketsPage_ = page;
        if (success) success(path, lq::modelsOfClass<VZRedPacketItem>(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZPayService::getARedPacket(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/generate_one_red_packet";
  copyKeys(queryDictionary(), parameters, {"root_id"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
