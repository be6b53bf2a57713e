#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

class VZEvalutionItem;
class VZImageItem;
class VZShopProfileItem;
class VZUserInfoItem;

// One post as the post page shows it: its kind, text, pictures, tags, shop, counts, the viewer's
// like and collect state, the author and, for a share-order post, the evaluation it shows. A plain
// record: the post service and the follow-feed converters fill it, the screens read it.
class VZNewPostDetail1Item : public kit::Object {
 public:
  std::optional<int64_t> post_id;
  std::optional<std::string> post_type;  // "post", "plot" or "topic"
  std::optional<std::string> title;
  std::optional<std::string> topic_title;
  std::optional<std::string> post_content;  // the follow feed's text
  std::optional<std::string> create_time;
  std::shared_ptr<VZImageItem> postImageItem;            // the picture of a "post"
  std::vector<std::shared_ptr<VZImageItem>> imageArray;  // the pictures of a "plot" or "topic"
  std::shared_ptr<VZImageItem> image_info;
  std::vector<std::string> tagArray;
  std::optional<int64_t> like_num;
  std::optional<int64_t> comment_num;
  std::optional<int64_t> collect_num;
  std::optional<int64_t> isLiked;  // read by its truth value
  bool has_collected = false;
  std::shared_ptr<VZUserInfoItem> user_info;
  std::shared_ptr<VZShopProfileItem> shopProfileItem;
  std::optional<int64_t> store_id;
  std::optional<std::string> store_name;
  std::optional<int64_t> store_audit;
  std::optional<int64_t> place_id;
  std::optional<std::string> price;  // the decimal as the service sends it, e.g. "68" or "12.5"
  bool is_share_order = false;
  std::optional<int64_t> evaluate_id;
  std::shared_ptr<VZEvalutionItem> evalutionItem;
};
