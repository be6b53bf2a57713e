// The service-address requests of the user service.
#include <nlohmann/json.hpp>

#include "service/VZAnswer.h"
#include "service/VZCommonAddressItem.h"
#include "service/VZUserService.h"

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
