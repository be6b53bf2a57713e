#pragma once

#include <memory>

#include "service/records/VZCommentRecord.h"

class VZUserInfoItem;

// The comment of a reply inside a floor (see VZCommentRecord). `post_user_id` is never read from
// the answer.
class VZPostCommentItem : public VZCommentRecord {
 public:
  std::shared_ptr<VZUserInfoItem> user;
  std::shared_ptr<VZUserInfoItem> user_info;

  const lq::ModelSchema* schema() const override;
};
