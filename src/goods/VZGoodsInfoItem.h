#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/VZModelItem.h"

class VZImageItem;

// The details of a goods: its description and its pictures.
class VZGoodsInfoItem : public VZModelItem {
 public:
  std::optional<std::string> goods_des;
  std::vector<std::shared_ptr<VZImageItem>> image_info_list;

  const lq::ModelSchema* schema() const override;
};
