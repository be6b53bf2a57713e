/*
 * Maps one floor's JSON object to its comment and writer records, through a single table shared by
 * the instances.
 */
#include "service/records/VZNewCommentItem.h"

#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZUserInfoItem.h"

const lq::ModelSchema* VZNewCommentItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZNewCommentItem>({
      lq::property("comment_info", &VZNewCommentItem::comment_info),
      lq::property("user_info", &VZNewCommentItem::user_info),
  });
  return &s;
}
