#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

class VZImageItem;
class VZUserInfoItem;

// The banner of the whole system: a picture banner with a type and a target, or a channel of
// the Find tab (key, title, picture). Filled field by field; every field may be unset. A tap is
// routed by VZBaseVC::showBannerVC on `banner_type`: "link_1" a web page (`detail` is the
// address), "link_2" an in-app target (`detail` ends in "?key=value"), anything else the
// image-text post `jump_id`.
// Its mapping reads both shapes: the banner keys ("ext_info" holds the three counts, "image_list"
// the pictures) and the channel keys ("image_info" is the channel's picture).
class VZBannerItem : public VZModelItem {
 public:
  std::optional<std::string> banner_type;
  std::optional<std::string> detail;
  std::optional<int64_t> belike_num;
  std::optional<int64_t> fans_num;
  std::vector<std::shared_ptr<VZImageItem>> image_list;
  std::optional<int64_t> jump_id;
  std::optional<int64_t> source_user_id;
  std::shared_ptr<VZUserInfoItem> source_user_info;
  std::optional<std::string> title;
  std::optional<int64_t> comment_num;
  std::optional<std::string> create_time;
  std::optional<std::string> channel;
  std::optional<std::string> channel_title;
  std::shared_ptr<VZImageItem> bannerImage;

  const lq::ModelSchema* schema() const override;
};
