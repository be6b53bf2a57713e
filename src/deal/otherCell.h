#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

class UICustomLineLabel;

// A row of the other-deals card: the deal's name, its price and the struck-through market price.
class otherCell : public kit::View {
 public:
  static constexpr double kHeight = 45;

  void initWithFrame(const kit::Rect& frame) override;
  // Shows the price and puts the market price right after it.
  void setPriceNow(const std::string& price);

  const std::shared_ptr<kit::Label>& otherNameLabel() const { return otherNameLabel_; }
  const std::shared_ptr<kit::Label>& price_now() const { return price_now_; }
  const std::shared_ptr<UICustomLineLabel>& price_orgin() const { return price_orgin_; }

 private:
  std::shared_ptr<kit::Label> otherNameLabel_, price_now_;
  std::shared_ptr<UICustomLineLabel> price_orgin_;
  std::string priceNow_;
};
