#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// The row "查看更多评论" closing a post's short comment list; the owning table handles its tap.
class VZNewDetailCommentCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

 private:
  std::shared_ptr<kit::Label> lblContentLabel_;
  std::shared_ptr<kit::View> leftLine_, rightLine_;
};
