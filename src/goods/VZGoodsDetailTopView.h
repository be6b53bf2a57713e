#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "lq/views/SwipeView.h"

class VZGoodsDetailTopViewDelegate;
class VZOrderGoodsDetailVC;
class VZRedPacketItem;
class VZSubscribeListItem;

// The head of the goods page: a square pager of the goods' pictures with page dots (a tap opens
// the photo browser), the title, the two prices, the booking marks, three facts, the shop's
// service highlights and, once the shop is known to hand out red packets, their strip. Built once
// by its initialiser; the caller sets its height from getSelfHeight.
class VZGoodsDetailTopView : public kit::View, public lq::SwipeViewDataSource, public lq::SwipeViewDelegate {
 public:
  static constexpr long kPictureTag = 1000;

  virtual void initWithFrame(const kit::Rect& frame, const std::shared_ptr<VZSubscribeListItem>& goodItem);
  using kit::View::initWithFrame;

  double getSelfHeight() const;
  // Lays "已下架" over the pictures when the goods is off sale.
  void setGoodsShotSoldOut();
  // Adds the red-packet strip with one chip per packet.
  void setHasStoreRedPacketsWith(const std::vector<std::shared_ptr<VZRedPacketItem>>& reds);
  // The goods page that holds the view, if any.
  static std::shared_ptr<VZOrderGoodsDetailVC> viewControllerOfSuperView(const kit::View& view);
  void storeRedTap();

  bool hasStoreRed() const { return hasStoreRed_; }
  std::shared_ptr<VZGoodsDetailTopViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZGoodsDetailTopViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& goodsNameLabel() const { return goodsNameLabel_; }
  const std::shared_ptr<kit::View>& storeRedView() const { return storeRedView_; }
  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return goodsItem_; }
  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  const std::shared_ptr<kit::PageControl>& pageControl() const { return pageControl_; }
  const std::shared_ptr<kit::View>& birghtSpotBackView() const { return birghtSpotBackView_; }
  // The price labels, the marks and the facts, in the order they are built.
  const std::shared_ptr<kit::Label>& discountLabel() const { return discountLabel_; }
  const std::shared_ptr<kit::Label>& originalLabel() const { return originalLabel_; }
  const std::vector<std::shared_ptr<kit::View>>& marks() const { return marks_; }
  const std::vector<std::shared_ptr<kit::Label>>& factLabels() const { return factLabels_; }

  int64_t numberOfItemsInSwipeView(lq::SwipeView& swipeView) override;
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  std::optional<kit::Size> swipeViewItemSize(lq::SwipeView& swipeView) override;
  void swipeViewDidEndDecelerating(lq::SwipeView& swipeView) override;
  void didSelectItemAtIndex(lq::SwipeView& swipeView, int64_t index) override;

 private:
  void initTopView();
  void addPrices();
  void addMarks();
  void addFacts();
  void addHighlights();

  bool hasStoreRed_ = false;
  std::weak_ptr<VZGoodsDetailTopViewDelegate> delegate_;
  std::shared_ptr<kit::View> contentBackView_;
  std::shared_ptr<kit::Label> goodsNameLabel_;
  std::shared_ptr<kit::View> storeRedView_;
  std::shared_ptr<VZSubscribeListItem> goodsItem_;
  std::shared_ptr<lq::SwipeView> swipeView_;
  std::shared_ptr<kit::PageControl> pageControl_;
  std::shared_ptr<kit::View> birghtSpotBackView_;
  std::shared_ptr<kit::Label> discountLabel_, originalLabel_;
  std::vector<std::shared_ptr<kit::View>> marks_;
  std::vector<std::shared_ptr<kit::Label>> factLabels_;
};
