#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A get-code button with a small arrow at its right end. It keeps no timer: its owner sets its
// look through the five state operations; a tap turns the arrow down and runs the block.
class VZGetVerificationCodeButton : public kit::View {
 public:
  using Block = std::function<void()>;

  virtual void initWithFrame(const kit::Rect& frame, Block clickCode);

  const std::shared_ptr<kit::Button>& getCodeButton() const { return getCodeButton_; }
  const std::shared_ptr<kit::ImageView>& pullDownImageView() const { return pullDownImageView_; }

  void getCodeAction();
  // 0xFBAEBF, arrow at rest, not tappable, "获取验证码" left-aligned.
  void setUnEnableCodeButton();
  // 0xFF4770, arrow at rest, tappable, "获取验证码" left-aligned.
  void setEnableCodeButton();
  // 0xFF4770, no arrow, not tappable, the text centred.
  void setShowNumberWith(const std::string& text);
  // 0xFBAEBF, the arrow turning a quarter turn over 0.3 s.
  void setUpDownImageView();
  // 0xFF4770, the arrow turning back to rest over 0.3 s.
  void setUpRightIamgeView();

 private:
  void setLook(uint32_t background, bool arrowShown, bool tappable);
  void turnArrow(double radians);

  std::shared_ptr<kit::Button> getCodeButton_;
  std::shared_ptr<kit::ImageView> pullDownImageView_;
  Block clickVerificationCodeBlock_;
};
