#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "order/results/VZOrderResultSectionHeaderViewDelegate.h"

class VZNailInfoView;
class VZSubscribeDetailItem;

// The section header of the result pages: the shop band (logo, name, "联系客服") and under it the
// booked goods (booking page) or the add-item service (add-item page). Built once from the order.
class VZOrderResultSectionHeaderView : public kit::View {
 public:
  using kit::View::initWithFrame;
  // The booking page's header: the shop and the booked goods.
  void initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZSubscribeDetailItem>& orderItem);
  // The add-item page's header: the shop and the add-item service.
  void initAddOrderResultWithFrame(const kit::Rect& frame, const std::shared_ptr<VZSubscribeDetailItem>& orderItem);

  void shopIconTap(kit::GestureRecognizer& recognizer);
  void contactAction();
  void enterGoodsShot();

  const std::shared_ptr<VZSubscribeDetailItem>& orderItem() const { return orderItem_; }
  std::shared_ptr<VZOrderResultSectionHeaderViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZOrderResultSectionHeaderViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::ImageView>& shopIconImageView() const { return shopIconImageView_; }
  const std::shared_ptr<kit::Label>& shopNameLabel() const { return shopNameLabel_; }
  const std::shared_ptr<kit::Button>& contactButton() const { return contactButton_; }
  const std::shared_ptr<VZNailInfoView>& nailInfoView() const { return nailInfoView_; }
  // The add-item block's description label.
  const std::shared_ptr<kit::Label>& addItemDescriptionLabel() const { return addItemDescriptionLabel_; }

 private:
  void setUpShopViews();
  void setUpAddOrderViews();

  std::shared_ptr<VZSubscribeDetailItem> orderItem_;
  std::weak_ptr<VZOrderResultSectionHeaderViewDelegate> delegate_;
  std::shared_ptr<kit::ImageView> shopIconImageView_;
  std::shared_ptr<kit::Label> shopNameLabel_;
  std::shared_ptr<kit::Button> contactButton_;
  std::shared_ptr<VZNailInfoView> nailInfoView_;
  std::shared_ptr<kit::Label> addItemDescriptionLabel_;
};
