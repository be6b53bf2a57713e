#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Make.h"

class VZImageItem;
class VZTagImageItem;
class VZUserInfoItem;

// A post: the item of every picture feed. A plain record that the services fill field by field;
// it computes the heights of its waterfall cell.
class VZPostDetailItem : public kit::Object {
 public:
  std::shared_ptr<VZImageItem> image_info;
  std::optional<std::string> post_image;
  std::optional<std::string> post_type;
  std::optional<int64_t> comment_num;
  std::optional<int64_t> post_id;
  std::optional<int64_t> user_id;
  std::optional<int64_t> place_id;
  std::optional<int64_t> like_num;
  bool isLiked = false;
  bool has_collected = false;
  std::vector<std::shared_ptr<VZTagImageItem>> themeArray;
  std::vector<std::string> tagStrArray;
  std::vector<std::string> tagLineArray;
  std::vector<std::shared_ptr<VZImageItem>> image_list;
  std::optional<int64_t> store_id;
  std::optional<std::string> store_name;
  std::optional<std::string> timeStamp;
  std::optional<int64_t> store_audit;
  std::optional<int64_t> price;  // whole fen
  std::shared_ptr<VZUserInfoItem> user;
  bool is_share_order = false;
  std::shared_ptr<VZUserInfoItem> user_info;
  bool isSelected = false;
  double rowHeight = 0;
  double imageHeight = 0;
  double titleHeight = 0;
  std::shared_ptr<kit::Image> postImage;
  std::shared_ptr<kit::Image> headerImage;

  const std::optional<std::string>& post_content() const { return post_content_; }
  // Nothing is ignored; otherwise the text before the first "$", and its title height.
  void setPost_content(const std::optional<std::string>& text);
  const std::optional<std::string>& create_time() const { return create_time_; }
  void setCreate_time(const std::optional<std::string>& time);

  // The picture fitted to a column of width w (never scaled up).
  static double heightForImage(const VZImageItem* image, double w);
  double getimageHeight(double w) const { return heightForImage(image_info.get(), w); }
  // The title's height in a waterfall cell (its first 15 characters, before any "$").
  static double heightForTitle(const std::optional<std::string>& text, double w);
  double getRowHeight(double w) const;

 private:
  std::optional<std::string> post_content_;
  std::optional<std::string> create_time_;
};
