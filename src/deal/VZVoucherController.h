/*
 * Drives one scrolling page that shows either a deal for sale or an order already bought, and
 * keeps the state its source files share. For an order, getVoucherDetailData stores the answer in
 * myCoupons_, then setVoucherMy builds the blocks that voucherState_ calls for, and reloadmyView
 * stacks them. A block's pointer stays null until that block is made, so the layout code tests
 * pointers to learn what is on the page. Taps come back through the delegate bases or guarded
 * callbacks and work on the same item_, myCoupons_ and shop fields.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/ActionSheet.h"
#include "kit/lists/ScrollView.h"
#include "kit/web/WebView.h"
#include "lq/Forward.h"
#include "shop/VZShopQRCodeSave.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/customDelegate.h"
#include "ui/lists/ASScroll.h"
#include "ui/shop/VZShopInfoViewDelegate.h"
#include "ui/shop/VZShopQRCodeViewDelegate.h"

class VScrollView;
class VZActivityView;
class VZApplyShop;
class VZCouponsItem;
class VZMyVoucheTop;
class VZOtherVoucher;
class VZPayService;
class VZPurchaseNotes;
class VZShopInfoView;
class VZShopProfileItem;
class VZShopQRCodeView;
class VZShopService;
class VZSnsModel;
class VZTopBuyView;
class VZVoucherDetail;
class VZVoucherTopNameView;
class evaluateView;
class myCouponsItem;
class myCouponsView;
class payView;
class refundDetail;

// The group-deal page. Deal mode (`type` 0, "团购"): the cover, the buy bar (floating under the
// navigation bar once the cover has scrolled away), the name, the evaluations row, the purchase
// notes, the shop and the deal's detail page. Voucher mode (`type` 1, "订单"): a bought order's
// header, then by its state the refund details, the codes, the shop, a refund button or a pay bar.
class VZVoucherController : public VZBaseVC,
                            public kit::ScrollViewDelegate,
                            public customDelegate,
                            public kit::WebViewDelegate,
                            public kit::ActionSheetDelegate,
                            public ASScrollViewDelegate,
                            public VZShopQRCodeViewDelegate,
                            public VZShopInfoViewDelegate {
 public:
  static constexpr int64_t kBuyViewTag = 200;
  // The final spacing between stacked order blocks. Some blocks are first placed 11 below the one
  // above, and reloadmyView then moves them to this gap.
  static constexpr double kGap = 10;

  ~VZVoucherController() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;

  // Deal mode.
  void getCouponsDetail();
  void setVoucherNormal();
  // Voucher mode.
  void getVoucherDetailData();
  // Expects myCoupons_ to be stored already, because the shop and the codes are taken from it.
  // With a null order it still fills the header from item_ and leaves the code list empty.
  void setVoucherMy();
  // Has to run before reloadmyView, which shortens the scroll view when it finds payView_ set.
  void showPayButton();
  // Adds the button at most once, and only for a paid order that still has an unused code.
  void refundVoucher();
  // Computes positions from the blocks' current frames, so it belongs after every step that
  // creates or fills a block.
  void reloadmyView();
  // Both.
  void getStoreScore();
  void resetWeb(kit::WebView& web);

  // Scrolling and the detail page.
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
  bool scrollViewShouldScrollToTop(kit::ScrollView&) override { return true; }
  void webViewDidFinishLoad(kit::WebView& web) override;

  // Actions.
  bool buyVoucher() override;
  void share();
  void onASScrollViewSelectedIndex(int64_t index) override;
  void showEvaluations();
  void enterVoucherShot();
  // Returns true whether or not a card was opened, so the result can't be used to tell the two
  // apart.
  bool clickQRCodeActinWith(const std::string& code) override;
  void downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) override;
  void codeTapGesture();
  void cancelOrderalert();
  void cancelOrder();
  void payOrder();
  void applicationForDrawback();
  bool clickStoreName() override;
  bool clickOnlineService() override;
  bool showBranch() override;
  bool contactPhoneBtnClick() override;
  bool nailAppointmentBtnClick() override;
  void messageService();
  void makeAnAppointment();
  // Finds the number to call from the button's title, not from the sheet's tag or the index alone.
  void clickedButtonAtIndex(kit::ActionSheet& sheet, long index) override;
  // The index refers to otherArray_, not to the list given to setOtherVouchers.
  bool didSelectOtherVoucher(int64_t index) override;

  // Set by the openers.
  int64_t type() const { return type_; }
  // 0 selects the deal and 1 the order. The appointment button does nothing for other values.
  void setType(int64_t t) { type_ = t; }
  int64_t voucherState() const { return voucherState_; }
  // Compared with the state constants of VZMyVoucheTop. A value outside the handled ones leaves
  // the header without a shop, codes or pay bar chosen for it.
  void setVoucherState(int64_t s) { voucherState_ = s; }
  const std::shared_ptr<VZCouponsItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZCouponsItem> item) { item_ = std::move(item); }
  const std::optional<int64_t>& couponsID() const { return couponsID_; }
  void setCouponsID(std::optional<int64_t> id) { couponsID_ = id; }
  const std::shared_ptr<VZShopProfileItem>& store_item() const { return store_item_; }
  void setStore_item(std::shared_ptr<VZShopProfileItem> shop) { store_item_ = std::move(shop); }
  bool rePay() const { return rePay_; }
  // Passed on unchanged to the order confirmation when the user pays.
  void setRePay(bool r) { rePay_ = r; }
  // Kept just to be handed to the next deal page that didSelectOtherVoucher opens.
  void setOtherVouchers(std::vector<std::shared_ptr<VZCouponsItem>> v) { otherVouchers_ = std::move(v); }

  // What the page holds.
  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<VScrollView>& baseScro() const { return baseScro_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<ASScroll>& bannerScro() const { return bannerScro_; }
  const std::shared_ptr<kit::Label>& totlaLabel() const { return totlaLabel_; }
  const std::shared_ptr<VZTopBuyView>& buyView() const { return buyView_; }
  const std::shared_ptr<VZVoucherTopNameView>& topNameView() const { return topNameView_; }
  const std::shared_ptr<evaluateView>& evaluateV() const { return evaluateV_; }
  const std::shared_ptr<VZPurchaseNotes>& purchaseView() const { return purchaseView_; }
  // The shop's other deals under the notes (none until they arrive, none for a shop of one deal).
  const std::shared_ptr<VZOtherVoucher>& otherVoucher() const { return otherVoucher_; }
  const std::shared_ptr<VZShopInfoView>& applyShopView() const { return applyShopView_; }
  const std::shared_ptr<VZVoucherDetail>& detailView() const { return detailView_; }
  const std::shared_ptr<VZMyVoucheTop>& myVoucherTop() const { return myVoucherTop_; }
  const std::shared_ptr<myCouponsView>& couponsView() const { return couponsView_; }
  const std::shared_ptr<refundDetail>& reDetail() const { return reDetail_; }
  const std::shared_ptr<myCouponsItem>& myCoupons() const { return myCoupons_; }
  const std::shared_ptr<payView>& payBar() const { return payView_; }
  const std::shared_ptr<kit::Button>& refundButton() const { return refundButton_; }
  const std::optional<std::string>& phoneNum1() const { return phoneNum1_; }
  const std::optional<std::string>& phoneNum2() const { return phoneNum2_; }
  const std::shared_ptr<VZShopQRCodeView>& qrCodeView() const { return qrCodeView_; }
  const std::shared_ptr<VZActivityView>& activityView() const { return activityView_; }
  void setChatStoreItem(std::shared_ptr<VZShopProfileItem> shop) { chatStoreItem_ = std::move(shop); }
  // Hands out the list itself, so a caller can change it while the page is up.
  // didSelectOtherVoucher therefore checks its index against the size at the time of the tap.
  std::vector<std::shared_ptr<VZCouponsItem>>& otherArray() { return otherArray_; }
  const std::shared_ptr<lq::PhotoBrowser>& photoBrowser() const { return photoBrowser_; }
  bool floating() const { return floating_; }
  double Viewheight() const { return Viewheight_; }
  // The cover's height: 221 scaled by the screen's height over 568 on screens taller than 480.
  static double coverHeight();

 private:
  // The blocks, each made on first use at its place.
  std::shared_ptr<kit::Button> ensureRightBtn();
  std::shared_ptr<kit::Label> ensureTotlaLabel();
  std::shared_ptr<VZTopBuyView> ensureBuyView();
  std::shared_ptr<VZVoucherTopNameView> ensureTopNameView();
  std::shared_ptr<VZPurchaseNotes> ensurePurchaseView();
  // Asks for the shop's deals; the others than this one fill the other-deals card.
  void loadOtherDeals();
  void placeOtherDeals(const std::vector<std::shared_ptr<VZCouponsItem>>& deals);
  std::shared_ptr<VZVoucherDetail> ensureDetailView();
  std::shared_ptr<VZMyVoucheTop> ensureMyVoucherTop();
  std::shared_ptr<myCouponsView> ensureCouponsView();
  std::shared_ptr<refundDetail> ensureReDetail();
  std::shared_ptr<VZShopProfileItem> shownShop() const;
  // Whether this page is the visible screen of its navigation stack.
  bool isVisibleScreen() const;
  std::shared_ptr<VZShopInfoView> makeShopView(const kit::Rect& frame, const std::shared_ptr<VZShopProfileItem>& shop);
  void loadEvaluationCount();
  // With fromOwnerItem set, only the shop's ownerItem is considered. Otherwise store_owner_info
  // comes first and ownerItem is the fallback.
  void chatWithOwner(const std::shared_ptr<VZShopProfileItem>& shop, bool fromOwnerItem);
  void setContentHeight(double height);

  int64_t type_ = 0;
  int64_t voucherState_ = 0;
  // May be null. The order and photo actions return early in that case, while others pass the null
  // or a placeholder text on.
  std::shared_ptr<VZCouponsItem> item_;
  std::optional<int64_t> couponsID_;
  std::shared_ptr<VZShopProfileItem> store_item_;
  bool rePay_ = false;
  std::vector<std::shared_ptr<VZCouponsItem>> otherVouchers_;

  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VScrollView> baseScro_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<ASScroll> bannerScro_;
  std::shared_ptr<kit::Label> totlaLabel_;
  std::shared_ptr<VZTopBuyView> buyView_;
  std::shared_ptr<VZVoucherTopNameView> topNameView_;
  std::shared_ptr<evaluateView> evaluateV_;
  std::shared_ptr<VZPurchaseNotes> purchaseView_;
  std::shared_ptr<VZOtherVoucher> otherVoucher_;
  std::shared_ptr<VZShopInfoView> applyShopView_;
  std::shared_ptr<VZVoucherDetail> detailView_;
  std::shared_ptr<VZMyVoucheTop> myVoucherTop_;
  std::shared_ptr<myCouponsView> couponsView_;
  // Being set also changes the layout: reloadmyView then leaves the shop block where it is.
  std::shared_ptr<refundDetail> reDetail_;
  std::shared_ptr<myCouponsItem> myCoupons_;
  // Lives in the page's own view, outside the scroll view, so it stays put while the blocks
  // scroll.
  std::shared_ptr<payView> payView_;
  std::shared_ptr<kit::Button> refundButton_;
  std::optional<std::string> phoneNum1_, phoneNum2_;
  std::shared_ptr<VZShopQRCodeView> qrCodeView_;
  // Replaced by a fresh object for every QR card opened, so the saves of one card are not mixed
  // with those of the next.
  VZShopQRCodeSave codeSave_;
  std::shared_ptr<VZActivityView> activityView_;
  std::shared_ptr<VZSnsModel> snsModel_;
  // The shop used by the appointment button in both modes. It is separate from store_item_, which
  // supplies the photo caption.
  std::shared_ptr<VZShopProfileItem> chatStoreItem_;
  std::vector<std::shared_ptr<VZCouponsItem>> otherArray_;
  std::shared_ptr<lq::PhotoBrowser> photoBrowser_;
  bool floating_ = false;
  // The height the pay bar is measured from: the bar takes the last 50 points and the scroll view
  // gets the rest.
  double Viewheight_ = 0;
  int64_t count1_ = 0;
};
