#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

class VZImageItem;
class VZShopProfileItem;

// A flat goods record, filled field by field by the follow feeds and the shop service. Prices are
// whole fen.
class VZStoreGoodsItem : public kit::Object {
 public:
  using Text = std::optional<std::string>;

  Text cost_time;
  Text cost_hour;
  Text goods_descripition;
  std::vector<std::shared_ptr<VZImageItem>> image_list;
  std::vector<std::string> tag_list;
  Text goodsTitle;
  Text goods_id;
  Text keep_time;
  std::optional<int64_t> old_price;  // fen
  Text store_id;
  Text create_time;
  std::optional<int64_t> moment_price;  // fen
  Text store_audit;
  std::optional<int64_t> status;
  Text store_startTime;
  Text store_endTime;
  Text subscribe_starttime_home;
  Text subscribe_endtime_home;
  Text store_order;
  std::vector<std::string> imageArray;  // the goods's own picture ids, as sent
  Text sale_num;
  Text store_name;
  Text store_address;
  std::vector<std::shared_ptr<VZImageItem>> store_image_list;
  Text store_phone_first;
  Text store_phone_second;
  std::optional<double> store_latitude;
  std::optional<double> store_longitude;
  std::optional<int64_t> store_Issubscribe;
  Text goods_red_status;
  std::optional<int64_t> store_owner_id;
  Text store_owner_nick;
  Text store_owner_image;
  std::shared_ptr<VZShopProfileItem> profileItem;  // the whole shop
};
