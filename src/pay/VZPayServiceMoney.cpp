#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/orders/VZBalanceDetailsItem.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"

using nlohmann::json;
using vzanswer::member;

namespace {

// Every key of the caller's dictionary, unchanged.
void merge(json& form, const json& parameters) {
  if (parameters.is_object()) form.update(parameters);
}

}  // namespace

void VZPayService::refundOrder(const json& parameters, Success success, Failure failure) {
  begin("api/add_to_refund", parameters, {"order_id", "items_list", "reason", "coupons_price"});
  send(std::move(success), std::move(failure));
}

void VZPayService::addGoodsToOrder(const json& parameters, PayInfoSuccess success, Failure failure) {
  merge(begin("api/add_to_order", parameters, {}), parameters);
  send(readingContent(std::move(success), &lq::modelOfClass<VZSubscribeOrderPayInfo>), std::move(failure));
}

void VZPayService::payRecharge(const json& parameters, Success success, Failure failure) {
  merge(begin("api/add_to_order", parameters, {}), parameters);
  send(std::move(success), std::move(failure));
}

void VZPayService::getMyOrderDetail(const json& parameters, DetailSuccess success, Failure failure) {
  begin("mapi/get_subscribe_info", parameters, {"subscribe_id"});
  send(readingContent(std::move(success), &lq::modelOfClass<VZSubscribeDetailItem>), std::move(failure));
}

void VZPayService::getPayMentResult(const json& parameters, Success success, Failure failure) {
  begin("api/get_payment_result", parameters, {"order_id"});
  send(std::move(success), std::move(failure));
}

void VZPayService::rechargeByCardCode(const json& parameters, CardSuccess success, Failure failure) {
  merge(begin("mapi/recharge_by_gift_card_code", parameters, {}), parameters);
  send(readingContent(std::move(success), &lq::modelOfClass<VZRechargebleCardItem>), std::move(failure));
}

void VZPayService::getCardList(const json& parameters, bool loadMore, CardsSuccess success, Failure failure) {
  const int64_t page = pageOf(&VZPayService::cardListIndex_, loadMore);
  auto& form = begin("mapi/get_gift_card_list", parameters, {});
  merge(form, parameters);
  form["page_size"] = 20;
  form["page_index"] = page;
  sendPage(&VZPayService::cardListIndex_, page,
           readingContent(std::move(success), &lq::modelsOfClass<VZRechargebleCardItem>), std::move(failure));
}

void VZPayService::getUserFinanceLogWith(const json&, bool loadMore, FinanceLogSuccess success, Failure failure) {
  const int64_t page = pageOf(&VZPayService::financeLogIndex_, loadMore);
  auto& form = begin("api/finance/log/user", json(), {});
  form["page_size"] = 20;
  form["page_index"] = page;
  sendPage(
      &VZPayService::financeLogIndex_, page,
      [success = std::move(success)](const std::string& path, const json& response) {
        const json& entries = member(member(response, "content"), "listdata");
        if (success) success(path, lq::modelsOfClass<VZBalanceDetailsItem>(entries));
      },
      std::move(failure));
}

void VZPayService::getUserBaskList(const json& parameters, bool loadMore, CouponsSuccess success, Failure failure) {
  const int64_t page = pageOf(&VZPayService::userBaskListIndex_, loadMore);
  auto& form = begin("api/show_order_list", parameters, {"goods_type"});
  form["page_index"] = page;
  form["page_size"] = 12;
  sendPage(&VZPayService::userBaskListIndex_, page, readingContent(std::move(success), &orderRecords),
           std::move(failure));
}

void VZPayService::checkUserPayPsdStatus(StatusSuccess success, Failure failure) {
  begin("api/finance/password/status", json(), {});
  send(
      [success = std::move(success)](const std::string& path, const json& response) {
        const bool hasPassword = vzanswer::textForm(member(response, "content"), "status") != "0";
        if (success) success(path, hasPassword);
      },
      std::move(failure));
}
