// The key maps of the album records: the keys of the service's album object.
#include "album/VZSingleAlbumItem.h"
#include "album/VZUserFollowAlbumItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/records/VZUserInfoItem.h"

// The two-argument form uses one name for both property and key; the three-argument form gives the
// key separately, so collectId is read from "id".
const lq::ModelSchema* VZSingleCollectItem::schema() const {
  using I = VZSingleCollectItem;
  // Built on the first call and then shared by all records of the type, so the returned pointer
  // stays valid and callers must not free it.
  static const auto s = lq::ModelSchema::make<I>({
      lq::property("collect_detail", &I::collect_detail),
      lq::property("collect_title", &I::collect_title),
      lq::property("front_image", &I::front_image),
      lq::property("publish", &I::publish),
      lq::property("fans_num", &I::fans_num),
      lq::property("collectId", "id", &I::collectId),
      lq::property("follow_type", &I::follow_type),
  });
  return &s;
}

// Here the members have camel-case names, so nearly every entry spells out its key; "publish" is
// the same in both. "host_info" fills the nested userInfo record.
const lq::ModelSchema* VZSingleAlbumItem::schema() const {
  using I = VZSingleAlbumItem;
  static const auto s = lq::ModelSchema::make<I>({
      lq::property("collectDetail", "collect_detail", &I::collectDetail),
      lq::property("collectTitle", "collect_title", &I::collectTitle),
      lq::property("createTime", "create_time", &I::createTime),
      lq::property("fansNum", "fans_num", &I::fansNum),
      lq::property("followType", "follow_type", &I::followType),
      lq::property("frontImageArray", "front_image", &I::frontImageArray),
      lq::property("collectId", "id", &I::collectId),
      lq::property("publish", &I::publish),
      lq::property("updateTime", "update_time", &I::updateTime),
      lq::property("userInfo", "host_info", &I::userInfo),
  });
  return &s;
}

const lq::ModelSchema* VZUserFollowAlbumItem::schema() const {
  using I = VZUserFollowAlbumItem;
  // A dotted key leads into a nested object. From {"fans_num": 3, "info": {"id": 9}} the record
  // gets fans_num 3 and collect_id 9: the fan count lies beside "info", not inside it.
  static const auto s = lq::ModelSchema::make<I>({
      lq::property("front_image", "info.front_image", &I::front_image),
      lq::property("fans_num", &I::fans_num),
      lq::property("userInfo", "info.host_info", &I::userInfo),
      lq::property("collect_detail", "info.collect_detail", &I::collect_detail),
      lq::property("collect_title", "info.collect_title", &I::collect_title),
      lq::property("collect_id", "info.id", &I::collect_id),
  });
  return &s;
}
