/*
 * Lets a listener hear a floor comment cell's taps: the three callbacks have empty default bodies,
 * so an implementer overrides just what it needs, and the cell holds it weakly.
 */
#pragma once

#include <cstdint>
#include <memory>

class VZNewCommentItem;

// The taps of a floor comment cell.
class VZCommentFirstLevelCellDelegate {
 public:
  virtual ~VZCommentFirstLevelCellDelegate() = default;
  virtual void commentCellHeaderTapWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) { (void)comment; }
  virtual void replySecondaryCommentWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment, int64_t index) {
    (void)comment, (void)index;
  }
  virtual void reportOfCommentFirstLevelWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) {
    (void)comment;
  }
};
