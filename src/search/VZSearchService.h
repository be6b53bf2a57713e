#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "service/VZBaseNetService.h"

class VZPostDetailItem;
class VZShopProfileItem;

// The search network service.
class VZSearchService : public VZBaseNetService {
 public:
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;
  using PostsSuccess = std::function<void(const std::string& path, const PostList& posts)>;
  using ShopList = std::vector<std::shared_ptr<VZShopProfileItem>>;
  // Wrapped, so that a callback (often a generic guarded lambda) picks the overload by type.
  struct ShopsSuccess {
    std::function<void(const std::string& path, const ShopList& shops)> block;
  };

  // What the next search asks for: type 0 posts, 1 shops, 2 users, 3 tutorials; rule 1 orders
  // posts by "like_num", any other by "post_id"; user 1 adds the signed-in user's id.
  void setSearchType(int32_t t) { searchType_ = t; }
  int32_t searchType() const { return searchType_; }
  void setSearchRule(uint32_t r) { searchRule_ = r; }
  uint32_t searchRule() const { return searchRule_; }
  void setSearchUser(int32_t u) { searchUser_ = u; }
  int32_t searchUser() const { return searchUser_; }

  // Posts ("mapi/search", pool "post", 12 a page): a first page asks for page 0, a next page for
  // the page after the last one that arrived. Nothing is sent for an empty dictionary.
  void searchFromService(const nlohmann::json& dictionary, bool loadMore, PostsSuccess success, Failure failure);
  // Shops ("mapi/search", pool "store", 50 a page), paged as the posts are.
  void searchFromService(const nlohmann::json& dictionary, bool loadMore, ShopsSuccess success, Failure failure);
  // "mapi/check_tag_update" with the caller's "version" and "need_old"; the whole reply.
  void checkTagVersion(const nlohmann::json& parameters, Success success, Failure failure);

  // The last post page that arrived (-1 before any).
  int64_t postIndex() const { return postIndex_; }

 private:
  int32_t searchType_ = 0;
  uint32_t searchRule_ = 0;
  int32_t searchUser_ = 0;
  int64_t postIndex_ = -1;
  int64_t shopIndex_ = -1;
};
