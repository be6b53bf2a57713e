#pragma once

#include "service/records/VZCommentRecord.h"

// The comment of a floor of "mapi/get_comments" (see VZCommentRecord).
class VZCommentInfoItem : public VZCommentRecord {
 public:
  const lq::ModelSchema* schema() const override;
};
