// The follow request of the user service.
#include <nlohmann/json.hpp>

#include "service/VZUserService.h"

using json = nlohmann::json;

void VZUserService::sendFeedFollowWithParameters(const json&, Success success, Failure failure) {
  const char* prefix = followSourceType_ == 1   ? "user_"
                       : followSourceType_ == 2 ? "collect_"
                       : followSourceType_ == 3 ? "store_"
                                                : nullptr;
  const char* method = followType_ == 1 ? "follow" : followType_ == 2 ? "unfollow" : nullptr;
  if (!prefix || !method || followId_.empty()) return;
  query()["requestMethod"] = "mapi/follow";
  queryDictionary()["target"] = prefix + followId_;
  queryDictionary()["method"] = method;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
