#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"

class VZCouponsItem;
class VZNewPostDetail1Item;
class VZPostDetailItem;
class VZShopProfileItem;
class VZStoreGoodsItem;
class VZUserInfoItem;

// An entry of the follow feed: what a followed user or shop did (a post, plot, slide, goods or
// group deal). Filled only by the feed converter; exactly one source is set.
class VZFeedItem : public kit::Object {
 public:
  std::optional<std::string> feed_type;
  std::optional<std::string> source_type;
  std::optional<std::string> time_stamp;
  std::shared_ptr<VZUserInfoItem> feedSourceUserInfo;
  std::shared_ptr<VZPostDetailItem> feedPostDetail;
  std::shared_ptr<VZNewPostDetail1Item> feedNewPostDetail;
  std::shared_ptr<VZStoreGoodsItem> goodsItem;
  std::shared_ptr<VZShopProfileItem> shopProfileItem;
  std::shared_ptr<VZCouponsItem> couponsItem;
};
