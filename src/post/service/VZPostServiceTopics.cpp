/*
 * Fetches the topics and the posts of one topic, and turns both answers into records. Each list
 * pages through sendPage with its own counter, so moving through the topics leaves the position in
 * a topic's posts alone. The topics arrive directly as an array in the content, while the posts
 * sit one level deeper under "post_list" and are unpacked in the answer block.
 */
#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "post/service/VZPostService.h"
#include "service/VZAnswer.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "service/records/VZUserInfoItem.h"

using json = nlohmann::json;
using lq::convert::integerOf;

using vzanswer::member, vzanswer::memberText;

namespace {

std::shared_ptr<VZPostDetailItem> topicPost(const json& entry) {
  auto post = kit::make<VZPostDetailItem>();
  post->post_id = integerOf(member(entry, "post_id"));
  post->post_type = memberText(entry, "post_type");
  post->setPost_content(memberText(entry, "post_content"));
  post->setCreate_time(memberText(entry, "create_time"));
  post->comment_num = integerOf(member(entry, "comment_num"));
  post->like_num = integerOf(member(entry, "like_num"));
  if (const auto& u = member(entry, "user_info"); u.is_object()) {
    auto user = kit::make<VZUserInfoItem>();
    lq::mapInto(*user, u);
    // Both fields receive the same user record, so a change made through one is seen through the
    // other.
    post->user_info = user;
    post->user = user;
  }
  if (const auto& list = member(entry, "image_list"); list.is_array()) {
    for (const auto& raw : list) {
      // The picture's type and name use other keys in this list, so they are read by hand after
      // the common reading.
      auto image = VZImageItem::fromAnswer(raw, "file_id");
      image->mime = memberText(raw, "type");
      image->filename = memberText(raw, "meta_id");
      post->image_list.push_back(image);
    }
  }
  return post;
}

}  // namespace

void VZPostService::getTopicPostWith(const json& parameters, bool loadMore, PostsSuccess success, Failure failure) {
  // "topic_id" is copied when given but is not required: a dictionary with entries but no topic id
  // still goes out.
  if (!fill({"mapi/get_topic_post", {}, {}, {"topic_id"}, true}, parameters)) return;
  sendPage(
      loadMore ? topicPostPage_ + 1 : 0, &VZPostService::topicPostPage_,
      [success = std::move(success)](const std::string& path, const json& response) {
        PostList posts;
        if (const auto& list = member(member(response, "content"), "post_list"); list.is_array())
          for (const auto& entry : list)
            if (entry.is_object()) posts.push_back(topicPost(entry));
        // Runs for an answer without a usable list too, with an empty vector, so the caller can
        // end its loading state.
        success(path, posts);
      },
      std::move(failure));
}

void VZPostService::getTopicEntrance(const json&, bool loadMore, TopicsSuccess success, Failure failure) {
  // The caller's dictionary is unused, so there is nothing to guard and the path is set directly.
  query()["requestMethod"] = "mapi/get_topic_list";
  queryDictionary()["page_size"] = 12;
  sendPage(loadMore ? topEntrancePage_ + 1 : 0, &VZPostService::topEntrancePage_,
           convertingContent(&VZPostService::convertToTopicItem, std::move(success)), std::move(failure));
}

VZPostService::TopicList VZPostService::convertToTopicItem(const json& content) const {
  TopicList topics;
  if (!content.is_array()) return topics;
  for (const auto& element : content) {
    if (!element.is_object()) continue;
    auto topic = kit::make<VZTopicEntranceItem>();
    topic->alert = memberText(element, "alert");
    topic->start_time = integerOf(member(element, "start_time"));
    topic->end_time = integerOf(member(element, "end_time"));
    topic->is_hot = integerOf(member(element, "is_hot"));
    topic->post_num = integerOf(member(element, "post_num"));
    topic->topic_name = memberText(element, "topic_name");
    // The topic's own "id" goes into this field.
    topic->toppic_id = integerOf(member(element, "id"));
    // An absent or unreadable flag counts as 0 and so as false; any other integer, such as 2, is
    // true.
    topic->is_open = integerOf(member(element, "is_open")).value_or(0) != 0;
    topic->topic_status = integerOf(member(element, "topic_status")).value_or(0) != 0;
    // An empty object leaves the picture unset.
    if (const auto& image = member(element, "topic_image"); image.is_object() && !image.empty())
      topic->topic_image = VZImageItem::fromAnswer(image, "file_id");
    topic->topic_channel_id = memberText(member(element, "extinfo"), "topic_channel_id");
    // The fields below come from this nested object, not from the topic itself.
    const auto& tag = member(element, "topic_tag");
    topic->facet_id = integerOf(member(tag, "facet_id"));
    topic->facet_name = memberText(tag, "facet_name");
    topic->language = memberText(tag, "language");
    topic->root_name = memberText(tag, "root_name");
    topic->root_id = integerOf(member(tag, "root_id"));
    topic->tag_type = integerOf(member(tag, "tag_type"));
    topic->tag_name = memberText(tag, "tag_name");
    topic->update_time = memberText(tag, "update_time");
    // The key is spelled this way in the answer, unlike the field; correcting it here would lose
    // the value.
    topic->create_time = memberText(tag, "creat_time");
    topics.push_back(topic);
  }
  return topics;
}
