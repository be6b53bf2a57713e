#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lq/data/Model.h"

// An entry of an album list: the user's own albums, another user's albums.
class VZSingleCollectItem : public lq::Model {
 public:
  std::optional<std::string> collect_detail;
  std::optional<std::string> collect_title;
  std::optional<std::string> create_time;
  std::vector<std::string> front_image;  // the cover pictures' image ids
  std::optional<std::string> publish;
  std::optional<int64_t> fans_num;
  std::optional<int64_t> collectId;
  std::optional<int64_t> follow_type;
  std::optional<std::string> update_time;

  // The album object's keys, for records filled from outside data as a whole.
  const lq::ModelSchema* schema() const override;
};
