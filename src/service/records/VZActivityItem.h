#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

// One picture of an activity. Every property is a text, also when the service sends a number.
class ImageItem : public VZModelItem {
 public:
  std::optional<std::string> imageid;
  std::optional<std::string> file_id;
  std::optional<std::string> height;
  std::optional<std::string> meta_id;
  std::optional<std::string> width;
  std::optional<std::string> type;

  // The picture at its own size: the image base, the id (`imageid`, else `file_id`), "_", width,
  // "_", height.
  std::string getDefaultImageURL() const;
  // The picture scaled down to a width of 620 when it is wider than 640, else the default address
  // (the id is `imageid`, else `file_id`, else `meta_id`). The arguments are not read.
  std::string getImageUrlWithImageHeight(double height, double width) const;

  const lq::ModelSchema* schema() const override;
};

// The counts of an activity.
class Ext_info : public VZModelItem {
 public:
  std::optional<int64_t> belike_num;
  std::optional<int64_t> comment_num;
  std::optional<int64_t> fans_num;

  const lq::ModelSchema* schema() const override;
};

class Extinfo : public VZModelItem {
 public:
  std::optional<std::string> stoken;
  std::optional<std::string> spassword;

  const lq::ModelSchema* schema() const override;
};

// The user an activity comes from.
class Source_user_info : public VZModelItem {
 public:
  std::optional<int64_t> user_id;
  std::optional<std::string> user_name;
  std::optional<std::string> user_nick;
  std::optional<std::string> user_image;
  std::optional<std::string> user_mobile;
  std::optional<int64_t> user_type;
  std::optional<std::string> signature;
  std::optional<std::string> realname;
  std::optional<int64_t> follow_type;
  std::shared_ptr<Extinfo> extinfo;

  const lq::ModelSchema* schema() const override;
};

// One activity of the Home tab (a promotion banner); a tapped one is routed as a banner.
class VZActivityItem : public VZModelItem {
 public:
  std::optional<std::string> banner_id;
  std::optional<std::string> banner_type;
  std::optional<int64_t> jump_id;
  std::optional<std::string> title;
  std::optional<std::string> detail;
  std::optional<std::string> content;
  std::optional<std::string> create_time;
  std::optional<std::string> geoID;
  std::optional<int64_t> source_user_id;
  std::vector<std::shared_ptr<ImageItem>> image_list;  // the tile shows the first
  std::shared_ptr<Ext_info> ext_info;
  std::shared_ptr<Source_user_info> source_user_info;

  const lq::ModelSchema* schema() const override;
};
