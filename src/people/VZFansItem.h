#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "kit/core/Make.h"

class VZUserInfoItem;

// One entry of a user list (likers, fans).
class VZFansItem : public kit::Object {
 public:
  std::shared_ptr<VZUserInfoItem> userInfo;
  std::optional<int64_t> fans_num;
  std::optional<int64_t> post_num;
  std::optional<int64_t> be_liked_num;
};
