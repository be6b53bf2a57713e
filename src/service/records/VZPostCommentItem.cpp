/*
 * Builds the key table of a reply's comment from the shared comment fields plus two user records.
 */
#include "service/records/VZPostCommentItem.h"

#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentFields.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"

const lq::ModelSchema* VZPostCommentItem::schema() const {
  static const lq::ModelSchema s = [] {
    // The shared list is taken by value and extended before it becomes the schema.
    auto fields = vzcomment::sharedFields<VZPostCommentItem>();
    fields.push_back(lq::property("user", &VZPostCommentItem::user));
    fields.push_back(lq::property("user_info", &VZPostCommentItem::user_info));
    return lq::ModelSchema(std::move(fields));
  }();
  return &s;
}
