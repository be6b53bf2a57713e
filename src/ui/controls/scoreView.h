#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A strip of the four grades of a shop or an evaluation: "形象", "守时", "效果" and "服务", each a
// title followed by its value, with white separators between the pairs when asked.
class scoreView : public kit::View {
 public:
  static constexpr long kTitleTagBase = 200;

  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, bool isLine);

  // The titles' colour (tags 200 to 203); nothing keeps the present one.
  void setTextColor(const std::optional<kit::Color>& color);
  // The values beside "形象", "守时", "效果" and "服务", in this order.
  void setLabelValue1(const std::string& value1, const std::string& value2, const std::string& value3,
                      const std::string& value4);

  const std::shared_ptr<kit::Label>& label1() const { return labels_[0]; }
  const std::shared_ptr<kit::Label>& label2() const { return labels_[1]; }
  const std::shared_ptr<kit::Label>& label3() const { return labels_[2]; }
  const std::shared_ptr<kit::Label>& label4() const { return labels_[3]; }
  const std::array<std::shared_ptr<kit::Label>, 4>& labels() const { return labels_; }
  const std::optional<kit::Color>& textColor() const { return textColor_; }

 private:
  std::array<std::shared_ptr<kit::Label>, 4> labels_;
  std::optional<kit::Color> textColor_;
};
