#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "service/VZModelItem.h"

class VZGoodsInfoItem;

// A goods of a list: its id, its shop, its title and its details.
class VZSubscribeListItem : public VZModelItem {
 public:
  std::optional<int64_t> goods_id;
  std::optional<int64_t> store_id;
  std::optional<std::string> goods_title;
  std::shared_ptr<VZGoodsInfoItem> goods_info;
  // The distance text from the user to the shop, written by the goods search.
  std::optional<std::string> distance;

  const lq::ModelSchema* schema() const override;
};
