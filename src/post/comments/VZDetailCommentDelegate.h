#pragma once

#include <memory>

class VZNewCommentItem;

// The portrait tap of a simple comment row.
class VZDetailCommentDelegate {
 public:
  virtual ~VZDetailCommentDelegate() = default;
  // False: not implemented.
  virtual bool onDetailBottomBtnClick(const std::shared_ptr<VZNewCommentItem>& comment) {
    (void)comment;
    return false;
  }
};
