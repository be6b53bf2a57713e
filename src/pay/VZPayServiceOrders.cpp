#include <nlohmann/json.hpp>

#include "lq/Model.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/myCouponsItem.h"

namespace {

void copyOrderId(nlohmann::json& form, const nlohmann::json& parameters) {
  if (!parameters.is_object()) return;
  if (auto it = parameters.find("order_id"); it != parameters.end() && !it->is_null()) form["order_id"] = *it;
}

}  // namespace

void VZPayService::getUserOrderInfo(const nlohmann::json& parameters, OrderSuccess success, Failure failure) {
  query()["requestMethod"] = "api/get_one_order";
  copyOrderId(queryDictionary(), parameters);
  payToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const nlohmann::json& response) {
        auto order = kit::make<myCouponsItem>();
        lq::fillByName(*order, vzanswer::member(response, "content"));
        if (success) success(path, order);
      },
      std::move(failure));
}

void VZPayService::cancelOrder(const nlohmann::json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "api/cancel_order";
  copyOrderId(queryDictionary(), parameters);
  payToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const nlohmann::json& response) {
        if (success) success(path, vzanswer::member(response, "content"));
      },
      std::move(failure));
}
