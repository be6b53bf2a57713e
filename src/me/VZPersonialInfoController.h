#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/base/VZBaseVC.h"

// The profile page. Type 0 shows it in completion mode ("完善资料") after a registration or a first
// social login: when that step ends the page dismisses the presented screens it lies in and then
// posts "UserLoginSuccessNotificationName" and "UserUpdateSuccessNotificationName". The nick
// name, picture address and gender can be filled in advance.
class VZPersonialInfoController : public VZBaseVC {
 public:
  void init() override;
  void viewDidLoad() override;
  void goBack() override;

  int64_t type() const { return type_; }
  void setType(int64_t type) { type_ = type; }
  const std::optional<std::string>& nickName() const { return nickName_; }
  void setNickName(std::optional<std::string> nick) { nickName_ = std::move(nick); }
  const std::optional<std::string>& urlString() const { return urlString_; }
  void setUrlString(std::optional<std::string> url) { urlString_ = std::move(url); }
  // 1 male, 2 female; none until set.
  std::optional<int64_t> gender() const { return gender_; }
  void setGender(int64_t gender) { gender_ = gender; }

  // Ends the completion step (completed, skipped or left).
  void finishCompletionStep();

 private:
  int64_t type_ = 1;
  std::optional<std::string> nickName_;
  std::optional<std::string> urlString_;
  std::optional<int64_t> gender_;
};
