#pragma once

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "kit/core/Error.h"

// What the comment composer tells the screen that opened it about a send.
class VZCustomKeyBoardVCDelegate {
 public:
  virtual ~VZCustomKeyBoardVCDelegate() = default;
  // The comment or reply was created; false: not implemented.
  virtual bool sendCommentSuccessed() { return false; }
  // Creating it failed, with the create request's error and answer; false: not implemented.
  virtual bool sendCommentFailedWithError(const std::optional<kit::Error>& error, const nlohmann::json& response) {
    (void)error, (void)response;
    return false;
  }
};
