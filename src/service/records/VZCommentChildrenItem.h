#pragma once

#include <memory>

#include "service/records/VZModelItem.h"

class VZPostCommentItem;
class VZUserInfoItem;

// One reply inside a floor: its comment, its writer and the user it answers.
class VZCommentChildrenItem : public VZModelItem {
 public:
  std::shared_ptr<VZPostCommentItem> comment_info;
  std::shared_ptr<VZUserInfoItem> user_info;
  std::shared_ptr<VZUserInfoItem> discuss_user_info;

  const lq::ModelSchema* schema() const override;
};
