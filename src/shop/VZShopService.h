#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <variant>
#include <vector>

#include "service/VZBaseNetService.h"

class VZShopProfileItem;
class VZPostDetailItem;
class VZSubscribeListItem;
class VZCouponsItem;
class VZUserInfoItem;
class VZManicuristsItem;
class VZEvalutionItem;
class VZStoreGoodsItem;
class VZFeedPostItem;
class VZBannerItem;

// The shops service: shops and their lists, rankings, a shop's posts and goods, one goods, an
// order's goods snapshot, red packets, technicians, group deals, evaluations and booked times.
//
// Every request follows one frame: an operation with a guard does nothing at all (sends nothing,
// calls no block, keeps its counter) for an empty dictionary; a paged request asks for page 0 when
// `loadMore` is false and for the page after the last one that arrived when it is true, and its
// counter takes the page's index only when that page arrived, so a failed page is asked for again;
// only the keys the caller's dictionary holds are sent; the failure block gets the base's error
// and reply unchanged.
class VZShopService : public VZBaseNetService {
 public:
  using ShopList = std::vector<std::shared_ptr<VZShopProfileItem>>;
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;
  using GoodsList = std::vector<std::shared_ptr<VZSubscribeListItem>>;
  using UserList = std::vector<std::shared_ptr<VZUserInfoItem>>;
  using ManicuristList = std::vector<std::shared_ptr<VZManicuristsItem>>;
  using EvaluationList = std::vector<std::shared_ptr<VZEvalutionItem>>;
  using FeedPostList = std::vector<std::shared_ptr<VZFeedPostItem>>;
  using BannerList = std::vector<std::shared_ptr<VZBannerItem>>;
  // An order's goods snapshot: a group deal for a voucher, else a goods.
  using Snapshot = std::variant<std::shared_ptr<VZCouponsItem>, std::shared_ptr<VZSubscribeListItem>>;

  using ShopsSuccess = Reply<ShopList>;
  using ShopSuccess = Reply<std::shared_ptr<VZShopProfileItem>>;
  using PostsSuccess = Reply<PostList>;
  using GoodsListSuccess = Reply<GoodsList>;
  using GoodsSuccess = Reply<std::shared_ptr<VZSubscribeListItem>>;
  using SnapshotSuccess = Reply<Snapshot>;
  using UsersSuccess = Reply<UserList>;
  using ManicuristsSuccess = Reply<ManicuristList>;
  using CouponsSuccess = Reply<std::shared_ptr<VZCouponsItem>>;
  using EvaluationsSuccess = Reply<EvaluationList>;
  // The evaluation, or nothing (the newest evaluation of a goods that has none).
  using EvaluationSuccess = Reply<std::shared_ptr<VZEvalutionItem>>;

  // Shops and shop lists.
  // "mapi/get_store_distance", 12 a page: "city" without its suffix and that city's "geoID", the
  // flag keys "subscribe_order", "recommend_order", "is_coupons", "is_red", "store_verify" as "1"
  // whatever their value, "longitude" only with "latitude".
  void getSearchShop(const nlohmann::json& parameters, bool loadMore, ShopsSuccess success, Failure failure);
  // "mapi/local_shop", 12 a page: "city" as "-" and the name less one final "市" or "省"; nothing
  // is sent without "city".
  void getRecommendShop(const nlohmann::json& parameters, bool laodMore, ShopsSuccess success, Failure failure);
  // The rankings read no parameter.
  void getShopRankList(const nlohmann::json& parameters, PostsSuccess success, Failure failure);
  void getShopRankCity(const nlohmann::json& parameters, ShopsSuccess success, Failure failure);
  void getShopRankTime(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/apply_store": "latitude" and "longitude" as numbers (0 for what reads as none), the
  // signed-in user as "create_user_id" and "update_user_id".
  void getShopRegister(const nlohmann::json& parameters, Success success, Failure failure);
  void getShopInformation(const nlohmann::json& parameters, ShopSuccess success, Failure failure);
  // A shop's posts, 12 a page.
  void getShopList(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  void storeClaim(const nlohmann::json& parameters, Success success, Failure failure);
  // A shop's goods, newest first, 20 a page.
  void getStoreAllGoods(const nlohmann::json& parameters, bool laodMore, GoodsListSuccess success, Failure failure);
  // The whole reply; its "content" is non-zero when the shop has red packets to hand out.
  void checkStoreRedPackets(const nlohmann::json& parameters, Success success, Failure failure);
  void getStoreSpecialGoods(const nlohmann::json& parameters, GoodsSuccess success, Failure failure);
  // "type" "voucher" asks for a group deal; "type" itself is not sent.
  void getGoodsSnapshot(const nlohmann::json& parameters, SnapshotSuccess success, Failure failure);

  // Technicians, group deals, evaluations, booked times, more goods, shops serving at home.
  void getStoreNailList(const nlohmann::json& parameters, bool laodMore, UsersSuccess success, Failure failure);
  void getStoreManicurists(const nlohmann::json& parameters, bool laodMore, ManicuristsSuccess success,
                           Failure failure);
  void getPlatforeCouponsStore(const nlohmann::json& parameters, bool laodMore, ShopsSuccess success, Failure failure);
  void getCouponsDetail(const nlohmann::json& parameters, CouponsSuccess success, Failure failure);
  void createEvaluation(const nlohmann::json& parameters, Success success, Failure failure);
  // Whether the user's order ("order_id") is evaluated: "mapi/check_evaluation_status", the
  // answer handed on unchanged.
  void checkEvaluationStatus(const nlohmann::json& parameters, Success success, Failure failure);
  // The evaluations follow `evalutionType` (0 a shop, 1 a goods, 2 a group deal). A list needs the
  // id of its type; without it, or for another type, nothing is sent and no block is called.
  void getEvatulation(const nlohmann::json& parameters, bool loadMore, EvaluationsSuccess success, Failure failure);
  void getEvaluationInfo(const nlohmann::json& parameters, EvaluationSuccess success, Failure failure);
  void getOneGoodsEvaluation(const nlohmann::json& parameters, EvaluationSuccess success, Failure failure);
  // The reply's "content" as it is (its "week_busy_plan" and "service_time").
  void getTimePlanWeek(const nlohmann::json& parameters, Success success, Failure failure);
  // The shop's best sellers: "sort" is always "sales_num*desc"; the caller's "page_size" is needed.
  void getGoodsDetailMoreGoods(const nlohmann::json& parameters, GoodsListSuccess success, Failure failure);
  // Every entry of the caller's dictionary, "city" without its suffix with its "geoID", 12 a page.
  void searchStoreListToHome(const nlohmann::json& parameters, bool loadMore, ShopsSuccess success, Failure failure);

  // Converters of replies: each builds new records from one JSON shape and keeps nothing. A list
  // converter given anything but a list gives an empty list and skips elements that are no
  // objects.
  std::shared_ptr<VZShopProfileItem> convertToShopProfileItem(const nlohmann::json& shop) const;
  ShopList convertToDistanceData(const nlohmann::json& shops) const;
  ShopList convertToRankListData(const nlohmann::json& shops) const;
  PostList convertToShopPostItemArray(const nlohmann::json& posts) const;
  PostList converToPostItemArray(const nlohmann::json& posts) const;
  FeedPostList convertToShopPost(const nlohmann::json& posts) const;
  GoodsList convertToStoreAllGoods(const nlohmann::json& goods) const;
  UserList convertToStoreNail(const nlohmann::json& users) const;
  std::shared_ptr<VZStoreGoodsItem> getGoodsItem(const nlohmann::json& goods) const;
  // Always a new empty list.
  BannerList converToBannerArray(const nlohmann::json& anything) const;

  // What the shop lists send of a caller's parameters: "city" without its suffix with the
  // "geoID" of that city when the city table knows one, the `copied` keys as they are, and the
  // `flags` as "1".
  static void addShopQuery(nlohmann::json& form, const nlohmann::json& parameters,
                           std::initializer_list<const char*> copied, std::initializer_list<const char*> flags);
  // Shop records filled by property name, with the shop's id from the service's "id" when it has
  // one.
  static ShopList convertShops(const nlohmann::json& records);

  // The page counters: the index of the last page that arrived (0 at first).
  void setDistancePage(int32_t v) { distancePage_ = v; }
  int32_t recommendPage() const { return recommendPage_; }
  void setRecommendPage(int32_t v) { recommendPage_ = v; }
  int32_t shopListPage() const { return shopListPage_; }
  void setShopListPage(int32_t v) { shopListPage_ = v; }
  void setStoreListToHomeIndex(int32_t v) { storeListToHomeIndex_ = v; }
  int32_t searchIndex() const { return searchIndex_; }
  void setSearchIndex(int32_t v) { searchIndex_ = v; }
  void setStoreGoodsIndex(int32_t v) { storeGoodsIndex_ = v; }
  void setStoreNailIndex(int32_t v) { storeNailIndex_ = v; }
  void setManicuristsIndex(int32_t v) { manicuristsIndex_ = v; }
  void setPlatformIndex(int32_t v) { platformIndex_ = v; }
  int32_t evalutionIndex() const { return evalutionIndex_; }
  void setEvalutionIndex(int32_t v) { evalutionIndex_ = v; }
  void setGoodsEvalutionIndex(int32_t v) { goodsEvalutionIndex_ = v; }
  // What is evaluated: 0 a shop, 1 a goods, 2 a group deal. Set before each evaluation request.
  uint64_t evalutionType() const { return evalutionType_; }
  void setEvalutionType(uint64_t v) { evalutionType_ = v; }

 private:
  // Sends a paged request: "page_index" is 0 for a first page and the counter plus 1 for a next
  // one, "page_size" the operation's own; the counter takes the page's index when it arrives.
  void sendPage(int32_t VZShopService::*counter, bool loadMore, int64_t pageSize, Success done, Failure failure);

  int32_t distancePage_ = 0;
  int32_t recommendPage_ = 0;
  int32_t shopListPage_ = 0;
  int32_t storeListToHomeIndex_ = 0;
  int32_t searchIndex_ = 0;
  int32_t storeGoodsIndex_ = 0;
  int32_t storeNailIndex_ = 0;
  int32_t manicuristsIndex_ = 0;
  int32_t platformIndex_ = 0;
  int32_t evalutionIndex_ = 0;
  int32_t goodsEvalutionIndex_ = 0;
  uint64_t evalutionType_ = 0;
};
