#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/lists/TableView.h"
#include "kit/views/GestureRecognizer.h"
#include "order/results/VZOrderResultSectionHeaderViewDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZAddOrderResultHeaderView;
class VZOrderResultSectionHeaderView;
class VZPayService;
class VZShopProfileItem;
class VZShopService;
class VZSubscribeDetailItem;

// The result page "支付结果" of an add-item order paid by scanning a shop's code: the success
// mark with the customer and the booking time, the shop with the add-item service, the red packet,
// the amount paid and the way of payment, and the order number and time. The shop and a chat with
// its owner open from here; "完成" returns to the root screen and there is no way back.
class VZAddOrderSuccessVC : public VZBaseVC,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate,
                            public kit::GestureRecognizerDelegate,
                            public VZOrderResultSectionHeaderViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void createModels();

  const std::optional<std::string>& subscribe_id() const { return subscribe_id_; }
  void setSubscribe_id(std::optional<std::string> id) { subscribe_id_ = std::move(id); }

  void getMyOrderDetail();
  void getShopInfo();
  void setUpViews();
  void rightButtonAction();

  // The table: one section of three rows.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 1; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 3; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 44; }
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 131; }
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override;
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 60; }
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t) override;

  void clickShopIcon() override;
  void clickContactService() override;
  // Only "完成" leaves the page: the swipe-back gesture never begins.
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) override;

  const std::shared_ptr<VZSubscribeDetailItem>& orderDetailItem() const { return orderDetailItem_; }
  const std::shared_ptr<VZShopProfileItem>& chatItem() const { return chatItem_; }
  const std::shared_ptr<kit::TableView>& resultTableView() const { return resultTableView_; }
  const std::shared_ptr<VZAddOrderResultHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<VZOrderResultSectionHeaderView>& sectionHeaderView() const { return sectionHeaderView_; }

 private:
  std::optional<std::string> subscribe_id_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZSubscribeDetailItem> orderDetailItem_;
  std::shared_ptr<VZShopProfileItem> chatItem_;
  std::shared_ptr<kit::TableView> resultTableView_;
  std::shared_ptr<VZAddOrderResultHeaderView> headerView_;
  std::shared_ptr<VZOrderResultSectionHeaderView> sectionHeaderView_;
};
