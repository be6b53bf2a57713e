#pragma once

#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The bottom menu of the try-on camera: the shutter in the middle, the design button at the right
// edge (it runs `leftBlock`) and the back button at the left edge (it runs `rightBlock`).
class VZMenuView : public kit::View {
 public:
  using Block = std::function<void(kit::Button& sender)>;

  // The three buttons only: no callbacks, no background.
  void initWithFrame(const kit::Rect& frame) override;
  // Keeps the callbacks and sets the 0x08000C background.
  virtual void initWithFrame(const kit::Rect& frame, Block centerActionBlock, Block leftActionBlock,
                             Block rightActionBlock);

  const std::shared_ptr<kit::Button>& centerActionBtn() const { return centerActionBtn_; }
  const std::shared_ptr<kit::Button>& leftActionBtn() const { return leftActionBtn_; }
  const std::shared_ptr<kit::Button>& rightActionBtn() const { return rightActionBtn_; }
  void setCenterBlock(Block b) { centerBlock_ = std::move(b); }
  void setLeftBlock(Block b) { leftBlock_ = std::move(b); }
  void setRightBlock(Block b) { rightBlock_ = std::move(b); }

 private:
  void buildButtons();
  std::shared_ptr<kit::Button> addButton(const kit::Rect& frame, const char* image, Block VZMenuView::*block);

  std::shared_ptr<kit::Button> centerActionBtn_, leftActionBtn_, rightActionBtn_;
  Block centerBlock_, leftBlock_, rightBlock_;
};
