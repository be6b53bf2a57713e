#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The white bottom pay bar, always 53 pt high: the caption "合计：", the total the page writes
// into totalLabel, and one pay button whose tap runs the handler (none: taps are ignored).
class payView : public kit::View {
 public:
  static constexpr double kHeight = 53;

  void initWithFrame(const kit::Rect& frame, const std::string& btnTitle, std::function<void()> handler);
  using kit::View::initWithFrame;

  // The pay button's action: runs the handler when one was given.
  void payorder();

  const std::shared_ptr<kit::Label>& totalLabel() const { return totalLabel_; }
  const std::shared_ptr<kit::Button>& payButton() const { return payButton_; }

 private:
  void setUpView(const std::string& btnTitle);

  std::shared_ptr<kit::Label> totalLabel_;
  std::shared_ptr<kit::Button> payButton_;
  std::function<void()> handler_;
};
