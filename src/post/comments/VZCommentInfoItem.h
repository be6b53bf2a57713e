#pragma once

#include "post/comments/VZCommentRecord.h"

// The comment of a floor of "mapi/get_comments" (see VZCommentRecord).
class VZCommentInfoItem : public VZCommentRecord {
 public:
  const lq::ModelSchema* schema() const override;
};
