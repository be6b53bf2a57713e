#pragma once

#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The thin bar over the book-at-home list: a mark and "推荐" on the left, "查看更多" and an arrow on
// the right. Only "查看更多" takes touches; a tap runs `headerBlock` when one is set.
class VZSubscribeToHomeHeader : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void viewClick();

  std::function<void()> headerBlock;

  const std::shared_ptr<kit::ImageView>& leftImageV() const { return leftImageV_; }
  const std::shared_ptr<kit::ImageView>& rightImageV() const { return rightImageV_; }
  const std::shared_ptr<kit::Label>& leftTextL() const { return leftTextL_; }
  const std::shared_ptr<kit::Label>& rightTextL() const { return rightTextL_; }

 private:
  std::shared_ptr<kit::ImageView> leftImageV_, rightImageV_;
  std::shared_ptr<kit::Label> leftTextL_, rightTextL_;
};
