#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/VZModelItem.h"

class VZMantleImageItem;
class VZSubscribeOrderPayInfo;

// One booking order of the user's booking list. Each field is read from the JSON key of its own
// name: the shop's id, logo (an image id), name and two telephone numbers, the booked goods and
// the order's amounts.
class VZSubscribeOrderInfo : public VZModelItem {
 public:
  std::optional<int64_t> store_id;
  std::optional<std::string> store_logo;
  std::optional<std::string> store_name;
  std::optional<std::string> store_phone_first;
  std::optional<std::string> store_phone_second;
  // The booked goods and the order's amounts (whole fen).
  std::vector<std::shared_ptr<VZMantleImageItem>> goods_image_list_with_meta;
  std::optional<std::string> goods_title;
  std::optional<int64_t> goods_price;
  std::optional<int64_t> goods_original_price;
  std::shared_ptr<VZSubscribeOrderPayInfo> order_info;

  const lq::ModelSchema* schema() const override;
};
