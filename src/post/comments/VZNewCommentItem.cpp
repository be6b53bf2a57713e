/*
 * Maps the two nested records of a comment to their answer keys through one static schema shared
 * by all instances.
 */
#include "post/comments/VZNewCommentItem.h"

#include "post/comments/VZCommentInfoItem.h"
#include "service/records/VZUserInfoItem.h"

const lq::ModelSchema* VZNewCommentItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZNewCommentItem>({
      lq::property("comment_info", &VZNewCommentItem::comment_info),
      lq::property("user_info", &VZNewCommentItem::user_info),
  });
  return &s;
}
