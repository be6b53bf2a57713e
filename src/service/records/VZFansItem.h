#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"

class VZUserInfoItem;

// One person of a user list: a fan, a followed user, a liker of a post. The fans and follow lists
// fill every field but `be_liked_num`; the likers list fills `userInfo`, `fans_num` and
// `be_liked_num`.
class VZFansItem : public kit::Object {
 public:
  std::shared_ptr<VZUserInfoItem> userInfo;
  std::optional<int64_t> fid;
  std::optional<int64_t> followType;
  std::optional<std::string> sourceType;
  std::optional<int64_t> fans_num;
  std::optional<int64_t> post_num;
  std::optional<int64_t> be_liked_num;
};
