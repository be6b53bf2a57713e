// The follow and block requests of the user service.
#include <nlohmann/json.hpp>

#include "service/users/VZUserService.h"

using json = nlohmann::json;

namespace {

// The target text: the kind's prefix ("user_", "collect_", "store_"; none for another kind) and
// the id.
std::string target(int64_t sourceType, const std::string& id) {
  const char* prefix = sourceType == 1 ? "user_" : sourceType == 2 ? "collect_" : sourceType == 3 ? "store_" : "";
  return prefix + id;
}

}  // namespace

bool VZUserService::sendFeedFollowWithParameters(const json&, Success success, Failure failure) {
  if (followId_.empty()) return false;
  query()["requestMethod"] = "mapi/follow";
  queryDictionary()["target"] = target(followSourceType_, followId_);
  if (followType_ == 1) queryDictionary()["method"] = "follow";
  if (followType_ == 2) queryDictionary()["method"] = "unfollow";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
  return true;
}

void VZUserService::sendBlockFollowWithParameters(const json&, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/block";
  queryDictionary()["target_id"] = target(followSourceType_, followId_);
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
