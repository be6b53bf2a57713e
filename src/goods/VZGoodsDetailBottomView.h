#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZGoodsDetailBottomViewDelegate;

// The bar along the bottom of the goods page: "联系客服" at the left, "立即预约" at the right.
class VZGoodsDetailBottomView : public kit::View {
 public:
  virtual void initGoodsBottomWithFrame(const kit::Rect& frame);
  void contactServiceAction();
  void orderAction();

  std::shared_ptr<VZGoodsDetailBottomViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZGoodsDetailBottomViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Button>& contactServiceButton() const { return contactServiceButton_; }
  const std::shared_ptr<kit::Button>& orderButton() const { return orderButton_; }

 private:
  std::weak_ptr<VZGoodsDetailBottomViewDelegate> delegate_;
  std::shared_ptr<kit::Button> contactServiceButton_;
  std::shared_ptr<kit::Button> orderButton_;
};
