#pragma once

#include <memory>
#include <vector>

#include "ui/controls/VZCustomView.h"

class codeView;
class consumeItem;
class customDelegate;

// The card "团购券" of a bought voucher: one row per consumption code; a tap on an unused code asks
// the delegate to show it as a QR card.
class myCouponsView : public VZCustomView {
 public:
  static constexpr double kRowHeight = 40;

  void initWithFrame(const kit::Rect& frame) override;
  // Adds one row per code below the rows already there and sets the card's height to 33 + 40 × n.
  void codeWithData(const std::vector<std::shared_ptr<consumeItem>>& codes);

  const std::vector<std::shared_ptr<consumeItem>>& coupons() const { return coupons_; }
  const std::vector<std::shared_ptr<codeView>>& rows() const { return rows_; }
  std::shared_ptr<customDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<customDelegate> d) { delegate_ = std::move(d); }

 private:
  std::vector<std::shared_ptr<consumeItem>> coupons_;
  std::vector<std::shared_ptr<codeView>> rows_;
  std::weak_ptr<customDelegate> delegate_;
};
