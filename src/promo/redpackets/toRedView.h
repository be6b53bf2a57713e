#pragma once

#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// An order form's row "获取可用红包" with the chosen packet's value on the right ("未使用" until the
// owner sets it) and an arrow; a tap anywhere on the row runs the owner's block.
class toRedView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // The row button's action: runs the block when one is set.
  void toRed();

  const std::shared_ptr<kit::Label>& redValueLabel() const { return redValueLabel_; }
  const std::function<void()>& rblock() const { return rblock_; }
  // A nil block leaves the block held in place.
  void setRblock(std::function<void()> block) {
    if (block) rblock_ = std::move(block);
  }

 private:
  std::shared_ptr<kit::Label> redLabel_, redValueLabel_;
  std::function<void()> rblock_;
};
