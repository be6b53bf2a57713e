#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/lists/TableView.h"
#include "ui/VZOrderDetailCustomNavView.h"
#include "ui/base/VZBaseVC.h"

namespace kit {
class Button;
class Label;
}  // namespace kit
class VZEvalutionItem;
class VZPayService;
class VZRedPacketItem;
class VZShopService;
class VZSubscribeListItem;

// The goods booked in an order as it was when the order was placed, read-only: the goods' head
// and rows under a see-through top bar, the goods' and the shop's current evaluations around it,
// and a bottom bar saying that this is a snapshot with a way to the goods' current page.
class VZOrderGoodsDetailShotVC : public VZBaseVC,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public VZOrderDetailCustomNavViewDelegate {
 public:
  using RedPackets = std::vector<std::shared_ptr<VZRedPacketItem>>;

  ~VZOrderGoodsDetailShotVC() override;

  const std::optional<std::string>& orderID() const { return orderID_; }
  void setOrderID(std::optional<std::string> id) { orderID_ = std::move(id); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Built once, when the snapshot arrived.
  void setUpGoodsDetailViews();
  // The four requests that follow the snapshot; each fills its own part when it returns.
  void getEvalutionCountOfGoods();
  void getOneGoodsEvaluation();
  void checkStoreHasRed();
  void getStoreRedPackets();
  void getStoreScore();

  void clickBackButton() override;
  void clickShareButton() override;
  // The districts' arrow: expands or collapses their row.
  void clickMoreArea();
  // The bottom bar's button: the goods' current page.
  void enterNewGoodsDetail();
  // The top bar's fade for a vertical content offset of the table.
  void contentOffsetChanged(double y);

  int64_t numberOfSectionsInTableView(kit::TableView& table) override;
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int64_t section) override;

  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return goodsItem_; }
  const std::shared_ptr<kit::TableView>& contentTableView() const { return contentTableView_; }
  const std::shared_ptr<kit::View>& goodsDetailTopView() const { return goodsDetailTopView_; }
  const std::shared_ptr<VZEvalutionItem>& evaluOfGoodsCountItem() const { return evaluOfGoodsCountItem_; }
  const std::shared_ptr<VZEvalutionItem>& evaluOfGoodsInfoItem() const { return evaluOfGoodsInfoItem_; }
  const std::shared_ptr<VZEvalutionItem>& evaluOfShopItem() const { return evaluOfShopItem_; }
  const std::shared_ptr<VZOrderDetailCustomNavView>& customNavView() const { return customNavView_; }
  const RedPackets& storeRedArray() const { return storeRedArray_; }
  bool isShowMoreArea() const { return isShowMoreArea_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<kit::Button>& detailButton() const { return detailButton_; }

 private:
  bool isShotPageVisible() const;
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  int64_t isSubscribe() const;
  // The row of section 2 that holds the business districts, if any.
  std::optional<int64_t> tradAreaRow() const;
  std::optional<std::string> goodsIdText() const;
  std::optional<std::string> storeIdText() const;
  void addBottomBar(double width, double height);

  std::optional<std::string> orderID_;
  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZSubscribeListItem> goodsItem_;
  std::shared_ptr<kit::TableView> contentTableView_;
  std::shared_ptr<kit::View> goodsDetailTopView_;
  std::shared_ptr<VZEvalutionItem> evaluOfGoodsCountItem_, evaluOfGoodsInfoItem_, evaluOfShopItem_;
  std::shared_ptr<VZOrderDetailCustomNavView> customNavView_;
  RedPackets storeRedArray_;
  bool isShowMoreArea_ = false;
  std::shared_ptr<kit::View> bottomView_;
  std::shared_ptr<kit::Label> tipLabel_;
  std::shared_ptr<kit::Button> detailButton_;
};
