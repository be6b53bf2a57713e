#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/views/View.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// The top bar of the camera and photo pages that draw their own bar: a centred white title over
// the full width, and optionally a left cross and a right button ("完成"), each running a callback
// the page supplies.
class VZHeaderView : public kit::View {
 public:
  using Block = std::function<void()>;

  // 0x08000C, title only; the help callback is accepted and not kept.
  virtual void initWithFrameBlockHelp(const kit::Rect& frame, const std::string& title, const Block& help);
  // Clear; with a left callback the left cross, with a right one the confirm button.
  virtual void initWithFrameBlockRightAction(const kit::Rect& frame, const std::string& title, const Block& left,
                                             const Block& right);

  void handleLeftBtnAction();
  void handleRightBtnAction();

  const std::shared_ptr<kit::Button>& leftBtn() const { return leftBtn_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

 private:
  void setupTitleLblWithFrame(const kit::Rect& frame, const std::string& title);

  std::shared_ptr<kit::Button> leftBtn_, rightBtn_;
  Block block_leftAction_, block_rightAction_;
  std::shared_ptr<kit::Label> titleLabel_;
};
