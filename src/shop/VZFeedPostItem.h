#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/core/Make.h"

class VZImageItem;
class VZUserInfoItem;

// A post of a shop, as the shop service's post list gives it.
class VZFeedPostItem : public kit::Object {
 public:
  std::shared_ptr<VZUserInfoItem> userInfo;  // id, name, nick, signature and portrait only
  std::shared_ptr<VZImageItem> imageInfo;    // height, width and image id
  std::optional<int64_t> likeNum;
  std::optional<int64_t> placeId;
  std::optional<std::string> postContent;
  std::optional<int64_t> postId;  // not filled by the conversion
  std::optional<std::string> postType;
  std::optional<int64_t> postUserId;
  std::optional<std::string> createTime;

  // A new item from one post dictionary; the receiver is not changed. A missing or null key leaves
  // its field empty, but `imageInfo` and `userInfo` are always there.
  std::shared_ptr<VZFeedPostItem> converToItem(const nlohmann::json& post) const;
};
