/*
 * Turns the caller's dictionary into a request form and the JSON reply into lists of models. A
 * request is built in two places of the base, the service path in query() and the keys in
 * queryDictionary(), and both must be filled before the send call that takes the callbacks. The
 * general search picks its keys and its page counter by searchType_, while the reply's own "pool"
 * picks the converter. Hot-word requests mostly share sendHotWords, and both goods lists share
 * sendGoods. Paged requests write their counter only in the success block, just before the
 * caller's block runs.
 */
#include "search/VZSearchService.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/parsing/VZCityParse.h"
#include "service/parsing/VZPostResults.h"
#include "service/records/VZGoodsPromotionItem.h"
#include "service/records/VZHotCityItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textOf;
using vzanswer::member;

namespace {

// The page a request asks for: 0 for a first page, the one after the last that arrived for a
// next page.
int64_t pageToAsk(int64_t counter, bool loadMore) {
  // With the counter at 2, a next page is 3 and a first page is 0. At -1, before anything arrived,
  // both give 0.
  return loadMore ? counter + 1 : 0;
}

// The base's rules of the caller's dictionary.
using Form = VZBaseNetService;

// The shop search's keys, in the order the service reads them.
void addShopKeys(json& form, const json& d) {
  auto& strings = *VZStringUtil::shareInstance();
  if (Form::hasKey(d, "city")) {
    // The suffix is taken off first because the short name is both sent and used for the city
    // lookup. "geoID" is added only when the lookup finds an item with a filled geo_id.
    auto city = VZStringUtil::getCityNameWithOutSuffix(textOf(d["city"]).value_or(""));
    form["city"] = city;
    if (auto item = VZCityParse::sharedInstance()->getItemWithCityName(city); item && strings.isNONil(item->geo_id))
      form["geoID"] = *item->geo_id;
  }
  Form::copyKeys(form, d, {"province"});
  if (Form::hasKey(d, "county"))
    form["county"] = VZStringUtil::getCityNameWithOutSuffix(textOf(d["county"]).value_or(""));
  Form::copyKeys(form, d, {"create_order"});
  // The caller's value is not read: a present flag goes out as "1", so a flag is turned off by
  // leaving its key out, not by passing 0.
  for (const char* flag : {"subscribe_order", "recommend_order"})
    if (Form::hasKey(d, flag)) form[flag] = "1";
  Form::copyKeys(form, d, {"is_subscribe"});
  for (const char* flag : {"is_coupons", "is_red", "store_verify"})
    if (Form::hasKey(d, flag)) form[flag] = "1";
  // The caller's "geoID" is handled after the one looked up from the city, so the order of the two
  // steps matters when both are there.
  Form::copyKeys(form, d, {"store_type", "search_key", "geoID", "store_name"});
  // A longitude is sent only along with a latitude; given alone it is dropped.
  if (Form::hasKey(d, "latitude")) {
    form["latitude"] = d["latitude"];
    if (Form::hasKey(d, "longitude")) form["longitude"] = d["longitude"];
  }
}

// Entries that are not objects, or that mapInto refuses, are dropped, so the result can be shorter
// than the list and positions in the two need not match. Anything but an array gives an empty
// vector.
template <class Item>
std::vector<std::shared_ptr<Item>> mapped(const json& list) {
  std::vector<std::shared_ptr<Item>> items;
  if (!list.is_array()) return items;
  for (const json& element : list) {
    if (!element.is_object()) continue;
    auto item = kit::make<Item>();
    if (lq::mapInto(*item, element)) items.push_back(item);
  }
  return items;
}

// Made on the device for a kind without a hot-word path; getHotSearchResult hands it to the
// failure block without sending a request.
kit::Error noHotWords() {
  return kit::Error{"mapi/hot_search_tags", -1, "no hot words for this kind of search"};
}

// A general search's block that hands the caller the list of the kind it wants.
template <class List>
VZSearchService::Reply<VZSearchService::SearchResult> listOf(VZBaseNetService::Reply<List> block,
                                                             List VZSearchService::SearchResult::*list) {
  // The member pointer chooses one list of the result. The other lists are not looked at, so a
  // caller that wants shops gets an empty list when the reply's pool was "post". An unset block is
  // skipped here, since search() sees only this wrapper, which is always set.
  return [block = std::move(block), list](const std::string& path, const VZSearchService::SearchResult& result) {
    if (block) block(path, result.*list);
  };
}

}  // namespace

// Gives a pointer into this object, so whoever keeps it past the call must also keep the service
// alive. Kinds outside 0 to 3 have no counter; search() then uses page 0 and records nothing.
int64_t* VZSearchService::counterOfKind() {
  switch (searchType_) {
    case 0:
      return &postIndex_;
    case 1:
      return &storeIndex_;
    case 2:
      return &userIndex_;
    case 3:
      return &coureseIndex_;
    default:
      return nullptr;
  }
}

// The counter and the page are fixed when the request is built, so a change of searchType_ while
// it is under way does not move another kind's counter. Two next pages asked before the first one
// arrives ask for the same page: with the counter at 0, both ask for 1.
void VZSearchService::search(const json& d, bool loadMore,
                             std::function<void(const std::string&, const SearchResult&)> done, Failure failure) {
  if (isEmptyDictionary(d)) return;
  query()["requestMethod"] = "mapi/search";
  int64_t* counter = counterOfKind();
  const int64_t page = counter ? pageToAsk(*counter, loadMore) : 0;
  auto& form = queryDictionary();
  switch (searchType_) {
    case 0:
      copyKeys(form, d, {"search_key"});
      form["order"] = searchRule_ == 1 ? "like_num" : "post_id";
      // With no signed-in id the key is simply left off and the search still goes out.
      if (searchUser_ == 1) {
        if (auto id = GlobalDataModel::sharedInstance()->userId()) form["user_id"] = *id;
      }
      form["page_index"] = page;
      copyKeys(form, d, {"user_id"});
      form["page_size"] = 12;
      form["pool"] = "post";
      break;
    case 1:
      addShopKeys(form, d);
      form["page_index"] = page;
      form["page_size"] = 50;
      form["pool"] = "store";
      break;
    case 2:
      copyKeys(form, d, {"search_key"});
      form["page_index"] = page;
      form["page_size"] = 12;
      form["pool"] = "user";
      break;
    case 3:
      // Tutorials come from the same "post" pool as posts, narrowed by the post type, but count
      // their pages in a counter of their own.
      form["post_type"] = "slide";
      form["page_index"] = page;
      copyKeys(form, d, {"search_key"});
      form["page_size"] = 10;
      form["pool"] = "post";
      break;
    default:
      break;
  }
  auto self = this->self<VZSearchService>();
  // The captured self keeps the service alive until the reply, which the raw counter pointer and
  // the converter rely on. The counter is set before the caller's block, so that block can ask for
  // the next page right away.
  sendToSeriviceWithSuccess(
      [self, counter, page, done = std::move(done)](const std::string& path, const json& response) {
        if (counter) *counter = page;
        const SearchResult result = self->convertToSearchResult(member(response, "content"));
        if (done) done(path, result);
      },
      std::move(failure));
}

// The overload chooses only which list is handed over. What is searched still depends on
// searchType_, so setSearchType must have been called with the matching kind before.
void VZSearchService::searchFromService(const json& d, bool loadMore, PostsSuccess success, Failure failure) {
  search(d, loadMore, listOf(std::move(success), &SearchResult::posts), std::move(failure));
}

void VZSearchService::searchFromService(const json& d, bool loadMore, ShopsSuccess success, Failure failure) {
  search(d, loadMore, listOf(std::move(success.block), &SearchResult::shops), std::move(failure));
}

void VZSearchService::searchFromService(const json& d, bool loadMore, UsersSuccess success, Failure failure) {
  search(d, loadMore, listOf(std::move(success.block), &SearchResult::users), std::move(failure));
}

// Passes the whole result on, for callers that must look at the pool themselves.
void VZSearchService::searchFromService(const json& d, bool loadMore, ResultSuccess success, Failure failure) {
  search(d, loadMore, std::move(success.block), std::move(failure));
}

// Sends at once, so any form keys must already be in queryDictionary(), as getHotSearchTagsStore
// does.
void VZSearchService::sendHotWords(const char* path, Success success, Failure failure) {
  query()["requestMethod"] = path;
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

void VZSearchService::getHotSearchResult(const json&, Success success, Failure failure) {
  const char* path = nullptr;
  switch (searchType_) {
    case 0:
      path = "mapi/hot_search_tags";
      break;
    case 1:
      path = "mapi/hot_search_tags_store";
      break;
    case 2:
      path = "mapi/hot_search_tags_user";
      break;
    case 4:
      path = "mapi/hot_search_tags_goods";
      break;
    default:
      // The failure block runs before this method returns, so the caller must have everything its
      // block touches ready before the call.
      if (failure) failure(noHotWords(), json());
      return;
  }
  sendHotWords(path, std::move(success), std::move(failure));
}

void VZSearchService::getHotSearchTagsUser(const json&, Success success, Failure failure) {
  sendHotWords("mapi/hot_search_tags_user", std::move(success), std::move(failure));
}

void VZSearchService::getHotSearchTagsGoods(const json&, Success success, Failure failure) {
  sendHotWords("mapi/hot_search_tags_goods", std::move(success), std::move(failure));
}

void VZSearchService::getHotSearchTagsStore(const json& parameters, Success success, Failure failure) {
  copyKeys(queryDictionary(), parameters, {"city", "geoID"});
  sendHotWords("mapi/hot_search_tags_store", std::move(success), std::move(failure));
}

// Cannot go through sendHotWords, because it is sent with the base's architect call instead of the
// usual one.
void VZSearchService::getStoreToHomeSearchHotKey(const json&, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/hot_search_tags_store_tohome";
  sendToArchitectSeriviceWithSuccess(std::move(success), std::move(failure));
}

std::vector<std::string> VZSearchService::hotWordsOf(const json& response) {
  std::vector<std::string> words;
  const json& content = member(response, "content");
  if (!content.is_array()) return words;
  // A list such as ["a", 3, "b"] gives "a" and "b"; the number is skipped, not turned into text.
  for (const json& word : content)
    if (word.is_string()) words.push_back(word.get<std::string>());
  return words;
}

void VZSearchService::checkTagVersion(const json& parameters, Success success, Failure failure) {
  if (!hasKey(parameters, "version")) return;
  query()["requestMethod"] = "mapi/check_tag_update";
  copyKeys(queryDictionary(), parameters, {"version", "need_old"});
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

// The counter must be a field of this service: the success block writes through the pointer, and
// its captured self is there only to keep that field alive.
void VZSearchService::sendGoods(const char* path, int64_t* counter, int64_t pageSize, const json& parameters,
                                bool loadMore, GoodsSuccess success, Failure failure) {
  const int64_t page = pageToAsk(*counter, loadMore);
  query()["requestMethod"] = path;
  auto& form = queryDictionary();
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) form[key] = value;
  // Written after the caller's keys, so a "page_index" or "page_size" in the dictionary cannot
  // override the page that the counter will record.
  form["page_index"] = page;
  form["page_size"] = pageSize;
  sendToSeriviceWithSuccess(
      [counter, page, self = this->self<VZSearchService>(), success = std::move(success)](const std::string& p,
                                                                                          const json& response) {
        *counter = page;
        const json& content = member(response, "content");
        // The goods come either as "content" itself or as "store_list" inside it; both shapes are
        // accepted.
        const json& list = content.is_object() ? member(content, "store_list") : content;
        GoodsList goods;
        if (list.is_array()) {
          for (const json& element : list) {
            if (!element.is_object()) continue;
            auto item = kit::make<VZSubscribeListItem>();
            // Goods that cannot be mapped are left out, so fewer than pageSize goods do not prove
            // that this was the last page.
            if (!lq::mapInto(*item, element)) continue;
            item->distance = getDistanceWithLat(member(element, "store_latitude"), member(element, "store_longitude"));
            goods.push_back(item);
          }
        }
        if (success) success(p, goods);
      },
      std::move(failure));
}

// Both paths count in styleIndex_, so after a change of isToHome_ a first page has to be asked
// before a next one.
void VZSearchService::getSearchStyle(const json& parameters, bool loadMore, GoodsSuccess success, Failure failure) {
  if (isEmptyDictionary(parameters)) return;
  sendGoods(isToHome_ ? "mapi/search_home_goods" : "mapi/search_goods", &styleIndex_, 10, parameters, loadMore,
            std::move(success), std::move(failure));
}

// With the index set to 1 from outside, loadMore asks for page 2.
void VZSearchService::getCommonGoodsList(const json& parameters, bool loadMore, GoodsSuccess success, Failure failure) {
  sendGoods("tapi/get_common_goods_list", &commonGoodsListIndex_, 20, parameters, loadMore, std::move(success),
            std::move(failure));
}

void VZSearchService::getBusinessAreaList(const json& parameters, Success success, Failure failure) {
  query()["requestMethod"] = "mapi/get_business_area_list";
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) queryDictionary()[key] = value;
  sendToSeriviceWithSuccess(handingContent(std::move(success)), std::move(failure));
}

void VZSearchService::getGoodsPromotionList(const json& parameters, PromotionsSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/get_goods_promotion_list";
  copyKeys(queryDictionary(), parameters, {"city", "geoID"});
  sendToSeriviceWithSuccess(readingContent(std::move(success), &mapped<VZGoodsPromotionItem>), std::move(failure));
}

VZSearchService::SearchResult VZSearchService::convertToSearchResult(const json& content) const {
  SearchResult result;
  // The reply decides the converter, not searchType_. A missing pool reads as "", which matches no
  // branch.
  result.pool = textOf(member(content, "pool")).value_or("");
  const json& entries = member(content, "sqs");
  if (result.pool == "post") {
    result.posts = convertToPostResult(entries);
  } else if (result.pool == "user") {
    result.users = convertToUserResult(entries);
  } else if (result.pool == "store") {
    result.shops = convertToStoreResult(entries);
  }
  return result;
}

// Uses the column width at the moment the reply is converted, so setColWidth must be called before
// the posts arrive.
VZSearchService::PostList VZSearchService::convertToPostResult(const json& entries) const {
  return vzpostresults::convert(entries, colWidth_, vzpostresults::Videos::Keep);
}

VZSearchService::UserList VZSearchService::convertToUserResult(const json& entries) {
  UserList users;
  if (!entries.is_array()) return users;
  for (const json& e : entries) {
    if (!e.is_object()) continue;
    // The verified badge of a shop keeper's row reads "verify_status".
    users.push_back(VZUserInfoItem::fromAnswer(
        e, {"be_liked_num", "fans_num", "post_num", "follow_type", "sex", "signature", "user_email", "user_id",
            "user_image", "user_mobile", "user_name", "user_nick", "user_type", "verify_status"}));
  }
  return users;
}

// Gathers the wanted keys in a fresh object under the shop's property names, then builds the model
// from it. For example, {"id": 7, "is_coupons": 1} becomes {"store_id": 7, "store_Iscoupons": 1}.
VZSearchService::ShopList VZSearchService::convertToStoreResult(const json& entries) {
  // The entry's keys the shop takes, and the two it takes under other names.
  static const char* const kSame[] = {
      "post_image_id1",    "post_image_id2",     "place_id",       "store_address",   "store_area",      "store_city",
      "store_id",          "store_name",         "store_latitude", "store_longitude", "like_num",        "post_num",
      "store_phone_first", "store_phone_second", "store_status",   "store_audit",     "subscribe_count", "is_red",
      "store_type",        "store_logo",         "store_verify"};
  // The reply's key on the left, the shop's property on the right.
  static const std::pair<const char*, const char*> kRenamed[] = {{"is_coupons", "store_Iscoupons"},
                                                                 {"is_subscribe", "store_Issubscribe"}};
  ShopList shops;
  if (!entries.is_array()) return shops;
  for (const json& e : entries) {
    if (!e.is_object()) continue;
    json fields = json::object();
    for (const char* key : kSame)
      if (e.contains(key)) fields[key] = e[key];
    for (const auto& [key, property] : kRenamed)
      if (e.contains(key)) fields[property] = e[key];
    // The shop picker's answers name the shop's id "id".
    if (!e.contains("store_id") && e.contains("id")) fields["store_id"] = e["id"];
    auto shop = lq::modelByName<VZShopProfileItem>(fields);
    if (!shop) continue;
    // An explicit null counts as not verified and is written as 0; a missing key leaves the
    // model's own value.
    if (e.contains("store_verify") && e["store_verify"].is_null()) shop->store_verify = 0;
    shops.push_back(shop);
  }
  return shops;
}

// The location model may give no text; callers then get "0" rather than an empty optional.
std::string VZSearchService::getDistanceWithLat(const json& latitude, const json& longitude) {
  return VZLocationModel::shareIntance()->distanceTextWithLa(latitude, longitude).value_or("0");
}
