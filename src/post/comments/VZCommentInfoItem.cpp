/*
 * Builds the field table on the first call, the shared comment fields plus post_user_id, and
 * returns the same static schema from then on.
 */
#include "post/comments/VZCommentInfoItem.h"

#include "post/comments/VZCommentChildrenItem.h"
#include "post/comments/VZCommentFields.h"
#include "service/records/VZImageItem.h"

const lq::ModelSchema* VZCommentInfoItem::schema() const {
  static const lq::ModelSchema s = [] {
    auto fields = vzcomment::sharedFields<VZCommentInfoItem>();
    fields.push_back(lq::property("post_user_id", &VZCommentInfoItem::post_user_id));
    return lq::ModelSchema(std::move(fields));
  }();
  return &s;
}
