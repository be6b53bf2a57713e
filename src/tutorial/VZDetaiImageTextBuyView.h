#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A linked goods of a tutorial: its square thumbnail at the left, its title and its price.
class VZDetaiImageTextBuyView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void setUpBuyViews();
  // Loads the thumbnail, shows the title and, when the price text has content, "￥%.2f" of it.
  void configBuyViewWithUrl(const std::optional<std::string>& url, const std::optional<std::string>& title,
                            const std::optional<std::string>& price);
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }

 private:
  std::shared_ptr<kit::ImageView> leftIamgeView_;
  std::shared_ptr<kit::Label> titleLabel_, priceLabel_;
};
