/*
 * A plain record with public fields and no logic, where an unset optional differs from an empty
 * string.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

class VZImageItem;
class VZUserInfoItem;

// A post's summary: the fields a post card needs, without parsing or height rules.
class VZNewPostDetail2Item : public kit::Object {
 public:
  std::optional<std::string> create_time;
  // This and isLiked are text, not bool: having a value does not mean yes, so compare the content.
  std::optional<std::string> has_collected;
  std::optional<std::string> post_id;
  std::shared_ptr<VZImageItem> image_info;
  std::optional<std::string> isLiked;
  std::optional<std::string> like_num;
  std::optional<std::string> place_id;
  std::optional<std::string> title;
  std::optional<std::string> url;
  std::optional<std::string> post_type;
  std::vector<std::string> tagArray;
  std::shared_ptr<VZUserInfoItem> user_info;
  // A number, unlike like_num, which is text.
  std::optional<int64_t> comment_num;
};
