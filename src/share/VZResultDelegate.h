#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

// The receiver of the social model's login and share results, reported on the main thread. Every operation is optional:
// the defaults answer false ("not implemented"), and a receiver that implements one answers true.
class VZResultDelegate {
 public:
  virtual ~VZResultDelegate() = default;
  // QQ's share API added the post (site 8).
  virtual bool onPublishFinished(int64_t site) {
    (void)site;
    return false;
  }
  // QQ's share API refused the post (site 8), with its error message.
  virtual bool onPublishFailed(int64_t site, const std::string& errorMessage) {
    (void)site, (void)errorMessage;
    return false;
  }
  // The user cancelled the site's authorization (QQ: 8).
  virtual bool onCancel(int64_t site) {
    (void)site;
    return false;
  }
  // QQ reported its session logged out (8).
  virtual bool onLoginOut(int64_t site) {
    (void)site;
    return false;
  }
  // Declared for the screens; the model sends neither.
  virtual bool onExpired(int64_t site) {
    (void)site;
    return false;
  }
  virtual bool onPublishFinished(int64_t site, const std::string& userId, const std::string& userSex) {
    (void)site, (void)userId, (void)userSex;
    return false;
  }
  // A Weibo (2) or QQ (8) user was read: "uid", "name", "header", "gender".
  virtual bool onLoginInSuccess(int64_t site, const nlohmann::json& record) {
    (void)site, (void)record;
    return false;
  }
  // Signing in with the site failed: QQ (8) with "登录失败，请重新登录", WeChat (64) or a profile
  // without its values (2, 8) with null.
  virtual bool onLoginInFailed(int64_t site, const nlohmann::json& object) {
    (void)site, (void)object;
    return false;
  }
  // The WeChat user's profile, as WeChat answered it.
  virtual bool onGetUserInfo(const nlohmann::json& userInfo) {
    (void)userInfo;
    return false;
  }
  // A share reached its network (WeChat, QQ, Weibo or Facebook answered success).
  virtual bool evalutionShareSuccess() { return false; }
  // WeChat or Weibo answered a share with anything but success (a cancel included).
  virtual bool evalutionShareFail() { return false; }
  // Every WeChat share answer: site 64 and WeChat's error code (0 success, -2 cancelled ...),
  // before evalutionShareSuccess / evalutionShareFail.
  virtual bool onShareCallBack(int64_t site, int64_t code) {
    (void)site, (void)code;
    return false;
  }
};
