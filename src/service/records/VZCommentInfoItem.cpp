/*
 * Builds the floor comment's mapping from the shared comment fields and adds post_user_id, which
 * sharedFields leaves to each class.
 */
#include "service/records/VZCommentInfoItem.h"

#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentFields.h"
#include "service/records/VZImageItem.h"

const lq::ModelSchema* VZCommentInfoItem::schema() const {
  // The lambda lets the list be extended before the schema is made, and it runs once.
  static const lq::ModelSchema s = [] {
    auto fields = vzcomment::sharedFields<VZCommentInfoItem>();
    fields.push_back(lq::property("post_user_id", &VZCommentInfoItem::post_user_id));
    return lq::ModelSchema(std::move(fields));
  }();
  return &s;
}
