#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "service/VZBaseNetService.h"

class VZPostDetailItem;
class VZSingleAlbumItem;

// The albums' requests: create, edit and delete an album, add or move posts into one, remove
// posts from one, read one album and page through its posts. A dictionary that fails an
// operation's guard sends nothing and calls neither block (the operation answers false). The
// content list keeps its page here: a first page asks for 0, a next page for the one after the
// last page that arrived; a failed page leaves the counter where it was.
class VZAlbumService : public VZBaseNetService {
 public:
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;
  using AlbumList = std::vector<std::shared_ptr<VZSingleAlbumItem>>;
  using PostsSuccess = Reply<PostList>;
  using AlbumSuccess = Reply<std::shared_ptr<VZSingleAlbumItem>>;
  using AlbumsSuccess = Reply<AlbumList>;

  static constexpr int64_t kPageSize = 20;

  // "mapi/create_collect": "title", "detail" when given, "publish" always "publish".
  bool getCreateAlbum(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/update_collect": "title", "detail" and "collect_id" all required, "publish".
  bool getUpdateCollectInfo(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/delete_collect": "collect_id".
  bool getDeleteAlbum(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/add_collect_meta": "s_collect_id" and "type" when given, "t_collect_id", "meta_list".
  bool getAddAlbumContent(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/delete_meta_collect": "collect_id" and "meta_list" when given.
  bool getAlbumItemDelete(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_collect_list": "page_index", "page_size" 20, "collect_id" when given.
  bool getAlbumItmeList(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  // "mapi/get_one_collect": "collect_id"; the album with its owner.
  bool sendGetCollectUserInfo(const nlohmann::json& parameters, AlbumSuccess success, Failure failure);
  // "mapi/show_collects": "host_id"; the albums without owners.
  bool getAlbumList(const nlohmann::json& parameters, AlbumsSuccess success, Failure failure);

  // The conversions of the answers' "content".
  static AlbumList converToAlbumItem(const nlohmann::json& content);
  static std::shared_ptr<VZSingleAlbumItem> converToUserAlbumItem(const nlohmann::json& content);
  static PostList convertToCollectListItem(const nlohmann::json& content);

  // The text naming posts in an album request: "post_12,slide_34" — kind, "_", id, by the posts'
  // order; posts of a kind other than post, slide, plot and topic are left out.
  static std::string metaList(const PostList& posts);

 private:
  struct Form {
    const char* path;
    std::initializer_list<const char*> required;
    std::initializer_list<const char*> whenGiven;
    bool needsEntries = false;
    bool publish = false;
  };
  bool fill(const Form& form, const nlohmann::json& parameters);

  int64_t collectPage_ = 0;
};
