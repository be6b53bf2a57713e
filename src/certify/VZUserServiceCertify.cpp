// The technician applications' requests of the user service.
#include <nlohmann/json.hpp>

#include "service/users/VZUserService.h"

using json = nlohmann::json;

// Sends an application with the five listed keys; other entries of parameters are not asked for.
// With empty parameters it returns at once, and neither callback runs.
void VZUserService::nailArtistIdentify(const json& parameters, Success success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  auto& form = queryDictionary();
  copyKeys(form, parameters, {"store_id", "id_image", "real_name", "mobilephone", "id_card"});
  query()["requestMethod"] = "mapi/audit_manicurist";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

// Needs no input: the request adds nothing but its method name.
void VZUserService::checkUserAuditStoreSuccess(Success success, Failure failure) {
  query()["requestMethod"] = "mapi/check_user_audit_store";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

// The parameters are ignored, so whatever a caller passes has no effect on the request.
void VZUserService::nailArtistIsCheckIn(const json&, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/check_manicurist_audit_status";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
