#include "shop/VZShopService.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "lq/Convert.h"
#include "lq/Model.h"
#include "service/VZAnswer.h"
#include "service/VZCityParse.h"
#include "service/VZHotCityItem.h"
#include "service/VZShopProfileItem.h"

using json = nlohmann::json;

void VZShopService::addShopQuery(json& form, const json& parameters, std::initializer_list<const char*> copied,
                                 std::initializer_list<const char*> flags) {
  std::optional<std::string> city;
  if (parameters.contains("city") && parameters["city"].is_string()) {
    city = VZStringUtil::getCityNameWithOutSuffix(parameters["city"].get<std::string>());
    form["city"] = *city;
  }
  if (auto item = VZCityParse::sharedInstance()->getItemWithCityName(city)) {
    if (VZStringUtil::shareInstance()->isNONil(item->geo_id)) form["geoID"] = *item->geo_id;
  }
  for (const char* key : copied) {
    if (parameters.contains(key) && !parameters[key].is_null()) form[key] = parameters[key];
  }
  for (const char* key : flags) {
    if (parameters.contains(key)) form[key] = "1";
  }
}

VZShopService::ShopList VZShopService::convertShops(const json& records) {
  ShopList shops;
  if (!records.is_array()) return shops;
  for (const json& record : records) {
    auto shop = lq::modelByName<VZShopProfileItem>(record);
    if (!shop) continue;
    if (auto id = lq::convert::integerOf(vzanswer::member(record, "id"))) shop->store_id = id;
    shops.push_back(shop);
  }
  return shops;
}

void VZShopService::getSearchShop(const json& parameters, bool loadMore, ShopsSuccess success, Failure failure) {
  if (!parameters.is_object() || parameters.empty()) return;
  const int64_t page = loadMore ? shopIndex_ + 1 : 0;
  query()["requestMethod"] = "mapi/get_store_distance";
  auto& form = queryDictionary();
  form["page_size"] = 12;
  form["page_index"] = page;
  addShopQuery(form, parameters,
               {"county", "province", "store_name", "latitude", "longitude", "create_order", "is_subscribe",
                "store_type", "business", "star_ac"},
               {"subscribe_order", "recommend_order", "is_coupons", "is_red", "store_verify"});
  if (!(parameters.contains("latitude") && parameters.contains("longitude"))) {
    form.erase("latitude");
    form.erase("longitude");
  }
  auto self = this->self<VZShopService>();
  sendToSeriviceWithSuccess(
      [self, page, success = std::move(success)](const std::string& path, const json& response) {
        self->shopIndex_ = page;
        if (success) success(path, convertShops(vzanswer::member(response, "content")));
      },
      std::move(failure));
}
