#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "service/VZBaseNetService.h"

class VZCouponsItem;
class VZRedPacketItem;

// The payment service's shop requests: a shop's group deals and its red packets. Only the keys
// the caller's dictionary holds are sent; the failure block gets the base's error and reply.
class VZPayService : public VZBaseNetService {
 public:
  using CouponsList = std::vector<std::shared_ptr<VZCouponsItem>>;
  using RedPacketList = std::vector<std::shared_ptr<VZRedPacketItem>>;
  using CouponsSuccess = std::function<void(const std::string& path, const CouponsList& coupons)>;
  using RedPacketsSuccess = std::function<void(const std::string& path, const RedPacketList& reds)>;

  // "mapi/get_store_all_coupons": the whole list of the shop's deals ("coupons_list").
  void getStoreCoupons(const nlohmann::json& parameters, CouponsSuccess success, Failure failure);
  // "mapi/get_red_packets_list" with "store_id", "red_status", "red_type" and "page": 0 for a first
  // page, else the page after the last one that arrived.
  void getStoreRedPacketsList(const nlohmann::json& parameters, bool loadMore, RedPacketsSuccess success,
                              Failure failure);
  // "mapi/generate_one_red_packet" with "root_id"; success gets the whole response.
  void getARedPacket(const nlohmann::json& parameters, Success success, Failure failure);

 private:
  int64_t redPacketsPage_ = 0;
};
