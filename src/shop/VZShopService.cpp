#include "shop/VZShopService.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZManicuristsItem.h"

using json = nlohmann::json;

namespace {

using Done = std::function<void(const std::string& path, const json& response)>;

bool isEmpty(const json& parameters) {
  return !parameters.is_object() || parameters.empty();
}

// Copies the keys the caller's dictionary holds.
void copyKeys(json& form, const json& parameters, std::initializer_list<const char*> keys) {
  if (!parameters.is_object()) return;
  for (const char* key : keys) {
    if (parameters.contains(key)) form[key] = parameters[key];
  }
}

// "city" without its suffix, and the city's "geoID" when the city table knows it with a code.
void addCity(json& form, const json& parameters) {
  if (!parameters.is_object() || !parameters.contains("city") || !parameters["city"].is_string()) return;
  const std::string city = VZStringUtil::getCityNameWithOutSuffix(parameters["city"].get<std::string>());
  form["city"] = city;
  if (auto item = VZCityParse::sharedInstance()->getItemWithCityName(city)) {
    if (VZStringUtil::shareInstance()->isNONil(item->geo_id)) form["geoID"] = *item->geo_id;
  }
}

// A coordinate of the shop application: the value's text read as a double, 0 when it is none.
double coordinate(const json& value) {
  const std::string text = lq::convert::describe(value);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : v;
}

// The evaluated id of each evaluation type and the paths of the lists and of the summaries.
struct EvaluationKind {
  const char* idKey;
  const char* listPath;
  const char* infoPath;
};
const EvaluationKind* evaluationKind(uint64_t type) {
  static const EvaluationKind kinds[] = {
      {"store_id", "mapi/get_evaluations_of_a_store", "mapi/get_evaluation_info_of_a_store"},
      {"goods_id", "mapi/get_evaluations_of_a_goods", "mapi/get_evaluation_info_of_a_goods"},
      {"coupons_id", "mapi/get_evaluations_of_a_coupons", "mapi/get_evaluation_info_of_a_coupons"},
  };
  return type < 3 ? &kinds[type] : nullptr;
}

}  // namespace

void VZShopService::sendPage(int32_t VZShopService::*counter, bool loadMore, int64_t pageSize, Done done,
                             Failure failure) {
  const int32_t page = loadMore ? this->*counter + 1 : 0;
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = pageSize;
  auto self = this->self<VZShopService>();
  sendToSeriviceWithSuccess(
      [self, counter, page, done = std::move(done)](const std::string& path, const json& response) {
        (*self).*counter = page;
        done(path, response);
      },
      std::move(failure));
}

void VZShopService::addShopQuery(json& form, const json& parameters, std::initializer_list<const char*> copied,
                                 std::initializer_list<const char*> flags) {
  addCity(form, parameters);
  for (const char* key : copied) {
    if (parameters.contains(key) && !parameters[key].is_null()) form[key] = parameters[key];
  }
  for (const char* key : flags) {
    if (parameters.contains(key)) form[key] = "1";
  }
}

// Shops and shop lists.

void VZShopService::getSearchShop(const json& parameters, bool loadMore, ShopsSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_distance";
  auto& form = queryDictionary();
  addShopQuery(
      form, parameters,
      {"county", "province", "store_name", "create_order", "is_subscribe", "store_type", "business", "star_ac"},
      {"subscribe_order", "recommend_order", "is_coupons", "is_red", "store_verify"});
  if (parameters.contains("latitude")) copyKeys(form, parameters, {"latitude", "longitude"});
  sendPage(
      &VZShopService::searchIndex_, loadMore, 12,
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->convertToDistanceData(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getRecommendShop(const json& parameters, bool laodMore, ShopsSuccess success, Failure failure) {
  if (isEmpty(parameters) || !parameters.contains("city")) return;
  std::string city = lq::convert::textOf(parameters["city"]).value_or("");
  for (const char* suffix : {"市", "省"}) {
    const std::string s = suffix;
    if (city.size() >= s.size() && city.compare(city.size() - s.size(), s.size(), s) == 0) {
      city.erase(city.size() - s.size());
      break;
    }
  }
  query()["requestMethod"] = "mapi/local_shop";
  queryDictionary()["city"] = "-" + city;
  sendPage(
      &VZShopService::recommendPage_, laodMore, 12,
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->convertToDistanceData(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getShopRankList(const json&, PostsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_post_rank_top";
  sendToSeriviceWithSuccess(
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->converToPostItemArray(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getShopRankCity(const json&, ShopsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_store_rank_top";
  sendToSeriviceWithSuccess(
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->convertToRankListData(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getShopRankTime(const json&, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_list_show_time";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZShopService::getShopRegister(const json& parameters, Success success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/apply_store";
  auto& form = queryDictionary();
  copyKeys(form, parameters,
           {"name", "owner_realname", "address", "geoID", "phone_first", "phone_second", "licence", "city", "area"});
  for (const char* key : {"latitude", "longitude"}) {
    if (parameters.contains(key)) form[key] = coordinate(parameters[key]);
  }
  if (auto user = GlobalDataModel::sharedInstance()->userId()) {
    form["create_user_id"] = *user;
    form["update_user_id"] = *user;
  }
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZShopService::getShopInformation(const json& parameters, ShopSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_one_store";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendToSeriviceWithSuccess(
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->convertToShopProfileItem(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getShopList(const json& parameters, bool loadMore, PostsSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_show";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendPage(
      &VZShopService::shopListPage_, loadMore, 12,
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->convertToShopPostItemArray(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::storeClaim(const json& parameters, Success success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/create_store_audit";
  copyKeys(queryDictionary(), parameters,
           {"store_id", "image_list", "store_telephone", "license_image", "owner_real_name", "owner_mobilephone",
            "owner_email"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZShopService::getStoreAllGoods(const json& parameters, bool laodMore, GoodsListSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_goods";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  queryDictionary()["sort"] = "create_time*desc";
  sendPage(
      &VZShopService::storeGoodsIndex_, laodMore, 20,
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->convertToStoreAllGoods(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::checkStoreRedPackets(const json& parameters, Success success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/check_store_red_packets_status";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZShopService::getStoreSpecialGoods(const json& parameters, GoodsSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_goods_info";
  copyKeys(queryDictionary(), parameters, {"goods_id", "store_id"});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        if (success) success(path, lq::modelOfClass<VZSubscribeListItem>(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getGoodsSnapshot(const json& parameters, SnapshotSuccess success, Failure failure) {
  const bool voucher = parameters.is_object() && parameters.value("type", json()) == "voucher";
  query()["requestMethod"] = "mapi/get_goods_snapshot";
  copyKeys(queryDictionary(), parameters, {"order_id"});
  sendToSeriviceWithSuccess(
      [voucher, success = std::move(success)](const std::string& path, const json& response) {
        const json& content = vzanswer::member(response, "content");
        if (voucher) {
          auto coupons = kit::make<VZCouponsItem>();
          lq::fillByName(*coupons, content);
          if (success) success(path, Snapshot(coupons));
        } else {
          if (success) success(path, Snapshot(lq::modelOfClass<VZSubscribeListItem>(content)));
        }
      },
      std::move(failure));
}

// Technicians, group deals, evaluations, booked times, more goods, shops serving at home.

void VZShopService::getStoreNailList(const json& parameters, bool laodMore, UsersSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_manicurists";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendPage(
      &VZShopService::storeNailIndex_, laodMore, 10,
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->convertToStoreNail(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getStoreManicurists(const json& parameters, bool laodMore, ManicuristsSuccess success,
                                        Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_manicurists";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendPage(
      &VZShopService::manicuristsIndex_, laodMore, 4,
      [success = std::move(success)](const std::string& path, const json& response) {
        if (success) success(path, lq::modelsByName<VZManicuristsItem>(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getPlatforeCouponsStore(const json& parameters, bool laodMore, ShopsSuccess success,
                                            Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_platform_coupons_store";
  copyKeys(queryDictionary(), parameters, {"coupons_id", "user_longitude", "user_latitude"});
  sendPage(
      &VZShopService::platformIndex_, laodMore, 10,
      [success = std::move(success)](const std::string& path, const json& response) {
        if (success) success(path, lq::modelsByName<VZShopProfileItem>(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::getCouponsDetail(const json& parameters, CouponsSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_coupons_info";
  copyKeys(queryDictionary(), parameters, {"coupons_id"});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        auto coupons = kit::make<VZCouponsItem>();
        lq::fillByName(*coupons, vzanswer::member(response, "content"));
        if (success) success(path, coupons);
      },
      std::move(failure));
}

void VZShopService::createEvaluation(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/create_new_evaluation";
  copyKeys(queryDictionary(), parameters,
           {"order_id", "post_content", "image_grade", "server_grade", "effect_grade", "punctual_grade",
            "evaluation_content"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZShopService::checkEvaluationStatus(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/check_evaluation_status";
  copyKeys(queryDictionary(), parameters, {"order_id"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZShopService::getEvatulation(const json& parameters, bool loadMore, EvaluationsSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  const EvaluationKind* kind = evaluationKind(evalutionType_);
  if (!kind || !parameters.contains(kind->idKey)) return;
  query()["requestMethod"] = kind->listPath;
  copyKeys(queryDictionary(), parameters, {kind->idKey, "require_type", "grade_type"});
  sendPage(
      &VZShopService::evalutionIndex_, loadMore, 10,
      [success = std::move(success)](const std::string& path, const json& response) {
        const json& list = vzanswer::member(vzanswer::member(response, "content"), "list_data");
        if (success) success(path, lq::modelsByName<VZEvalutionItem>(list));
      },
      std::move(failure));
}

void VZShopService::getEvaluationInfo(const json& parameters, EvaluationSuccess success, Failure failure) {
  const EvaluationKind* kind = evaluationKind(evalutionType_);
  if (!kind) return;
  query()["requestMethod"] = kind->infoPath;
  copyKeys(queryDictionary(), parameters, {kind->idKey});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        auto evaluation = kit::make<VZEvalutionItem>();
        lq::fillByName(*evaluation, vzanswer::member(response, "content"));
        if (success) success(path, evaluation);
      },
      std::move(failure));
}

void VZShopService::getOneGoodsEvaluation(const json& parameters, EvaluationSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_one_goods_evaluation";
  copyKeys(queryDictionary(), parameters, {"goods_id"});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        const json& content = vzanswer::member(response, "content");
        std::shared_ptr<VZEvalutionItem> evaluation;
        if (lq::convert::integerOf(vzanswer::member(content, "count")).value_or(0) >= 1) {
          evaluation = kit::make<VZEvalutionItem>();
          lq::fillByName(*evaluation, vzanswer::member(content, "evaluation"));
        }
        if (success) success(path, evaluation);
      },
      std::move(failure));
}

void VZShopService::getTimePlanWeek(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/timeplan/week";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        if (success) success(path, vzanswer::member(response, "content"));
      },
      std::move(failure));
}

void VZShopService::getGoodsDetailMoreGoods(const json& parameters, GoodsListSuccess success, Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_goods";
  copyKeys(queryDictionary(), parameters, {"store_id", "page_size"});
  queryDictionary()["sort"] = "sales_num*desc";
  sendToSeriviceWithSuccess(
      [success = std::move(success)](const std::string& path, const json& response) {
        if (success) success(path, lq::modelsOfClass<VZSubscribeListItem>(vzanswer::member(response, "content")));
      },
      std::move(failure));
}

void VZShopService::searchStoreListToHome(const json& parameters, bool loadMore, ShopsSuccess success,
                                          Failure failure) {
  if (isEmpty(parameters)) return;
  query()["requestMethod"] = "mapi/search_home_store";
  auto& form = queryDictionary();
  for (auto it = parameters.begin(); it != parameters.end(); ++it) form[it.key()] = it.value();
  addCity(form, parameters);
  sendPage(
      &VZShopService::storeListToHomeIndex_, loadMore, 12,
      [self = this->self<VZShopService>(), success = std::move(success)](const std::string& path,
                                                                         const json& response) {
        if (success) success(path, self->convertToDistanceData(vzanswer::member(response, "content")));
      },
      std::move(failure));
}
