#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "service/VZBaseNetService.h"

class VZFansItem;
class VZNewCommentItem;
class VZNewPostDetail1Item;
class VZPostDetailItem;
class VZTopicEntranceItem;

// The one service for posts: a post's detail, likers and comments, likes, comments, deletes,
// reports, publishing, picture uploads, topics and the share-order requests. An operation whose
// required keys are missing sends nothing and calls neither block. The paged operations keep their
// page in this object: a first page asks for 0, a next page for the one after the last page that
// arrived; a failed page leaves the counter where it was.
class VZPostService : public VZBaseNetService {
 public:
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;
  using TopicList = std::vector<std::shared_ptr<VZTopicEntranceItem>>;
  using CommentList = std::vector<std::shared_ptr<VZNewCommentItem>>;
  using FansList = std::vector<std::shared_ptr<VZFansItem>>;
  using PostsSuccess = Reply<PostList>;
  using TopicsSuccess = Reply<TopicList>;
  using CommentsSuccess = Reply<CommentList>;
  using FansSuccess = Reply<FansList>;
  // The post, or nothing for a kind other than "post", "plot" and "topic".
  using DetailSuccess = Reply<std::shared_ptr<VZNewPostDetail1Item>>;

  // "mapi/get_post_info" with "post_id".
  void sendGetPostDetailWithDictionary(const nlohmann::json& parameters, DetailSuccess success, Failure failure);
  // "mapi/get_comments": "post_id", "is_new" when a text, 11 a page.
  void sendGetPostCommentListWithDictionary(const nlohmann::json& parameters, bool loadMore, CommentsSuccess success,
                                            Failure failure);
  // "mapi/common_like": "post_id", 15 a page.
  void sendGetPostLikeListWithDictionary(const nlohmann::json& parameters, bool loadMore, FansSuccess success,
                                         Failure failure);
  // "mapi/like_action" and "mapi/unlike_action": "user_id" and "post_id".
  void sendPostLikeWithDictionary(const nlohmann::json& parameters, Success success, Failure failure);
  void sendPostUnLikeWithDictionary(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/create_comment": "comment_type", "post_id", "discuss_comment_id", "images" when a text,
  // "comment_content" and "comment_source" 3; the writer is known by the session.
  void sendPostReplayWithDictionary(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/delete_post": "post_id".
  void sendPostDeleteWithDictionary(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/report_message": "report_id", "report_type", "report_content".
  void reportPost(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/new_post": "post_content", "tags", "store_id", "collect_id", "price", each when given.
  void sendNewPostWithDictionary(const nlohmann::json& parameters, Success success, Failure failure);

  // Uploads the picture set with setImageDataForUpLoading to "mapi/postimage" (multipart); the
  // response's "content" holds the stored picture's "file_id" and "id". The dictionary is not
  // read. The retrying form makes up to five attempts and calls one block once.
  void sendImageWithDictionary(const nlohmann::json* dictionary, Success success, Failure failure);
  void sendImageWithRetryDictionary(const nlohmann::json* dictionary, Success success, Failure failure);

  // A topic's posts ("mapi/get_topic_post" with "topic_id", no page size); nothing is sent for an
  // empty dictionary.
  void getTopicPostWith(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  // The topics ("mapi/get_topic_list", 12 a page); the dictionary is not read.
  void getTopicEntrance(const nlohmann::json& parameters, bool loadMore, TopicsSuccess success, Failure failure);

  // "mapi/get_video_info" with "vid"; the success block receives the answer's "content".
  void getVideoPostDictionary(const nlohmann::json& parameters, Success success, Failure failure);
  // The share-order requests; the dictionary is not read.
  void getPostRewardRedPacket(const nlohmann::json& parameters, Success success, Failure failure);
  void sendToRecordUserSharedOrder(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/create_post" ("post_theme", "place_id", "post_content", "user_id" when given, with
  // "post_source" 2 and "post_type" 0) and "mapi/update_post" (the same four and "post_source",
  // "post_type", when given), sent as a form.
  void sendPostWithDictionary(const nlohmann::json& parameters, Success success, Failure failure);
  void sendUpdatePostWithDictionary(const nlohmann::json& parameters, Success success, Failure failure);

  // The conversions of the answers' "content".
  std::shared_ptr<VZNewPostDetail1Item> convertToDetailItem(const nlohmann::json& content) const;
  FansList convertToFansItem(const nlohmann::json& content) const;
  TopicList convertToTopicItem(const nlohmann::json& content) const;
  CommentList convertToCommentItem(const nlohmann::json& content) const;
  std::shared_ptr<VZPostDetailItem> convertToItem(const nlohmann::json& post) const;

  int64_t postCommentPage() const { return postCommentPage_; }
  int64_t postLikepage() const { return postLikepage_; }

 private:
  // A form request: the keys that must hold a value, the keys copied always and those copied when
  // given; `needsEntries` refuses an empty dictionary.
  struct Form {
    const char* path;
    std::initializer_list<const char*> required;
    std::initializer_list<const char*> always;
    std::initializer_list<const char*> whenGiven;
    bool needsEntries = false;
  };
  // Fills the form; false when a guard refused it (nothing is filled then).
  bool fill(const Form& form, const nlohmann::json& parameters);
  void send(const Form& form, const nlohmann::json& parameters, Success success, Failure failure);
  // Sends a paged request for `page`; `arrived` runs with the answer only when it came back, and
  // the counter takes the page then.
  void sendPage(int64_t page, int64_t VZPostService::*counter, Success arrived, Failure failure);

  int64_t postCommentPage_ = 0, postLikepage_ = 0, topicPostPage_ = 0, topEntrancePage_ = 0;
};
