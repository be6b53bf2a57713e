/*
 * Requests deals and voucher codes and turns the answers into lists of VZCouponsItem or a
 * couponContentItem. The requests use the shared begin and send steps, and the paged deal list
 * also goes through sendPage. The conversions mainly pick the right part of the answer, drop
 * unusable elements and leave the building of records to VZCouponsItem.
 */
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/couponContentItem.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"

using nlohmann::json;
using vzanswer::member;

void VZPayService::getStoreCoupons(const json& parameters, CouponsSuccess success, Failure failure) {
  begin("mapi/get_store_all_coupons", parameters, {"store_id"});
  // The service is captured because convertObject is called on it when the answer arrives, which
  // may be after the caller has let go of it.
  send(
      [self = this->self<VZPayService>(), success = std::move(success)](const std::string& path, const json& response) {
        if (success) success(path, self->convertObject(response));
      },
      std::move(failure));
}

void VZPayService::getMyCouponsGroup(const json&, CouponsSuccess success, Failure failure) {
  // A null dictionary and an empty key list mean nothing of the caller's reaches the form.
  begin("mapi/get_user_coupons_instance_list", json(), {});
  send(convertingContent(&VZPayService::convertMyCouponsGroupWith, std::move(success)), std::move(failure));
}

void VZPayService::getCouponsList(const json& parameters, bool loadMore, CouponsListSuccess success, Failure failure) {
  const int64_t page = pageOf(&VZPayService::getCouponsListIndex_, loadMore);
  auto& form = begin("mapi/get_coupons_list", parameters,
                     {"coupons_name", "city_location", "county_location", "current_city", "user_longitude",
                      "user_latitude", "order_by"});
  // The id is added beside "city_location", which begin has already copied. A missing or non-text
  // city skips the lookup, and the request goes out without "geoID".
  if (const auto& city = member(parameters, "city_location"); city.is_string()) {
    auto item = VZCityParse::sharedInstance()->getItemWithCityName(
        VZStringUtil::getCityNameWithOutSuffix(city.get<std::string>()));
    // Both checks must come before the dereference: the city may be unknown, or its record may
    // have no usable id.
    if (item && VZStringUtil::shareInstance()->isNONil(item->geo_id)) form["geoID"] = *item->geo_id;
  }
  form["page_index"] = page;
  form["page_size"] = 10;
  sendPage(&VZPayService::getCouponsListIndex_, page,
           readingContent(std::move(success), &couponContentItem::fromContent), std::move(failure));
}

// ---- Conversions of deals ----

VZPayService::CouponsList VZPayService::convertObject(const json& response) const {
  return getCoupons(member(response, "content"));
}

VZPayService::CouponsList VZPayService::getCoupons(const json& content) const {
  return VZCouponsItem::storeDeals(content);
}

VZPayService::CouponsList VZPayService::convertMyCouponsGroupWith(const json& list) const {
  CouponsList sections;
  // Anything but an array gives an empty list, so the success block still gets a result.
  if (!list.is_array()) return sections;
  for (const auto& entry : list)
    if (entry.is_object()) sections.push_back(VZCouponsItem::codesSection(entry));
  return sections;
}

VZPayService::CouponsList VZPayService::getCouponsItem1(const json& shops) const {
  return VZCouponsItem::listSections(shops);
}

VZPayService::CouponsList VZPayService::getCouponsItem2(const json& deals) const {
  return VZCouponsItem::listDeals(deals);
}

// Static because getOrderList passes it as a plain function, so it can use no state of the
// service.
VZPayService::CouponsList VZPayService::orderRecords(const json& content) {
  CouponsList orders;
  if (!content.is_array()) return orders;
  // Order is kept and elements that are not objects are skipped, so an array of an object, a null
  // and an object gives two records.
  for (const auto& entry : content)
    if (entry.is_object()) orders.push_back(VZCouponsItem::orderRecord(entry));
  return orders;
}
