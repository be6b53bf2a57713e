#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A tool bar with a reset button and two rotate buttons; taps go to the owner's handlers.
class VZRotateView : public kit::View {
 public:
  using Reset = std::function<void()>;
  using Rotate = std::function<void(int64_t)>;  // 2 left, 3 right (the picture orientations)

  void initWithFrame(const kit::Rect& frame) override;

  void resetImage();
  void rotateImage(const kit::Button* sender);

  const std::shared_ptr<kit::Button>& resetBtn() const { return resetBtn_; }
  const std::shared_ptr<kit::Button>& rotateRightBtn() const { return rotateRightBtn_; }
  const std::shared_ptr<kit::Button>& rotateLeftBtn() const { return rotateLeftBtn_; }
  // An empty handler keeps the one set before.
  void setReset(Reset handler) {
    if (handler) reset_ = std::move(handler);
  }
  void setRotate(Rotate handler) {
    if (handler) rotate_ = std::move(handler);
  }

 private:
  std::shared_ptr<kit::Button> resetBtn_, rotateRightBtn_, rotateLeftBtn_;
  Reset reset_;
  Rotate rotate_;
};
