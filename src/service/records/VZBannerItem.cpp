/*
 * Describes how banner and channel JSON fill one record type. A single table serves both shapes,
 * and keys that belong to the other shape are simply absent.
 */
#include "service/records/VZBannerItem.h"

#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"

const lq::ModelSchema* VZBannerItem::schema() const {
  using I = VZBannerItem;
  // Where two names are given, the first is the property and the second its key path. A dotted
  // path reaches into a nested object: {"ext_info": {"fans_num": 7}} sets fans_num to 7.
  static const auto s = lq::ModelSchema::make<I>({
      lq::property("banner_type", &I::banner_type),
      lq::property("detail", &I::detail),
      lq::property("belike_num", "ext_info.belike_num", &I::belike_num),
      lq::property("fans_num", "ext_info.fans_num", &I::fans_num),
      lq::property("image_list", &I::image_list),
      lq::property("jump_id", &I::jump_id),
      lq::property("source_user_id", &I::source_user_id),
      lq::property("source_user_info", &I::source_user_info),
      lq::property("title", &I::title),
      lq::property("comment_num", "ext_info.comment_num", &I::comment_num),
      lq::property("create_time", &I::create_time),
      lq::property("channel", &I::channel),
      lq::property("channel_title", &I::channel_title),
      lq::property("bannerImage", "image_info", &I::bannerImage),
  });
  return &s;
}
