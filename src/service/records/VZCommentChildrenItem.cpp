/*
 * Binds a reply's comment and its two users as nested records; the header only forward-declares
 * their types, so their definitions are included here.
 */
#include "service/records/VZCommentChildrenItem.h"

#include "service/records/VZPostCommentItem.h"
#include "service/records/VZUserInfoItem.h"

const lq::ModelSchema* VZCommentChildrenItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZCommentChildrenItem>({
      lq::property("comment_info", &VZCommentChildrenItem::comment_info),
      lq::property("user_info", &VZCommentChildrenItem::user_info),
      lq::property("discuss_user_info", &VZCommentChildrenItem::discuss_user_info),
  });
  return &s;
}
