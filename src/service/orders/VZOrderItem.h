#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

class VZImageItem;

// A booking order as the service's order lists describe it: booker, service time, goods, shop,
// prices (whole fen), states and consumption code. Mapped by name, every field from the JSON key
// of its own name; the pay service also builds it from a list entry key by key.
class VZOrderItem : public VZModelItem {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;
  using Fen = std::optional<int64_t>;

  Text orderName;
  Text orderPhone;
  Text orderTime;
  Text orderTimeForService;
  Text orderContent;
  Text orderGoodsName;
  Text orderGoodsTag;
  Text orderInfo;
  Fen orderPrice;
  Text orderImageId;
  std::shared_ptr<nlohmann::json> orderGoodsImageList;
  Text orderGoodsId;
  Text orderSubscribeId;
  Text orderStatus;
  Text orderStoreId;
  Text orderUserId;
  Text orderNailName;
  Text orderId;
  Text orderStoreName;
  Text orderStoreAddress;
  std::vector<std::shared_ptr<VZImageItem>> orderGoodsImageArray;
  Fen orderOldPrice;
  std::shared_ptr<nlohmann::json> orderTagList;
  Text orderAddressOfComeHome;
  Text manicurist_name;
  Text orderCreateTime;
  Text orderCostTime;
  Text orderNumberId;
  Text consume_secret;
  Text orderStoreLongitude;
  Text orderStoreLatitude;
  Text orderStoreShopPhone;
  int64_t store_type = 0;
  Text orderStoreShopSecondPhone;
  Text goods_red_status;
  Text orderMode;
  Text create_time;
  Text enable_pay_time;
  std::shared_ptr<nlohmann::json> items_list;
  Number items_status;
  Text mobilephone;
  Text order_id;
  Text order_image;
  Fen order_price;
  Number order_status;
  Text order_title;
  Text pay_party;
  Fen pay_price;
  Number pay_status;
  std::shared_ptr<nlohmann::json> reds;
  std::shared_ptr<nlohmann::json> store_list;
  Text store_phone_first;
  Text store_phone_second;
  Number total_items_num;
  Number user_id;
  Text valid_period_begin;
  Text valid_period_end;

  const lq::ModelSchema* schema() const override;
};
