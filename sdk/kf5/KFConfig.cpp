#include "kf5/KFConfig.h"

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

std::shared_ptr<KFConfig> KFConfig::shareConfig() {
  return kit::Singleton<KFConfig>::get();
}

void KFConfig::initializeWithUser(const KFUser& user, Success success, Failure failure) {
  SDKCallLog::shared().record(
      "KFConfig", "initializeWithUser",
      {user.hostName, user.appKey, user.email, user.appName, user.deviceToken.value_or("(null)")});
  if (failure_) {
    if (failure) failure(failure_);
    return;
  }
  user_ = user;
  if (success) success("success", user.email);
}
