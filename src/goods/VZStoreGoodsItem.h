#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

class VZImageItem;

// A shop's bookable goods. The goods area completes it; prices are whole fen.
class VZStoreGoodsItem : public kit::Object {
 public:
  std::optional<std::string> create_time;
  std::optional<int64_t> cost_time;
  std::optional<int64_t> old_price;
  std::optional<std::string> goods_id;
  std::optional<int64_t> keep_time;
  std::optional<int64_t> moment_price;
  std::optional<int64_t> sale_num;
  std::optional<int64_t> store_id;
  std::optional<std::string> goodsTitle;
  std::optional<std::string> goods_descripition;
  std::vector<std::shared_ptr<VZImageItem>> store_image_list;
  std::vector<std::shared_ptr<VZImageItem>> image_list;
  std::vector<std::string> imageArray;  // the goods' own picture ids, as sent
};
