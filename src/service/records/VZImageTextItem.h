#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

class VZImageItem;
class VZTagImageItem;
class VZUserInfoItem;

// The records of one tutorial. Each maps the keys of its own JSON object through its schema (a
// null or a value of the wrong kind leaves the field empty); the home service's converter builds
// the tutorial from them and adds what the article's structure decides (which block fills what,
// the post's list of videos, its themes and author).

// The playable form of a video block, from a block's "mediainfo".
class VZVideoItem : public VZModelItem {
 public:
  std::optional<std::string> firstKeyFrame;  // the still shown before playing: the first "keyFrames"
  std::optional<std::string> videoUrl;       // the last "urlList" address ending in "sd.mp4"; "" when none does

  const lq::ModelSchema* schema() const override;
};

// One linked goods: a "url" block, or one entry of a group.
class VZUrlOfDetailTextItem : public VZModelItem {
 public:
  std::shared_ptr<VZImageItem> imageItem;  // from "image_id", "width", "height"; made by the first of them
  std::optional<std::string> title;
  std::optional<std::string> url;
  std::optional<std::string> price;

  const lq::ModelSchema* schema() const override;
};

// A titled group of linked goods.
class VZGroupOfDetailTextItem : public VZModelItem {
 public:
  std::optional<std::string> groupTitle;                               // "title"
  std::vector<std::shared_ptr<VZUrlOfDetailTextItem>> groupListArray;  // the "url" entries of "meta_list"

  const lq::ModelSchema* schema() const override;
};

// One block of a tutorial; which fields are set depends on `type` ("text", "image", "video",
// "url", "group"; any other type sets nothing else). Its schema reads "type" only: the converter
// fills the rest by the type.
class VZImageTextDetailItem : public VZModelItem {
 public:
  std::optional<std::string> type;
  std::optional<std::string> imageTextDescription;
  std::shared_ptr<VZImageItem> imageItem;
  std::optional<int64_t> videoId;
  std::shared_ptr<VZVideoItem> videoItem;
  std::shared_ptr<VZUrlOfDetailTextItem> urlItem;
  std::shared_ptr<VZGroupOfDetailTextItem> groupItem;

  const lq::ModelSchema* schema() const override;
};

// One tutorial: an article of typed blocks with its cover, themes, author and counters, as the
// post-info answer gives it. Its schema reads the counters, flags, times, the cover and the title
// and abstract inside "post_content".
class VZImageTextItem : public VZModelItem {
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

  const lq::ModelSchema* schema() const override;
};
