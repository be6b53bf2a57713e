#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"

class VZImageItem;

// A topic as the topic list request returns it: a themed thread of posts that carry the topic's
// tag. Filled only by the post service's conversion.
class VZTopicEntranceItem : public kit::Object {
 public:
  std::optional<std::string> alert;
  std::optional<int64_t> end_time;
  std::optional<std::string> topic_channel_id;
  std::optional<int64_t> toppic_id;
  bool is_open = false;
  std::optional<int64_t> is_hot;
  std::optional<int64_t> post_num;
  std::optional<int64_t> start_time;
  std::optional<std::string> topic_name;
  bool topic_status = false;
  std::optional<std::string> create_time;
  std::optional<int64_t> facet_id;
  std::optional<std::string> facet_name;
  std::optional<std::string> language;
  std::optional<int64_t> root_id;
  std::optional<std::string> root_name;
  std::optional<int64_t> tag_id;
  std::optional<std::string> tag_name;
  std::optional<int64_t> tag_type;
  std::optional<std::string> update_time;
  std::shared_ptr<VZImageItem> topic_image;
};
