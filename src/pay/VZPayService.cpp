/*
 * Turns a caller's dictionary into a network request and passes the answer to the caller's blocks,
 * converted where the request has a record type. A request usually goes through begin, which
 * stores the path and copies the listed keys, then adds fields of its own, then calls send, which
 * picks the sender from the stored path. Paged lists go through sendPage, which wraps the success
 * block so that the list's counter moves when the page arrives. Path and form are kept in the
 * service object, so they must be filled before sending.
 */
#include "pay/VZPayService.h"

#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "service/orders/myCouponsItem.h"

using nlohmann::json;
using vzanswer::member;

namespace {

// The group-deal order of the whole answer, read by the service (kept alive until it ran).
VZBaseNetService::Success orderReply(std::shared_ptr<VZPayService> self, VZPayService::OrderSuccess success) {
  // The lambda holds the service by shared pointer because convertCouponsObject is a member called
  // only when the answer comes.
  return VZPayService::reading(std::move(success),
                               [self](const json& response) { return self->convertCouponsObject(response); });
}

}  // namespace

// Returns the form by reference, so a caller can still add fields such as "page_index" before it
// calls send.
json& VZPayService::begin(const char* path, const json& parameters, std::initializer_list<const char*> keys) {
  query()["requestMethod"] = path;
  auto& form = queryDictionary();
  copyHeld(form, parameters, keys);
  return form;
}

void VZPayService::send(Success success, Failure failure) {
  const std::string path = lq::convert::describe(member(query(), "requestMethod"));
  // Matches only at the start of the path: "mapi/get_coupons_list" contains "api/" at position 1,
  // so rfind limited to position 0 misses it and the request takes the other sender.
  if (path.rfind("api/", 0) == 0) {
    payToSeriviceWithSuccess(std::move(success), std::move(failure));
  } else {
    sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  }
}

// Reads the counter without moving it: with the counter at 2, a next page is 3 and a fresh load is
// 0.
int64_t VZPayService::pageOf(Counter counter, bool loadMore) const {
  return loadMore ? this->*counter + 1 : 0;
}

void VZPayService::sendPage(Counter counter, int64_t page, Success arrived, Failure failure) {
  send(
      [self = this->self<VZPayService>(), counter, page, arrived = std::move(arrived)](const std::string& path,
                                                                                       const json& response) {
        (*self).*counter = page;
        // The counter has moved by now, so a block that asks for the next page at once gets the
        // following one; after page 3 arrives it asks for 4. A first page that arrives sets the
        // counter back to 0.
        arrived(path, response);
      },
      std::move(failure));
}

// ---- Orders and payment ----

void VZPayService::payByWXparames(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "api/pay_order";
  // update throws when given something other than an object, so a null dictionary must be skipped
  // here.
  if (parameters.is_object()) queryDictionary().update(parameters);
  send(std::move(success), std::move(failure));
}

void VZPayService::sendOrderInfo(const json& parameters, OrderSuccess success, Failure failure) {
  begin("api/add_to_order", parameters, {"mobilephone", "goods_list", "order_price", "red_list"});
  send(orderReply(self<VZPayService>(), std::move(success)), std::move(failure));
}

void VZPayService::getUserOrderInfo(const json& parameters, OrderSuccess success, Failure failure) {
  begin("api/get_one_order", parameters, {"order_id"});
  send(orderReply(self<VZPayService>(), std::move(success)), std::move(failure));
}

void VZPayService::cancelOrder(const json& parameters, Success success, Failure failure) {
  begin("api/cancel_order", parameters, {"order_id"});
  send(handingContent(std::move(success)), std::move(failure));
}

void VZPayService::getOrderList(const json& parameters, bool ismore, CouponsSuccess success, Failure failure) {
  // The page is fixed before sending and handed to sendPage as well, so the counter later takes
  // the number that was really requested.
  const int64_t page = pageOf(&VZPayService::orderListIndex_, ismore);
  auto& form = begin("api/get_order_list", parameters, {"order_status", "goods_type"});
  form["page_index"] = page;
  form["page_size"] = 10;
  sendPage(&VZPayService::orderListIndex_, page, readingContent(std::move(success), &orderRecords), std::move(failure));
}

// ---- Requests no screen sends ----

void VZPayService::userApplyGroup(const json& parameters, Success success, Failure failure) {
  // The guard stands before begin, so a refused call leaves no path or keys in the service.
  if (isEmptyDictionary(parameters)) return;
  begin("mapi/create_trade_apply", parameters,
        {"user_id", "user_name", "user_mobile", "store_district", "store_id", "store_address", "store_name"});
  send(std::move(success), std::move(failure));
}

void VZPayService::startOrder(const json& parameters, Success success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  begin("mapi/add_subscribe_order", parameters,
        {"goods_id", "store_id", "manicurist_id", "manicurist_name", "user_description", "username", "mobile_phone",
         "subscribe_time", "mode", "subscribe_address"});
  send(std::move(success), std::move(failure));
}

void VZPayService::getOrderInfo(const json& parameters, Success success, Failure failure) {
  // An "order_id" that is present but JSON null is refused like a missing one.
  if (member(parameters, "order_id").is_null()) return;
  begin("mapi/get_subscribe_order_info", parameters, {"order_id"});
  send(std::move(success), std::move(failure));
}

void VZPayService::getUserOrderCount(const json& parameters, Success success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  begin("mapi/get_user_subscribe_order_count", parameters, {"user_id"});
  send(std::move(success), std::move(failure));
}

void VZPayService::getUserOrderList(const json& parameters, bool loadMore, UserOrdersSuccess success, Failure failure) {
  // This list has its own counter, so paging it does not disturb getOrderList.
  const int64_t page = pageOf(&VZPayService::userOrderListIndex_, loadMore);
  auto& form = begin("mapi/get_subscribe_order_by_user_id", parameters, {"refund_status"});
  form["page_index"] = page;
  form["page_size"] = 10;
  sendPage(&VZPayService::userOrderListIndex_, page,
           convertingContent(&VZPayService::convertToUserOrderItem, std::move(success)), std::move(failure));
}

void VZPayService::getReviewUserOrderList(const json&, bool, UserOrdersSuccess, Failure) {}
