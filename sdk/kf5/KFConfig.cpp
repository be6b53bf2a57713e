/*
 * Answers a start and a custom-field query by calling one of the caller's blocks before the method
 * returns. What they answer is kept in the single shared instance, and empty blocks are skipped.
 */
#include "kf5/KFConfig.h"

#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

std::shared_ptr<KFConfig> KFConfig::shareConfig() {
  return kit::Singleton<KFConfig>::get();
}

void KFConfig::initializeWithUser(const KFUser& user, Success success, Failure failure) {
  SDKCallLog::shared().record(
      "KFConfig", "initializeWithUser",
      {user.hostName, user.appKey, user.email, user.appName, user.deviceToken.value_or("(null)")});
  // A failing start returns before user_ is set, so the user of an earlier successful start
  // remains.
  if (failure_) {
    if (failure) failure(failure_);
    return;
  }
  user_ = user;
  if (success) success("success", user.email);
}

void KFConfig::getCustomFiledsWithSuccess(FieldsSuccess success, Failure failure) {
  SDKCallLog::shared().record("KFConfig", "getCustomFiledsWithSuccess");
  if (!fieldsScripted_) {
    if (success) success(nlohmann::json{{"ticket_fields", nlohmann::json::array()}});
    return;
  }
  if (!fields_) {
    if (failure) failure(kit::Error{"KF5", -1, "获取自定义字段失败"});
    return;
  }
  // The local pointer keeps the answer alive while the block runs, even if the block scripts a new
  // one and replaces fields_.
  auto answer = fields_;
  if (success) success(*answer);
}

void KFConfig::setCustomFieldsForTests(std::optional<nlohmann::json> answer) {
  fieldsScripted_ = true;
  fields_ = answer ? std::make_shared<const nlohmann::json>(std::move(*answer)) : nullptr;
}
