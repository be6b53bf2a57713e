#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lq/data/Model.h"

class VZUserInfoItem;

// An album in the list of what a user follows: its id, name, description, cover picture ids, its
// followers and its owner.
class VZUserFollowAlbumItem : public lq::Model {
 public:
  std::vector<std::string> front_image;
  std::optional<int64_t> fans_num;
  std::shared_ptr<VZUserInfoItem> userInfo;
  std::optional<std::string> collect_detail;
  std::optional<std::string> collect_title;
  std::optional<int64_t> collect_id;

  // The album object's keys, for records filled from outside data as a whole.
  const lq::ModelSchema* schema() const override;
};
