#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

class VZImageItem;
class VZTagImageItem;
class VZUserInfoItem;

// The playable form of a video block.
class VZVideoItem : public kit::Object {
 public:
  std::optional<std::string> firstKeyFrame;  // the still shown before playing
  std::optional<std::string> videoUrl;       // the last address ending in "sd.mp4"; empty when none does
};

// One linked goods: a "url" block, or one entry of a group.
class VZUrlOfDetailTextItem : public kit::Object {
 public:
  std::shared_ptr<VZImageItem> imageItem;  // from "image_id", "width", "height"
  std::optional<std::string> title;
  std::optional<std::string> url;
  std::optional<std::string> price;
};

// A titled group of linked goods.
class VZGroupOfDetailTextItem : public kit::Object {
 public:
  std::optional<std::string> groupTitle;
  std::vector<std::shared_ptr<VZUrlOfDetailTextItem>> groupListArray;
};

// One block of a tutorial; which fields are set depends on `type` ("text", "image", "video",
// "url", "group"; any other type sets nothing else).
class VZImageTextDetailItem : public kit::Object {
 public:
  std::optional<std::string> type;
  std::optional<std::string> imageTextDescription;
  std::shared_ptr<VZImageItem> imageItem;
  std::optional<int64_t> videoId;
  std::shared_ptr<VZVideoItem> videoItem;
  std::shared_ptr<VZUrlOfDetailTextItem> urlItem;
  std::shared_ptr<VZGroupOfDetailTextItem> groupItem;
};

// One tutorial: an article of typed blocks with its cover, themes, author and counters, as the
// post-info answer gives it.
class VZImageTextItem : public kit::Object {
 public:
  std::optional<int64_t> imageTextId;
  std::optional<std::string> title;
  std::optional<std::string> abstract;
  std::shared_ptr<VZImageItem> coverImageItem;
  // The blocks in their order; unset when the answer's "post_content" is not an object.
  std::optional<std::vector<std::shared_ptr<VZImageTextDetailItem>>> detailArray;
  std::vector<std::shared_ptr<VZVideoItem>> videoArray;  // the video of every video block, in order
  // Unset when the answer has no "theme_info" object.
  std::optional<std::vector<std::shared_ptr<VZTagImageItem>>> themeArray;
  std::shared_ptr<VZUserInfoItem> user_info;  // always made
  std::optional<int64_t> like_num;
  std::optional<int64_t> comment_num;
  bool isLiked = false;
  bool has_collected = false;
  std::optional<int64_t> place_id;
  std::optional<std::string> create_time;
  std::optional<std::string> update_time;
};
