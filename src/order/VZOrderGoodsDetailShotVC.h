#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "goods/VZGoodsDetailSections.h"
#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "ui/VZOrderDetailCustomNavView.h"
#include "ui/base/VZBaseVC.h"

class VZEvalutionItem;
class VZPayService;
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
  using RedPackets = VZGoodsDetailSections::RedPackets;

  ~VZOrderGoodsDetailShotVC() override;

  const std::optional<std::string>& orderID() const { return orderID_; }
  void setOrderID(std::optional<std::string> id) { orderID_ = std::move(id); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Built once, when the snapshot arrived.
  void setUpGoodsDetailViews();
  // Asks whether the shop has red packets, then for them.
  void checkStoreHasRed();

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

  // The goods, its evaluations, the shop's grades and red packets, and the services.
  const VZGoodsDetailSections& sections() const { return *sections_; }
  const std::shared_ptr<VZShopService>& shopService() const { return sections_->shopService(); }
  const std::shared_ptr<VZPayService>& payService() const { return sections_->payService(); }
  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return sections_->goodsItem(); }
  const std::shared_ptr<kit::TableView>& contentTableView() const { return contentTableView_; }
  const std::shared_ptr<kit::View>& goodsDetailTopView() const { return goodsDetailTopView_; }
  const std::shared_ptr<VZEvalutionItem>& evaluOfGoodsCountItem() const { return sections_->evaluOfGoodsCountItem(); }
  const std::shared_ptr<VZEvalutionItem>& evaluOfGoodsInfoItem() const { return sections_->evaluOfGoodsInfoItem(); }
  const std::shared_ptr<VZEvalutionItem>& evaluOfShopItem() const { return sections_->evaluOfShopItem(); }
  const std::shared_ptr<VZOrderDetailCustomNavView>& customNavView() const { return customNavView_; }
  const RedPackets& storeRedArray() const { return sections_->storeRedArray(); }
  bool isShowMoreArea() const { return sections_->isShowMoreArea(); }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<kit::Button>& detailButton() const { return detailButton_; }

 private:
  bool isShotPageVisible() const;
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  std::optional<std::string> goodsIdText() const;
  std::optional<std::string> storeIdText() const;
  void addBottomBar(double width, double height);

  std::optional<std::string> orderID_;
  std::shared_ptr<VZGoodsDetailSections> sections_ = std::make_shared<VZGoodsDetailSections>();
  std::shared_ptr<kit::TableView> contentTableView_;
  std::shared_ptr<kit::View> goodsDetailTopView_;
  std::shared_ptr<VZOrderDetailCustomNavView> customNavView_;
  std::shared_ptr<kit::View> bottomView_;
  std::shared_ptr<kit::Label> tipLabel_;
  std::shared_ptr<kit::Button> detailButton_;
};
