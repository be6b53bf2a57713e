// The service-address requests of the user service.
#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/users/VZUserService.h"

namespace {
// Sent as text, unlike the page index, which goes out as a number.
constexpr const char* kAddressPageSize = "20";
}  // namespace

void VZUserService::getDefaultCommonAddressWith(const nlohmann::json& parameters, AddressSuccess success,
                                                Failure failure) {
  query()["requestMethod"] = "mapi/get_default_common_address";
  // Only an object is copied: items() on an array would yield its indices as keys.
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
  sendToSeriviceWithSuccess(reading(std::move(success), &vzanswer::contentModel<VZCommonAddressItem>),
                            std::move(failure));
}

// A reload asks for page 0 and loading more asks for the page after the last one received. After
// pages 0 and 1 the index is 1, so the next request is for page 2; if that fails the index stays 1
// and the next attempt asks for page 2 again.
void VZUserService::getCommonAddressListWith(const nlohmann::json& parameters, bool isLoadMore,
                                             AddressListSuccess success, Failure failure) {
  const int64_t page = isLoadMore ? userCommonAddressIndex_ + 1 : 0;
  query()["requestMethod"] = "mapi/get_common_address_list";
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
  // Set after the caller's entries are copied, so a page_index or page_size among them is
  // overwritten.
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = kAddressPageSize;
  // Capturing `self` keeps the service alive until the answer, as the block writes the index back
  // into it.
  sendToSeriviceWithSuccess(
      [self = self<VZUserService>(), page, success = std::move(success)](const std::string& path,
                                                                         const nlohmann::json& response) {
        self->userCommonAddressIndex_ = page;
        CommonAddressPage result;
        const auto& content = vzanswer::member(response, "content");
        // When `content` is not an array, `result.array` stays unset, which the caller can tell
        // from an empty list.
        if (content.is_array()) {
          // One malformed address leaves only itself out.
          result.array.emplace();
          for (const auto& element : content)
            if (auto item = lq::modelOfClass<VZCommonAddressItem>(element)) result.array->push_back(std::move(item));
        }
        // The count is read from the top level of the answer, beside `content`, not from the
        // number of addresses parsed.
        result.count = vzanswer::textForm(response, "count");
        if (success) success(path, result);
      },
      std::move(failure));
}

namespace {

// The caller's dictionary entry under `key`, when it is there and not null.
const nlohmann::json* entry(const nlohmann::json& parameters, const char* key) {
  // The returned pointer refers into `parameters`, so it must be used while that object lives;
  // both callers copy the value at once.
  if (!parameters.is_object()) return nullptr;
  auto it = parameters.find(key);
  return it == parameters.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

// Shared by adding, updating and deleting, which differ only in the path. The caller's entries are
// forwarded unchecked.
void VZUserService::sendAddressChange(const char* path, const nlohmann::json& parameters, Success success,
                                      Failure failure) {
  query()["requestMethod"] = path;
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::addCommonAddressWith(const nlohmann::json& parameters, Success success, Failure failure) {
  sendAddressChange("mapi/add_common_address", parameters, std::move(success), std::move(failure));
}

void VZUserService::updateCommonAddressWith(const nlohmann::json& parameters, Success success, Failure failure) {
  sendAddressChange("mapi/update_common_address", parameters, std::move(success), std::move(failure));
}

void VZUserService::deleteCommonAddressWith(const nlohmann::json& parameters, Success success, Failure failure) {
  sendAddressChange("mapi/delete_common_address", parameters, std::move(success), std::move(failure));
}

void VZUserService::getUserOrderCount(const nlohmann::json& parameters, Success success, Failure failure) {
  // Without a user_id nothing is sent and neither block runs, so a caller must not wait for an
  // answer in that case.
  const nlohmann::json* userId = entry(parameters, "user_id");
  if (!userId) return;
  query()["requestMethod"] = "mapi/get_user_subscribe_order_count";
  queryDictionary()["user_id"] = *userId;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZUserService::userCancelOrderByOrderId(const nlohmann::json& parameters, Success success, Failure failure) {
  // A missing or null order_id ends the call here, with no request and no callback.
  const nlohmann::json* orderId = entry(parameters, "order_id");
  if (!orderId) return;
  query()["requestMethod"] = "mapi/set_subscribe_order_by_orderid";
  // Only the order id is taken from the caller; the status is fixed here, so a `status` in
  // `parameters` has no effect.
  queryDictionary()["order_id"] = *orderId;
  queryDictionary()["status"] = 2;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
