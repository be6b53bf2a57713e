#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/shop/VZShopInfoViewDelegate.h"

class ASScroll;
class VZCouponsItem;
class VZPurchaseNotes;
class VZShopInfoView;
class VZShopService;
class VZTopBuyView;
class VZVoucherDetail;
class VZVoucherTopNameView;

// The group deal an order bought, as it was when bought, titled "团购": the deal page's blocks,
// read-only, and a bottom bar saying that this is a snapshot. While the deal is on sale the bar
// leads to the deal's current page; otherwise a label over the cover says why it is not offered.
class VZVoucherShotVC : public VZBaseVC, public VZShopInfoViewDelegate {
 public:
  void viewDidLoad() override;
  void createModel() override;

  const std::string& orderID() const { return orderID_; }
  void setOrderID(std::string id) { orderID_ = std::move(id); }

  // Builds the body once the snapshot arrived.
  void setUpVoucherShotView();
  // Loads the shop block's stars.
  void getStoreScore();
  // The bottom bar's button: the deal's current page.
  void enterNewVoucherDetail();
  // The shop block's head: the shop's page.
  bool clickStoreName() override;
  // The shop block's online service (its button is off on the snapshot): a chat with the shop's
  // owner, with a network and a signed-in user.
  bool clickOnlineService() override;

  const std::shared_ptr<VZCouponsItem>& vouchitem() const { return vouchitem_; }
  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::shared_ptr<kit::ScrollView>& backScrollView() const { return backScrollView_; }
  const std::shared_ptr<ASScroll>& bannerScro() const { return bannerScro_; }
  const std::shared_ptr<VZTopBuyView>& topBuyView() const { return topBuyView_; }
  const std::shared_ptr<VZVoucherTopNameView>& topNameView() const { return topNameView_; }
  const std::shared_ptr<VZPurchaseNotes>& purchaseView() const { return purchaseView_; }
  const std::shared_ptr<VZShopInfoView>& shopInfoView() const { return shopInfoView_; }
  const std::shared_ptr<VZVoucherDetail>& detailView() const { return detailView_; }
  const std::shared_ptr<kit::Label>& statusTipLabel() const { return statusTipLabel_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
  // The link of a deal still on sale; none otherwise.
  const std::shared_ptr<kit::Button>& detailButton() const { return detailButton_; }

 private:
  bool isShotPageVisible() const;
  void addBottomBar();

  std::string orderID_;
  std::shared_ptr<VZCouponsItem> vouchitem_;
  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<kit::ScrollView> backScrollView_;
  std::shared_ptr<ASScroll> bannerScro_;
  std::shared_ptr<VZTopBuyView> topBuyView_;
  std::shared_ptr<VZVoucherTopNameView> topNameView_;
  std::shared_ptr<VZPurchaseNotes> purchaseView_;
  std::shared_ptr<VZShopInfoView> shopInfoView_;
  std::shared_ptr<VZVoucherDetail> detailView_;
  std::shared_ptr<kit::Label> statusTipLabel_;
  std::shared_ptr<kit::View> bottomView_;
  std::shared_ptr<kit::Label> tipLabel_;
  std::shared_ptr<kit::Button> detailButton_;
};
