#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

// The receiver of the social model's login results. Every operation is optional: the defaults
// answer false ("not implemented"), and a receiver that implements one answers true.
class VZResultDelegate {
 public:
  virtual ~VZResultDelegate() = default;
  // A Weibo (2) or QQ (8) user was read: "uid", "name", "header", "gender".
  virtual bool onLoginInSuccess(int64_t site, const nlohmann::json& record) {
    (void)site, (void)record;
    return false;
  }
  // Reading the user of the site failed; the object may be null.
  virtual bool onLoginInFailed(int64_t site, const nlohmann::json& object) {
    (void)site, (void)object;
    return false;
  }
  // The WeChat user's profile, as WeChat answered it.
  virtual bool onGetUserInfo(const nlohmann::json& userInfo) {
    (void)userInfo;
    return false;
  }
};
