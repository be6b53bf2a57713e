#include "search/VZSearchService.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "home/VZHomeService.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "service/GlobalDataModel.h"
#include "service/VZAnswer.h"
#include "service/VZPostDetailItem.h"
#include "shop/VZShopService.h"

using json = nlohmann::json;

void VZSearchService::searchFromService(const json& dictionary, bool loadMore, PostsSuccess success, Failure failure) {
  if (!dictionary.is_object() || dictionary.empty()) return;
  const int64_t page = loadMore ? postIndex_ + 1 : 0;
  query()["requestMethod"] = "mapi/search";
  auto& form = queryDictionary();
  if (dictionary.contains("search_key")) form["search_key"] = dictionary["search_key"];
  form["order"] = searchRule_ == 1 ? "like_num" : "post_id";
  if (searchUser_ == 1) {
    if (auto id = GlobalDataModel::sharedInstance()->userId()) form["user_id"] = *id;
  }
  if (dictionary.contains("user_id")) form["user_id"] = dictionary["user_id"];
  form["page_index"] = page;
  form["page_size"] = 12;
  form["pool"] = "post";
  auto self = this->self<VZSearchService>();
  sendToSeriviceWithSuccess(
      [self, page, success = std::move(success)](const std::string& path, const json& response) {
        self->postIndex_ = page;
        PostList posts;
        const json* content = response.is_object() && response.contains("content") ? &response["content"] : nullptr;
        if (content && content->is_object() && lq::convert::textOf(content->value("pool", json())) == "post" &&
            content->contains("sqs")) {
          auto converter = kit::make<VZHomeService>();
          converter->setColWidth((kit::Screen::main().bounds().size.width - 18) / 2);
          posts = converter->convertToPostResult((*content)["sqs"]);
        }
        if (success) success(path, posts);
      },
      std::move(failure));
}

void VZSearchService::searchFromService(const json& dictionary, bool loadMore, ShopsSuccess success, Failure failure) {
  if (!dictionary.is_object() || dictionary.empty()) return;
  const int64_t page = loadMore ? shopIndex_ + 1 : 0;
  query()["requestMethod"] = "mapi/search";
  auto& form = queryDictionary();
  form["pool"] = "store";
  form["page_size"] = 50;
  form["page_index"] = page;
  json parameters = dictionary;
  if (parameters.contains("county") && parameters["county"].is_string())
    parameters["county"] = VZStringUtil::getCityNameWithOutSuffix(parameters["county"].get<std::string>());
  VZShopService::addShopQuery(form, parameters,
                              {"province", "county", "create_order", "is_subscribe", "store_type", "search_key",
                               "geoID", "store_name", "latitude", "longitude"},
                              {"subscribe_order", "recommend_order", "is_coupons", "is_red", "store_verify"});
  if (!(parameters.contains("latitude") && parameters.contains("longitude"))) {
    form.erase("latitude");
    form.erase("longitude");
  }
  auto self = this->self<VZSearchService>();
  sendToSeriviceWithSuccess(
      [self, page, success = std::move(success)](const std::string& path, const json& response) {
        self->shopIndex_ = page;
        const json& content = vzanswer::member(response, "content");
        ShopList shops;
        if (lq::convert::textOf(vzanswer::member(content, "pool")) == "store")
          shops = VZShopService::convertShops(vzanswer::member(content, "sqs"));
        if (success.block) success.block(path, shops);
      },
      std::move(failure));
}

void VZSearchService::checkTagVersion(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/check_tag_update";
  for (const char* key : {"version", "need_old"})
    if (parameters.is_object() && parameters.contains(key)) queryDictionary()[key] = parameters[key];
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}
