#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A compact consumption-code cell, 65 high: caption, code, validity line and a state mark. Its
// owner sets the texts.
class VZVoucherCodeCell : public kit::View {
 public:
  static constexpr double kHeight = 65;

  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::Label>& label() const { return label_; }
  const std::shared_ptr<kit::Label>& codeLabel() const { return codeLabel_; }

 private:
  std::shared_ptr<kit::Label> label_, codeLabel_, outofDate_;
  std::shared_ptr<kit::ImageView> expendState_;
};
