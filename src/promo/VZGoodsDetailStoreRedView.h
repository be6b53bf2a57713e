#pragma once

#include <memory>
#include <vector>

#include "kit/views/View.h"

namespace kit {
class Button;
}

class VZGoodsDetailStoreRedViewDelegate;
class VZRedPacketItem;

// The bottom panel of a shop's red packets over a dimmed screen: "店铺红包", a close button and one
// row per packet; a tap on a row tells the delegate its index.
class VZGoodsDetailStoreRedView : public kit::View {
 public:
  static constexpr double kRowHeight = 60;

  void initWithFrame(const kit::Rect& frame) override;
  void assigmentStoreRedViewWith(const std::vector<std::shared_ptr<VZRedPacketItem>>& reds);
  // Adds the panel to the main window.
  void showStoreRedView();
  void closeStoreRedView();

  std::shared_ptr<VZGoodsDetailStoreRedViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZGoodsDetailStoreRedViewDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<kit::Button>>& rows() const { return rows_; }

 private:
  std::weak_ptr<VZGoodsDetailStoreRedViewDelegate> delegate_;
  std::shared_ptr<kit::View> panel_;
  std::vector<std::shared_ptr<kit::Button>> rows_;
};
