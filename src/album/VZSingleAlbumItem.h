#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lq/data/Model.h"

class VZUserInfoItem;

// An album as the album service answers it: from the album list (with its times and covers) or
// on its own (with its owner).
class VZSingleAlbumItem : public lq::Model {
 public:
  std::optional<std::string> collectDetail;
  std::optional<std::string> collectTitle;
  std::optional<std::string> createTime;
  std::optional<int64_t> fansNum;
  std::optional<int64_t> followType;
  std::vector<std::string> frontImageArray;  // the cover pictures' image ids
  std::optional<int64_t> collectId;
  std::optional<std::string> publish;
  std::optional<std::string> updateTime;
  std::shared_ptr<VZUserInfoItem> userInfo;

  // The album object's keys, for records filled from outside data as a whole.
  const lq::ModelSchema* schema() const override;
};
