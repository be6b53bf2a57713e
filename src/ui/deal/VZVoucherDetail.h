#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "ui/controls/VZCustomView.h"

// The card "团购券详情": the deal's detail web page (type 0) or the lines of an order (type 1).
class VZVoucherDetail : public VZCustomView {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Stores the type and builds its content; other types build nothing.
  void setType(int64_t type);
  // The deal id as text; loads the detail page.
  void setDetailSring(const std::string& text);
  void setNormalDetail();
  void setMyVoucherDetail();

  int64_t type() const { return type_; }
  const std::shared_ptr<kit::WebView>& detailWeb() const { return detailWeb_; }
  const std::shared_ptr<kit::Label>& orderNumber() const { return orderNumber_; }
  const std::shared_ptr<kit::Label>& order_price() const { return order_price_; }
  const std::shared_ptr<kit::Label>& order_total() const { return order_total_; }

 private:
  int64_t type_ = 0;
  std::string detailSring_;
  std::shared_ptr<kit::WebView> detailWeb_;
  std::shared_ptr<kit::Label> orderNumber_, orderDetail_, order_price_, order_quantity_, order_sum_, order_Promotion_,
      order_total_;
};
