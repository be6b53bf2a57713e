#pragma once

#include <memory>

#include "service/records/VZModelItem.h"

class VZCommentInfoItem;
class VZUserInfoItem;

// One floor of a post's comments: the floor's comment and its writer.
class VZNewCommentItem : public VZModelItem {
 public:
  std::shared_ptr<VZCommentInfoItem> comment_info;
  std::shared_ptr<VZUserInfoItem> user_info;

  const lq::ModelSchema* schema() const override;
};
