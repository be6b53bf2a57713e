#pragma once

#include <functional>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The footer under the chooser's list: "查看我的所有红包    丨    查看红包使用说明". A tap reports 0 left of
// the footer's centre, 1 from the centre on.
class VZRedListFooter : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void tap(kit::GestureRecognizer& recogniser);

  const std::function<void(long)>& clickBlock() const { return clickBlock_; }
  void setClickBlock(std::function<void(long)> block) { clickBlock_ = std::move(block); }

 private:
  std::function<void(long)> clickBlock_;
};
