#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

class VZMantleImageItem;

// The descriptive part of a goods: description ("description"), pictures, tags and duration.
class VZGoodsInfoItem : public VZModelItem {
 public:
  double cost_min = 0;  // the service's duration in minutes
  std::optional<std::string> goods_des;
  std::optional<int64_t> goods_red_status;
  std::vector<std::shared_ptr<VZMantleImageItem>> image_info_list;  // the first is the cover
  std::shared_ptr<nlohmann::json> image_list;                       // as sent
  std::vector<std::string> sort_list;                               // the tags

  const lq::ModelSchema* schema() const override;
};
