#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "pay/VZPayService.h"
#include "service/VZAnswer.h"
#include "service/VZCityParse.h"
#include "service/VZHotCityItem.h"
#include "service/couponContentItem.h"

void VZPayService::getCouponsList(const nlohmann::json& parameters, bool loadMore, CouponsListSuccess success,
                                  Failure failure) {
  const int64_t page = loadMore ? couponsListIndex_ + 1 : 0;
  query()["requestMethod"] = "mapi/get_coupons_list";
  auto& form = queryDictionary();
  if (parameters.is_object()) {
    for (const char* key : {"coupons_name", "city_location", "county_location", "current_city", "user_longitude",
                            "user_latitude", "order_by"})
      if (parameters.contains(key)) form[key] = parameters[key];
    if (const auto city = parameters.find("city_location"); city != parameters.end() && city->is_string()) {
      auto item = VZCityParse::sharedInstance()->getItemWithCityName(
          VZStringUtil::getCityNameWithOutSuffix(city->get<std::string>()));
      if (item && VZStringUtil::shareInstance()->isNONil(item->geo_id)) form["geoID"] = *item->geo_id;
    }
  }
  form["page_index"] = page;
  form["page_size"] = 10;
  sendToSeriviceWithSuccess(
      [page, self = this->self<VZPayService>(), success = std::move(success)](const std::string& path,
                                                                              const nlohmann::json& response) {
        // The counter moves only with a page that arrived: a failed next page is asked for again.
        self->couponsListIndex_ = page;
        if (success) success(path, couponContentItem::fromContent(vzanswer::member(response, "content")));
      },
      std::move(failure));
}
