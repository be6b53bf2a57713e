#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/views/View.h"

namespace kit {
class Label;
}

// A row of the four grades of a shop, each "title value" centred in a quarter of the width:
// "形象", "守时", "效果" and "服务" from the left, with hairlines between them when asked.
class scoreView : public kit::View {
 public:
  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, bool isLine);

  // The values under "形象", "守时", "效果" and "服务", in this order.
  void setLabelValue1(const std::string& image, const std::string& punctual, const std::string& effect,
                      const std::string& service);
  const std::array<std::shared_ptr<kit::Label>, 4>& labels() const { return labels_; }

  void layoutSubviews() override;

 private:
  std::array<std::shared_ptr<kit::Label>, 4> labels_;
  std::array<std::shared_ptr<kit::View>, 3> lines_;
};
