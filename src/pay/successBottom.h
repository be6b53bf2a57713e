#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class customDelegate;

// The footer of the pay result page's success face: the hint that the voucher can be shown at
// once, and the buttons that call the shop (tag 200) and open the user's group-deal orders (tag
// 300), each handed to the delegate.
class successBottom : public kit::View {
 public:
  static constexpr long kPhoneTag = 200;
  static constexpr long kOrdersTag = 300;

  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& hintLabel() const { return hintLabel_; }
  const std::shared_ptr<kit::Button>& phoneButton() const { return phoneButton_; }
  const std::shared_ptr<kit::Button>& ordersButton() const { return ordersButton_; }
  void buttonClick(kit::Button& button);

 private:
  std::shared_ptr<kit::Button> pictureButton(double x, double y, long tag, const char* normal, const char* highlighted);
  std::weak_ptr<customDelegate> delegate_;
  std::shared_ptr<kit::Label> hintLabel_;
  std::shared_ptr<kit::Button> phoneButton_;
  std::shared_ptr<kit::Button> ordersButton_;
};
