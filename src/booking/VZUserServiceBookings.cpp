// The service-address requests of the user service.
#include <nlohmann/json.hpp>

#include "lq/Model.h"
#include "service/VZAnswer.h"
#include "service/VZCommonAddressItem.h"
#include "service/VZUserService.h"

namespace {
constexpr const char* kAddressPageSize = "20";
}  // namespace

void VZUserService::getDefaultCommonAddressWith(const nlohmann::json& parameters, AddressSuccess success,
                                                Failure failure) {
  query()["requestMethod"] = "mapi/get_default_common_address";
  if (parameters.is_object()) {
    if (auto it = parameters.find("user_id"); it != parameters.end() && !it->is_null())
      queryDictionary()["user_id"] = *it;
  }
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const nlohmann::json& response) {
        if (success) success(path, vzanswer::contentModel<VZCommonAddressItem>(response));
      },
      std::move(failure));
}

void VZUserService::getCommonAddressListWith(const nlohmann::json& parameters, bool isLoadMore,
                                             AddressListSuccess success, Failure failure) {
  const int64_t page = isLoadMore ? commonAddressPage_ + 1 : 0;
  query()["requestMethod"] = "mapi/get_common_address_list";
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = kAddressPageSize;
  sendToSeriviceWithSuccess(
      [self = self<VZUserService>(), page, success = std::move(success)](const std::string& path,
                                                                         const nlohmann::json& response) {
        self->commonAddressPage_ = page;
        CommonAddressPage result;
        const auto& content = vzanswer::member(response, "content");
        if (content.is_array()) {
          // One malformed address leaves only itself out.
          result.array.emplace();
          for (const auto& element : content)
            if (auto item = lq::modelOfClass<VZCommonAddressItem>(element)) result.array->push_back(std::move(item));
        }
        result.count = vzanswer::textForm(response, "count");
        if (success) success(path, result);
      },
      std::move(failure));
}
