#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "goods/VZGoodsDetailBottomViewDelegate.h"
#include "goods/VZGoodsDetailSections.h"
#include "goods/VZGoodsDetailShopInfoCellDelegate.h"
#include "goods/VZGoodsDetailStoreAddressCellDelegate.h"
#include "goods/VZGoodsDetailTopViewDelegate.h"
#include "goods/VZGoodsDetailTradAreaCellDelegate.h"
#include "kit/controls/ActionSheet.h"
#include "kit/lists/TableView.h"
#include "lq/Forward.h"
#include "ui/VZOrderDetailCustomNavView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedViewDelegate.h"
#include "ui/promo/VZGoodsDetailStoreRedViewDelegate.h"
#include "ui/routes/VZGoodsRoutes.h"

class AffirExtinfo;
class VZActivityView;
class VZEvalutionItem;
class VZFeedList;
class VZGoodsDetailBottomView;
class VZGoodsDetailTopView;
class VZPayService;
class VZShopService;
class VZSnsModel;
class VZSubscribeListItem;

// The page of one bookable goods: its pictures, prices and facts, description and tags, the
// goods' evaluations, the shop row with its grades, the shop's address and business districts,
// and, once the user drags on past the end, the shop's other best sellers. A bottom bar books it
// or opens a chat with the shop; the page's own top bar shares it and fades in as it scrolls.
class VZOrderGoodsDetailVC : public VZBaseVC,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate,
                             public kit::ActionSheetDelegate,
                             public VZGoodsDetailTopViewDelegate,
                             public VZGoodsDetailBottomViewDelegate,
                             public VZGoodsDetailShopInfoCellDelegate,
                             public VZGoodsDetailStoreAddressCellDelegate,
                             public VZGoodsDetailTradAreaCellDelegate,
                             public VZOrderDetailCustomNavViewDelegate,
                             public VZGoodsDetailStoreRedViewDelegate,
                             public VZFeedViewDelegate {
 public:
  using RedPackets = VZGoodsDetailSections::RedPackets;
  using GoodsList = std::vector<std::shared_ptr<VZSubscribeListItem>>;

  ~VZOrderGoodsDetailVC() override;

  const std::optional<std::string>& goodsID() const { return goodsID_; }
  void setGoodsID(std::optional<std::string> id) { goodsID_ = std::move(id); }
  const std::optional<std::string>& storeID() const { return storeID_; }
  void setStoreID(std::optional<std::string> id) { storeID_ = std::move(id); }
  // Kept for the opener; the page does not act on them.
  int64_t orderType() const { return orderType_; }
  void setOrderType(int64_t type) { orderType_ = type; }
  const std::shared_ptr<AffirExtinfo>& affirExtinfo() const { return affirExtinfo_; }
  void setAffirExtinfo(std::shared_ptr<AffirExtinfo> info) { affirExtinfo_ = std::move(info); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Loading, in the order the page runs it.
  void createModels();
  void createNavBar();
  void getGoodsInfoWithGoodsId();
  void setUpGoodsDetailViews();
  void checkStoreHasRed();
  void setStoreHasRedPacket();
  void getMoreGoodsStyle();
  void setUpContentTableViewFooter();

  // Booking.
  void clickGoOrder() override;
  void selectShopOrHome();
  void selectOrderGotoShop();
  void selectOrderComeHome();

  // Taps.
  void clickBackButton() override;
  void clickShareButton() override;
  void clickShop() override;
  void clickMoreArea() override;
  void clickStoreRed() override;
  void clickGetRedWith(long index) override;
  void clickContactService() override;
  void clickPhone() override;
  void phoneAction();
  void toNavAddress();
  void clickedButtonAtIndex(kit::ActionSheet& sheet, long index) override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  // The top bar's fade for a content offset of the table.
  void contentOffsetChanged(double y);

  // The share sheet, made on first use.
  const std::shared_ptr<VZActivityView>& activityView();

  // The table.
  int64_t numberOfSectionsInTableView(kit::TableView& table) override;
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int64_t section) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

  // The goods, its evaluations, the shop's grades and red packets, and the services.
  const VZGoodsDetailSections& sections() const { return *sections_; }
  const std::shared_ptr<VZShopService>& shopService() const { return sections_->shopService(); }
  const std::shared_ptr<VZPayService>& payService() const { return sections_->payService(); }
  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return sections_->goodsItem(); }
  const std::shared_ptr<VZEvalutionItem>& evaluOfShopItem() const { return sections_->evaluOfShopItem(); }
  const std::shared_ptr<VZEvalutionItem>& evaluOfGoodsCountItem() const { return sections_->evaluOfGoodsCountItem(); }
  const std::shared_ptr<VZEvalutionItem>& evaluOfGoodsInfoItem() const { return sections_->evaluOfGoodsInfoItem(); }
  const RedPackets& storeRedArray() const { return sections_->storeRedArray(); }
  const GoodsList& feedArray() const { return feedArray_; }
  const std::shared_ptr<kit::TableView>& contentTableView() const { return contentTableView_; }
  const std::shared_ptr<VZGoodsDetailTopView>& goodsDetailTopView() const { return goodsDetailTopView_; }
  const std::shared_ptr<VZOrderDetailCustomNavView>& customNavView() const { return customNavView_; }
  const std::shared_ptr<VZFeedList>& feedViewOfTableViewFooter() const { return feedViewOfTableViewFooter_; }
  const std::shared_ptr<VZGoodsDetailBottomView>& bottomView() const { return bottomView_; }
  const std::shared_ptr<lq::RefreshFooter>& moreGoodsFooter() const { return moreGoodsFooter_; }
  bool isShowMoreArea() const { return sections_->isShowMoreArea(); }
  bool isLogin() const { return isLogin_; }
  const std::optional<std::string>& phoneNum1() const { return phoneNum1_; }
  const std::optional<std::string>& phoneNum2() const { return phoneNum2_; }

 private:
  // Whether a goods page is the visible screen of the navigation controller.
  bool isGoodsPageVisible() const;
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void showRedPacketTaken(const nlohmann::json& response);
  bool isAtHomeFormFixed() const;
  // True when the signed-in user owns the goods' shop: she is offered no chat with herself.
  bool isOwnShop() const;
  // Shows "联系客服" unless the shop is the signed-in user's own.
  void offerChat();
  std::shared_ptr<kit::View> moreGoodsHint();

  std::optional<std::string> goodsID_, storeID_;
  int64_t orderType_ = 0;
  std::shared_ptr<AffirExtinfo> affirExtinfo_;
  std::shared_ptr<VZGoodsDetailSections> sections_ = std::make_shared<VZGoodsDetailSections>();
  GoodsList feedArray_;
  std::shared_ptr<kit::TableView> contentTableView_;
  std::shared_ptr<VZGoodsDetailTopView> goodsDetailTopView_;
  std::shared_ptr<VZOrderDetailCustomNavView> customNavView_;
  std::shared_ptr<VZFeedList> feedViewOfTableViewFooter_;
  std::shared_ptr<VZGoodsDetailBottomView> bottomView_;
  std::shared_ptr<lq::RefreshFooter> moreGoodsFooter_;
  bool isLogin_ = false;
  std::optional<std::string> phoneNum1_, phoneNum2_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::shared_ptr<VZActivityView> activityView_;
};
