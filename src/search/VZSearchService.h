#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/VZBaseNetService.h"

class VZGoodsPromotionItem;
class VZPostDetailItem;
class VZShopProfileItem;
class VZSubscribeListItem;
class VZUserInfoItem;

// The search network service: the general search of posts, shops, users and tutorials, the hot
// words of each kind, the tag catalogue check, the goods searches and the goods promotions.
// A screen keeps one object for its life, so that each kind's page counter carries from one page
// to the next. A counter is the last page of its kind that arrived (-1 before any): a first page
// asks for page 0, a next page for the one after the counter, and a failed page leaves it.
class VZSearchService : public VZBaseNetService {
 public:
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;
  using ShopList = std::vector<std::shared_ptr<VZShopProfileItem>>;
  using UserList = std::vector<std::shared_ptr<VZUserInfoItem>>;
  using GoodsList = std::vector<std::shared_ptr<VZSubscribeListItem>>;
  using PromotionList = std::vector<std::shared_ptr<VZGoodsPromotionItem>>;

  // What a general search answered, by the answer's "pool": "post" fills `posts`, "user"
  // `users`, "store" `shops`; any other pool leaves all three empty.
  struct SearchResult {
    std::string pool;
    PostList posts;
    UserList users;
    ShopList shops;
  };

  // The general search hands over the models of the kind the caller wants. Wrapped (but for the
  // posts), so that a callback, often a generic guarded lambda, picks the overload by type.
  using PostsSuccess = Reply<PostList>;
  struct ShopsSuccess {
    Reply<ShopList> block;
  };
  struct UsersSuccess {
    Reply<UserList> block;
  };
  struct ResultSuccess {
    Reply<SearchResult> block;
  };
  using GoodsSuccess = Reply<GoodsList>;
  using PromotionsSuccess = Reply<PromotionList>;

  // The kind of the general search and of the hot words: 0 posts, 1 shops, 2 users, 3 tutorials;
  // 4 styles (goods), for the hot words only.
  void setSearchType(int32_t t) { searchType_ = t; }
  int32_t searchType() const { return searchType_; }
  // Order of post results: 1 by "like_num", any other value newest first ("post_id").
  void setSearchRule(uint32_t r) { searchRule_ = r; }
  uint32_t searchRule() const { return searchRule_; }
  // 1: post searches send the signed-in user's id as "user_id".
  void setSearchUser(int32_t u) { searchUser_ = u; }
  // The goods search looks for goods served at home.
  void setIsToHome(bool v) { isToHome_ = v; }
  // Width of a waterfall column; post results get their heights for it.
  void setColWidth(double w) { colWidth_ = w; }
  double colWidth() const { return colWidth_; }

  // "mapi/search" for the kind of `searchType` (keys, page size and pool by kind). Nothing is
  // sent, and no block called, for an empty dictionary.
  void searchFromService(const nlohmann::json& dictionary, bool loadMore, PostsSuccess success, Failure failure);
  void searchFromService(const nlohmann::json& dictionary, bool loadMore, ShopsSuccess success, Failure failure);
  void searchFromService(const nlohmann::json& dictionary, bool loadMore, UsersSuccess success, Failure failure);
  void searchFromService(const nlohmann::json& dictionary, bool loadMore, ResultSuccess success, Failure failure);

  // The hot words of `searchType` (0, 1, 2, 4); the whole reply. A kind without a hot-word list
  // sends nothing and calls `failure` at once. The dictionary is not read.
  void getHotSearchResult(const nlohmann::json& unused, Success success, Failure failure);
  void getHotSearchTagsUser(const nlohmann::json& unused, Success success, Failure failure);
  void getHotSearchTagsGoods(const nlohmann::json& unused, Success success, Failure failure);
  // With the caller's "city" and "geoID" when present.
  void getHotSearchTagsStore(const nlohmann::json& parameters, Success success, Failure failure);
  // The at-home shop search's hot words, on the architect base.
  void getStoreToHomeSearchHotKey(const nlohmann::json& unused, Success success, Failure failure);
  // The words of a hot-word reply: its "content" when that is a list, its texts only; empty for
  // anything else.
  static std::vector<std::string> hotWordsOf(const nlohmann::json& response);

  // "mapi/check_tag_update" with the caller's "version" and "need_old"; the whole reply. Without
  // "version" nothing is sent and no block called.
  void checkTagVersion(const nlohmann::json& parameters, Success success, Failure failure);

  // Goods ("mapi/search_home_goods" when isToHome, else "mapi/search_goods", 10 a page) with the
  // caller's keys, each goods with its distance text. Nothing is sent for an empty dictionary.
  void getSearchStyle(const nlohmann::json& parameters, bool loadMore, GoodsSuccess success, Failure failure);
  // "mapi/get_business_area_list" with the caller's keys; `success` gets the reply's "content".
  void getBusinessAreaList(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_goods_promotion_list" with the caller's "city" and "geoID" when present.
  void getGoodsPromotionList(const nlohmann::json& parameters, PromotionsSuccess success, Failure failure);
  // "tapi/get_common_goods_list" with the caller's keys, 20 a page (sent also for no keys).
  void getCommonGoodsList(const nlohmann::json& parameters, bool loadMore, GoodsSuccess success, Failure failure);

  // The converters of the general search's "content".
  SearchResult convertToSearchResult(const nlohmann::json& content) const;
  // Posts of the types "post", "slide", "plot", "video" and "topic", with heights at colWidth.
  PostList convertToPostResult(const nlohmann::json& entries) const;
  static UserList convertToUserResult(const nlohmann::json& entries);
  static ShopList convertToStoreResult(const nlohmann::json& entries);
  // The distance text from the user to the point; "0" when either coordinate is missing.
  static std::string getDistanceWithLat(const nlohmann::json& latitude, const nlohmann::json& longitude);

  // The last page of each kind that arrived (-1 before any).
  int64_t postIndex() const { return postIndex_; }
  int64_t storeIndex() const { return storeIndex_; }
  int64_t userIndex() const { return userIndex_; }
  int64_t commonGoodsListIndex() const { return commonGoodsListIndex_; }
  // For a list whose first pages another screen has already fetched: the next page asked is the one
  // after `index`.
  void setCommonGoodsListIndex(int64_t index) { commonGoodsListIndex_ = index; }

 private:
  // Builds and sends "mapi/search" for the current kind; `done` gets the converted result.
  void search(const nlohmann::json& dictionary, bool loadMore,
              std::function<void(const std::string&, const SearchResult&)> done, Failure failure);
  int64_t* counterOfKind();
  void sendHotWords(const char* path, Success success, Failure failure);
  void sendGoods(const char* path, int64_t* counter, int64_t pageSize, const nlohmann::json& parameters, bool loadMore,
                 GoodsSuccess success, Failure failure);

  int32_t searchType_ = 0;
  uint32_t searchRule_ = 0;
  int32_t searchUser_ = 0;
  bool isToHome_ = false;
  double colWidth_ = 0;
  int64_t postIndex_ = -1, storeIndex_ = -1, userIndex_ = -1, coureseIndex_ = -1;
  int64_t styleIndex_ = -1, commonGoodsListIndex_ = -1;
};
