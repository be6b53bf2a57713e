#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "service/VZBaseNetService.h"

class couponContentItem;

// The payment service's requests. Only the keys named for a request are taken from the caller's
// dictionary; the failure block gets the base's error and reply.
class VZPayService : public VZBaseNetService {
 public:
  using CouponsListSuccess =
      std::function<void(const std::string& path, const std::shared_ptr<couponContentItem>& list)>;

  // "mapi/get_coupons_list": a page of 10 group deals ("page_index" 0 for a first page, else the
  // page after the last one that arrived) with "coupons_name", "city_location", "county_location",
  // "current_city", "user_longitude", "user_latitude" and "order_by" when given, and the "geoID" of
  // the city named by "city_location" when the city table knows it.
  void getCouponsList(const nlohmann::json& parameters, bool loadMore, CouponsListSuccess success, Failure failure);

 private:
  int64_t couponsListIndex_ = 0;
};
