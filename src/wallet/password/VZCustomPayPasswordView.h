#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// One white entry row for a pay password or a code: a number-pad field that keeps at most six
// characters, with optional hairlines at its top and bottom. Its users set the placeholder and
// the secure entry of the field and read its text.
class VZCustomPayPasswordView : public kit::View {
 public:
  static constexpr int64_t kMaxLength = 6;

  void initWithFrame(const kit::Rect& frame, bool isShowHeaderLineView, bool isShowFooterLineView);
  using kit::View::initWithFrame;
  // Every change of the field's text: a text longer than six characters keeps its first six.
  void textFieldDidChanged();

  const std::shared_ptr<kit::TextField>& contentTextField() const { return contentTextField_; }

 private:
  std::shared_ptr<kit::TextField> contentTextField_;
};
