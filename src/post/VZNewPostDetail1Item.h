#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

class VZImageItem;
class VZUserInfoItem;

// A "plot" or "topic" post: a titled post of several pictures. The post detail area completes it.
class VZNewPostDetail1Item : public kit::Object {
 public:
  std::optional<std::string> create_time;
  std::optional<int64_t> post_id;
  std::optional<int64_t> like_num;
  std::optional<int64_t> place_id;
  std::optional<int64_t> comment_num;
  std::vector<std::shared_ptr<VZImageItem>> imageArray;
  std::optional<std::string> post_content;
  std::optional<std::string> post_type;
  std::vector<std::string> tagArray;
  std::shared_ptr<VZUserInfoItem> user_info;
};
