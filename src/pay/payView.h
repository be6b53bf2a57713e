#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/views/View.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// The white bottom pay bar: "合计：", the total and one button whose tap runs the handler.
class payView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame, const std::string& btnTitle, std::function<void()> handler);
  using kit::View::initWithFrame;

  const std::shared_ptr<kit::Label>& totalLabel() const { return totalLabel_; }
  const std::shared_ptr<kit::Button>& payButton() const { return payButton_; }

 private:
  std::shared_ptr<kit::Label> totalLabel_;
  std::shared_ptr<kit::Button> payButton_;
  std::function<void()> handler_;
};
