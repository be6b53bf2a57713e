#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "service/VZBaseNetService.h"

class VZCouponsItem;
class VZRedPacketItem;
class couponContentItem;
class myCouponsItem;

// The payment service's requests. Only the keys named for a request are taken from the caller's
// dictionary; the failure block gets the base's error and reply.
class VZPayService : public VZBaseNetService {
 public:
  using CouponsList = std::vector<std::shared_ptr<VZCouponsItem>>;
  using RedPacketList = std::vector<std::shared_ptr<VZRedPacketItem>>;
  using CouponsSuccess = std::function<void(const std::string& path, const CouponsList& coupons)>;
  using RedPacketsSuccess = std::function<void(const std::string& path, const RedPacketList& reds)>;
  using CouponsListSuccess =
      std::function<void(const std::string& path, const std::shared_ptr<couponContentItem>& list)>;
  using OrderSuccess = std::function<void(const std::string& path, const std::shared_ptr<myCouponsItem>& order)>;

  // "mapi/get_store_all_coupons": the whole list of the shop's deals ("coupons_list").
  void getStoreCoupons(const nlohmann::json& parameters, CouponsSuccess success, Failure failure);
  // "mapi/get_red_packets_list" with "store_id", "red_status", "red_type" and "page": 0 for a first
  // page, else the page after the last one that arrived.
  void getStoreRedPacketsList(const nlohmann::json& parameters, bool loadMore, RedPacketsSuccess success,
                              Failure failure);
  // "mapi/generate_one_red_packet" with "root_id"; success gets the whole response.
  void getARedPacket(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_coupons_list": a page of 10 group deals ("page_index" 0 for a first page, else the
  // page after the last one that arrived) with "coupons_name", "city_location", "county_location",
  // "current_city", "user_longitude", "user_latitude" and "order_by" when given, and the "geoID" of
  // the city named by "city_location" when the city table knows it.
  void getCouponsList(const nlohmann::json& parameters, bool loadMore, CouponsListSuccess success, Failure failure);
  // "api/get_one_order" with "order_id" (secure base): the order with its codes and shop.
  void getUserOrderInfo(const nlohmann::json& parameters, OrderSuccess success, Failure failure);
  // "api/cancel_order" with "order_id" (secure base): success gets the answer's "content" as it
  // came ("done" when the order was cancelled).
  void cancelOrder(const nlohmann::json& parameters, Success success, Failure failure);

  // The red packets of a booking (VZPayServiceBooking.cpp).
  using RedPacketSuccess = std::function<void(const std::string& path, const std::shared_ptr<VZRedPacketItem>& red)>;
  using CountSuccess = std::function<void(const std::string& path, const std::string& count)>;
  // "mapi/get_recommended_red_packet" with "store_id" and "goods_id": the answer's "content" as a
  // packet.
  void getRecommendedRedPacket(const nlohmann::json& parameters, RedPacketSuccess success, Failure failure);
  // "mapi/get_user_red_packets" with "store_id", "red_status", "red_type", "coupons_id" and
  // "goods_id" when given, and "page" "0": the text of "content" → "total".
  void getUserAvaliableRedPacketCount(const nlohmann::json& parameters, CountSuccess success, Failure failure);

 private:
  int64_t redPacketsPage_ = 0;
  int64_t couponsListIndex_ = 0;
};
