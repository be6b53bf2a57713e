#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "service/VZBaseNetService.h"

class VZPostDetailItem;
class VZTopicEntranceItem;

// The post network service.
class VZPostService : public VZBaseNetService {
 public:
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;
  using TopicList = std::vector<std::shared_ptr<VZTopicEntranceItem>>;
  using PostsSuccess = std::function<void(const std::string& path, const PostList& posts)>;
  using TopicsSuccess = std::function<void(const std::string& path, const TopicList& topics)>;

  // A topic's posts ("mapi/get_topic_post" with "topic_id", no page size); nothing is sent for an
  // empty dictionary. A first page asks for page 0, a next page for the page after the last one
  // that arrived.
  void getTopicPostWith(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  // The topics ("mapi/get_topic_list", 12 a page); the dictionary is not read.
  void getTopicEntrance(const nlohmann::json& parameters, bool loadMore, TopicsSuccess success, Failure failure);
  TopicList convertToTopicItem(const nlohmann::json& content) const;
  int64_t topicPostPage() const { return topicPostPage_; }
  int64_t topEntrancePage() const { return topEntrancePage_; }

  // Uploads the picture set with setImageDataForUpLoading to "mapi/postimage" (multipart, one
  // try); the response's "content" holds the stored picture's "file_id" and "id". The dictionary
  // is not read.
  void sendImageWithDictionary(const nlohmann::json* dictionary, Success success, Failure failure);

 private:
  int64_t topicPostPage_ = -1, topEntrancePage_ = -1;
};
