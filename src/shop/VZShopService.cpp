/*
 * Sends the shop requests and turns their answers into records. A request method sets the path in
 * query(), fills queryDictionary() with the parameters it accepts, and wraps the caller's success
 * in a converter where typed records are wanted. Paged lists go through sendPage, which works on a
 * separate counter member for each list; the others go straight to sendToSeriviceWithSuccess.
 * Where a method returns early on empty or unusable parameters, nothing is sent and neither
 * callback runs. The evaluation list and summary also depend on evalutionType_, which has to be
 * set before the call.
 */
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

// "city" without its suffix, and the city's "geoID" when the city table knows it with a code.
void addCity(json& form, const json& parameters) {
  // A missing city or one that is not a string leaves the form as it was.
  if (!parameters.is_object() || !parameters.contains("city") || !parameters["city"].is_string()) return;
  const std::string city = VZStringUtil::getCityNameWithOutSuffix(parameters["city"].get<std::string>());
  // The name is written before the lookup, so a city the table does not know is still sent by
  // name, just without a "geoID".
  form["city"] = city;
  if (auto item = VZCityParse::sharedInstance()->getItemWithCityName(city)) {
    if (VZStringUtil::shareInstance()->isNONil(item->geo_id)) form["geoID"] = *item->geo_id;
  }
}

// A coordinate of the shop application: the value's text read as a double, 0 when it is none.
double coordinate(const json& value) {
  // Going through text lets a JSON number and a string take the same road: 31.23 and "31.23" both
  // give 31.23. For "abc" strtod moves `end` nowhere and the result is 0.
  const std::string text = lq::convert::describe(value);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : v;
}

// A new record filled by name from the value (left empty when the value is no object).
template <class Record>
std::shared_ptr<Record> recordByName(const json& value) {
  auto record = kit::make<Record>();
  lq::fillByName(*record, value);
  return record;
}

// The evaluated id of each evaluation type and the paths of the lists and of the summaries.
struct EvaluationKind {
  const char* idKey;
  const char* listPath;
  const char* infoPath;
};
// The type is the row number: 0 for a store, 1 for goods, 2 for coupons. Larger values give null,
// which callers must test. The table is static, so the returned pointer stays valid; a new row
// needs the bound below raised as well.
const EvaluationKind* evaluationKind(uint64_t type) {
  static const EvaluationKind kinds[] = {
      {"store_id", "mapi/get_evaluations_of_a_store", "mapi/get_evaluation_info_of_a_store"},
      {"goods_id", "mapi/get_evaluations_of_a_goods", "mapi/get_evaluation_info_of_a_goods"},
      {"coupons_id", "mapi/get_evaluations_of_a_coupons", "mapi/get_evaluation_info_of_a_coupons"},
  };
  return type < 3 ? &kinds[type] : nullptr;
}

}  // namespace

// Sends the form prepared by the caller for one page of a list. A refresh asks for page 0, loading
// more asks for the page after the last one that arrived. With the counter at 2, loading more asks
// for page 3; if that fails the counter is still 2 and the next try asks for page 3 again.
// `counter` is a pointer to member, so the one routine serves all the lists.
void VZShopService::sendPage(int32_t VZShopService::*counter, bool loadMore, int64_t pageSize, Success done,
                             Failure failure) {
  const int32_t page = loadMore ? this->*counter + 1 : 0;
  queryDictionary()["page_index"] = page;
  queryDictionary()["page_size"] = pageSize;
  // The success closure writes to a member of the service, so it holds a strong reference that
  // keeps the service alive until the answer comes.
  auto self = this->self<VZShopService>();
  sendToSeriviceWithSuccess(
      [self, counter, page, done = std::move(done)](const std::string& path, const json& response) {
        (*self).*counter = page;
        // Runs after the counter has moved, so a load started from inside `done` already asks for
        // the following page.
        done(path, response);
      },
      std::move(failure));
}

// Fills the form from two kinds of keys. `copied` keys keep their value and are skipped when null.
// `flags` keys count by presence alone: whatever the value, "1" is sent, so a caller switches such
// a filter off by leaving the key out.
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
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_distance";
  auto& form = queryDictionary();
  // "is_subscribe" is copied with its value, while "is_coupons" and "is_red" are flags. The city
  // is in neither list because addShopQuery writes it in its shortened form.
  addShopQuery(
      form, parameters,
      {"county", "province", "store_name", "create_order", "is_subscribe", "store_type", "business", "star_ac"},
      {"subscribe_order", "recommend_order", "is_coupons", "is_red", "store_verify"});
  // The latitude decides for the pair: a longitude on its own is not sent.
  if (parameters.contains("latitude")) copyKeys(form, parameters, {"latitude", "longitude"});
  sendPage(&VZShopService::searchIndex_, loadMore, 12,
           convertingContent(&VZShopService::convertToDistanceData, std::move(success)), std::move(failure));
}

// Needs a "city" key. The name loses one trailing "市" or "省" and is sent with a leading dash, so
// "杭州市" goes out as "-杭州". A city that cannot be read as text is treated as an empty name.
void VZShopService::getRecommendShop(const json& parameters, bool laodMore, ShopsSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters) || !parameters.contains("city")) return;
  std::string city = lq::convert::textOf(parameters["city"]).value_or("");
  for (const char* suffix : {"市", "省"}) {
    const std::string s = suffix;
    // Sizes are in bytes, not characters, so the suffix's own size is used for both the comparison
    // and the cut. The size test comes first because compare throws when the start lies past the
    // end, as it would for a name shorter than the suffix.
    if (city.size() >= s.size() && city.compare(city.size() - s.size(), s.size(), s) == 0) {
      city.erase(city.size() - s.size());
      // Stops after one suffix, so a name is not shortened twice.
      break;
    }
  }
  query()["requestMethod"] = "mapi/local_shop";
  queryDictionary()["city"] = "-" + city;
  sendPage(&VZShopService::recommendPage_, laodMore, 12,
           convertingContent(&VZShopService::convertToDistanceData, std::move(success)), std::move(failure));
}

// The parameters are ignored, as in the two ranking methods that follow; these methods set nothing
// but the request path.
void VZShopService::getShopRankList(const json&, PostsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_post_rank_top";
  sendToSeriviceWithSuccess(convertingContent(&VZShopService::converToPostItemArray, std::move(success)),
                            std::move(failure));
}

void VZShopService::getShopRankCity(const json&, ShopsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_store_rank_top";
  sendToSeriviceWithSuccess(convertingContent(&VZShopService::convertToRankListData, std::move(success)),
                            std::move(failure));
}

// The caller receives the answer as it came, with no conversion to records.
void VZShopService::getShopRankTime(const json&, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_list_show_time";
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZShopService::getShopRegister(const json& parameters, Success success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/apply_store";
  auto& form = queryDictionary();
  copyKeys(form, parameters,
           {"name", "owner_realname", "address", "geoID", "phone_first", "phone_second", "licence", "city", "area"});
  // Coordinates are kept out of the plain copy because they have to go out as numbers. An absent
  // key is not sent, but a present one that cannot be read goes out as 0.
  for (const char* key : {"latitude", "longitude"}) {
    if (parameters.contains(key)) form[key] = coordinate(parameters[key]);
  }
  // The current user is sent as both creator and updater; without a user id both keys are left
  // out.
  if (auto user = GlobalDataModel::sharedInstance()->userId()) {
    form["create_user_id"] = *user;
    form["update_user_id"] = *user;
  }
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

// Takes over the store id alone; other parameters the caller passes are dropped.
void VZShopService::getShopInformation(const json& parameters, ShopSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_one_store";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendToSeriviceWithSuccess(convertingContent(&VZShopService::convertToShopProfileItem, std::move(success)),
                            std::move(failure));
}

void VZShopService::getShopList(const json& parameters, bool loadMore, PostsSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_show";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendPage(&VZShopService::shopListPage_, loadMore, 12,
           convertingContent(&VZShopService::convertToShopPostItemArray, std::move(success)), std::move(failure));
}

// Only the keys listed here reach the form, so a new field of the claim must be added to this list
// to be sent.
void VZShopService::storeClaim(const json& parameters, Success success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/create_store_audit";
  copyKeys(queryDictionary(), parameters,
           {"store_id", "image_list", "store_telephone", "license_image", "owner_real_name", "owner_mobilephone",
            "owner_email"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

// Shares its path with getGoodsDetailMoreGoods. This one pages through the goods by its own
// counter, newest first.
void VZShopService::getStoreAllGoods(const json& parameters, bool laodMore, GoodsListSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_goods";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  queryDictionary()["sort"] = "create_time*desc";
  sendPage(&VZShopService::storeGoodsIndex_, laodMore, 20,
           convertingContent(&VZShopService::convertToStoreAllGoods, std::move(success)), std::move(failure));
}

void VZShopService::checkStoreRedPackets(const json& parameters, Success success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/check_store_red_packets_status";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZShopService::getStoreSpecialGoods(const json& parameters, GoodsSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_goods_info";
  copyKeys(queryDictionary(), parameters, {"goods_id", "store_id"});
  sendToSeriviceWithSuccess(readingContent(std::move(success), &lq::modelOfClass<VZSubscribeListItem>),
                            std::move(failure));
}

void VZShopService::getGoodsSnapshot(const json& parameters, SnapshotSuccess success, Failure failure) {
  // Decided now and captured as a bool, because `parameters` is a reference that may be gone when
  // the answer arrives. The is_object test is needed since value() throws on anything else.
  const bool voucher = parameters.is_object() && parameters.value("type", json()) == "voucher";
  query()["requestMethod"] = "mapi/get_goods_snapshot";
  copyKeys(queryDictionary(), parameters, {"order_id"});
  // The lambda states its return type because the branches give pointers to different records, and
  // both have to become a Snapshot.
  sendToSeriviceWithSuccess(readingContent(std::move(success),
                                           [voucher](const json& content) -> Snapshot {
                                             if (voucher) return recordByName<VZCouponsItem>(content);
                                             return lq::modelOfClass<VZSubscribeListItem>(content);
                                           }),
                            std::move(failure));
}

// Technicians, group deals, evaluations, booked times, more goods, shops serving at home.

void VZShopService::getStoreNailList(const json& parameters, bool laodMore, UsersSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_manicurists";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendPage(&VZShopService::storeNailIndex_, laodMore, 10,
           convertingContent(&VZShopService::convertToStoreNail, std::move(success)), std::move(failure));
}

void VZShopService::getStoreManicurists(const json& parameters, bool laodMore, ManicuristsSuccess success,
                                        Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_manicurists";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendPage(&VZShopService::manicuristsIndex_, laodMore, 4,
           readingContent(std::move(success), &lq::modelsByName<VZManicuristsItem>), std::move(failure));
}

// The location goes under "user_longitude" and "user_latitude", unlike getSearchShop, which sends
// the bare names.
void VZShopService::getPlatforeCouponsStore(const json& parameters, bool laodMore, ShopsSuccess success,
                                            Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_platform_coupons_store";
  copyKeys(queryDictionary(), parameters, {"coupons_id", "user_longitude", "user_latitude"});
  sendPage(&VZShopService::platformIndex_, laodMore, 10,
           readingContent(std::move(success), &lq::modelsByName<VZShopProfileItem>), std::move(failure));
}

void VZShopService::getCouponsDetail(const json& parameters, CouponsSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_coupons_info";
  copyKeys(queryDictionary(), parameters, {"coupons_id"});
  // recordByName gives an empty record, not null, when the content is no object, so a non-null
  // item does not prove that details were found.
  sendToSeriviceWithSuccess(readingContent(std::move(success), &recordByName<VZCouponsItem>), std::move(failure));
}

// Has no early return: the request goes out even when the parameters are empty, and a problem is
// then left to the answer.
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

// The type set beforehand picks both the path and the id that must be present. With type 1 the
// parameters need "goods_id"; if they hold only "store_id", the method returns without sending.
void VZShopService::getEvatulation(const json& parameters, bool loadMore, EvaluationsSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  const EvaluationKind* kind = evaluationKind(evalutionType_);
  if (!kind || !parameters.contains(kind->idKey)) return;
  query()["requestMethod"] = kind->listPath;
  copyKeys(queryDictionary(), parameters, {kind->idKey, "require_type", "grade_type"});
  sendPage(&VZShopService::evalutionIndex_, loadMore, 10,
           readingContent(std::move(success),
                          [](const json& content) {
                            // The evaluations are not the content itself but its "list_data"
                            // member.
                            return lq::modelsByName<VZEvalutionItem>(vzanswer::member(content, "list_data"));
                          }),
           std::move(failure));
}

// Uses the same type as getEvatulation but the summary path, and tests only the type, not whether
// the id is present.
void VZShopService::getEvaluationInfo(const json& parameters, EvaluationSuccess success, Failure failure) {
  const EvaluationKind* kind = evaluationKind(evalutionType_);
  if (!kind) return;
  query()["requestMethod"] = kind->infoPath;
  copyKeys(queryDictionary(), parameters, {kind->idKey});
  sendToSeriviceWithSuccess(readingContent(std::move(success), &recordByName<VZEvalutionItem>), std::move(failure));
}

// Works for goods whatever the evaluation type is. The answer carries a count beside the
// evaluation, and the count decides whether there is a record to hand over.
void VZShopService::getOneGoodsEvaluation(const json& parameters, EvaluationSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_one_goods_evaluation";
  copyKeys(queryDictionary(), parameters, {"goods_id"});
  sendToSeriviceWithSuccess(
      readingContent(std::move(success),
                     [](const json& content) -> std::shared_ptr<VZEvalutionItem> {
                       // A missing or unreadable count is taken as 0, so the caller gets null for
                       // "no evaluation" instead of a blank record.
                       if (lq::convert::integerOf(vzanswer::member(content, "count")).value_or(0) < 1) return nullptr;
                       return recordByName<VZEvalutionItem>(vzanswer::member(content, "evaluation"));
                     }),
      std::move(failure));
}

void VZShopService::getTimePlanWeek(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/timeplan/week";
  copyKeys(queryDictionary(), parameters, {"store_id"});
  sendToSeriviceWithSuccess(handingContent(std::move(success)), std::move(failure));
}

// One request without a page counter: the caller chooses "page_size", the best-selling goods come
// first, and the position of getStoreAllGoods in its own list is not disturbed.
void VZShopService::getGoodsDetailMoreGoods(const json& parameters, GoodsListSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/get_store_goods";
  copyKeys(queryDictionary(), parameters, {"store_id", "page_size"});
  queryDictionary()["sort"] = "sales_num*desc";
  sendToSeriviceWithSuccess(readingContent(std::move(success), &lq::modelsOfClass<VZSubscribeListItem>),
                            std::move(failure));
}

void VZShopService::searchStoreListToHome(const json& parameters, bool loadMore, ShopsSuccess success,
                                          Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/search_home_store";
  auto& form = queryDictionary();
  // Unlike the other searches this one passes on whatever the caller gives. The order matters:
  // addCity must follow, so that the shortened city replaces the raw one, and sendPage later
  // overwrites a page index or size copied here.
  for (auto it = parameters.begin(); it != parameters.end(); ++it) form[it.key()] = it.value();
  addCity(form, parameters);
  sendPage(&VZShopService::storeListToHomeIndex_, loadMore, 12,
           convertingContent(&VZShopService::convertToDistanceData, std::move(success)), std::move(failure));
}
