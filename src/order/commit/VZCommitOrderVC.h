#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "booking/VZSelectCommonAddressVCDelegate.h"
#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "order/commit/VZCommitOrderTypeCellDelegate.h"
#include "pay/VZOrderPayMoneyVCDelegate.h"
#include "promo/redpackets/redEnvelopesDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/booking/VZSelectTimeOfHomeViewDelegate.h"
#include "ui/booking/VZSelectTimeViewDelegate.h"

class AffirExtinfo;
class VZCommonAddressItem;
class VZPayService;
class VZRedPacketItem;
class VZShopService;
class VZSubscribeListItem;
class VZSubscribeOrderPayInfo;
class VZUserService;
class payView;

// The commit-order page of a booking: the goods to book (with its shop) and where the service
// takes place (1 at the shop, 2 at home with the form still to fill, 3 at home with the pending
// at-home booking fixed). It loads the shop's data, takes the user's choices in its form table,
// checks them and creates the order, then leads to the pay page (or, paid at the shop, to the
// booking result page). Amounts are whole fen.
class VZCommitOrderVC : public VZBaseVC,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate,
                        public redEnvelopesDelegate,
                        public VZSelectTimeViewDelegate,
                        public VZSelectTimeOfHomeViewDelegate,
                        public VZOrderPayMoneyVCDelegate,
                        public VZCommitOrderTypeCellDelegate,
                        public VZSelectCommonAddressVCDelegate {
 public:
  ~VZCommitOrderVC() override;

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void viewDidAppear(bool animated) override;

  // Loading and its requests.
  void createModels();
  void checkIfShowsuranceSwitch() { isShowsuranceSwitch_ = false; }
  void getDelayDays();
  void getDefaultCommonAddressInfo();
  void getRecommendRedInfo();
  void getPlatformRedList();
  void getStoreRedList();
  void getStoreBusyWeekTimeData();
  // Opens the at-home time picker: without busy data, or by the shop's own at-home hours.
  void showSelectTimeOfHomeViewWith(bool withoutData, bool isEntityStore);
  // The shop's at-home hours as two half-hour numbers, computed at the first need and kept once
  // it holds two; nothing when they are inverted, past midnight or unreadable.
  const std::vector<int64_t>* getEntityStoreBussinessTime();

  // Switching the order type.
  void selectComeHome();
  void selectGotoStore();

  // The silent readiness check that enables the pay button, and the full check with messages that
  // fills the goods' form.
  bool checkCommitOrderInfo();
  bool checkCanCommitOrder();
  void commitOrderAction();
  void executCommitOrder();
  // The service refused the chosen time (taken): the time row asks for a new choice on the
  // picker of the booking's kind; every other field stays as it is.
  void refuseTime();
  // The form parameters of "api/add_to_order" from the goods' form.
  nlohmann::json commitParameters() const;
  void showInsuranceWeb();

  // The form's side.
  void useRed(int64_t kind);
  void countRedValueAndPayValue();
  void textFieldDidChange();
  void operationCommonAddressSuccess(const nlohmann::json& info);

  // Protocols.
  void get(kit::ViewController& chooser, const std::shared_ptr<VZRedPacketItem>& red) override;
  void selectDate(double date) override;
  void clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) override;
  bool cleanSubscribeTimeAndRedItem() override;
  void selectToHomeOrStoreType(bool toHome) override;
  void selectAddressWith(const std::shared_ptr<VZCommonAddressItem>& item) override;

  // Table data source and delegate of both tables.
  int64_t numberOfSectionsInTableView(kit::TableView& table) override;
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int64_t section) override;
  std::optional<kit::IndexPath> willSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<kit::IndexPath> willDeselectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

  // The texts of the red-packet rows and the amount row for a price and the chosen packets: each
  // packet's value rounded to whole yuan ("%.0f") is shown and deducted; a total below zero
  // shows "￥0.0".
  struct PayTexts {
    std::string platformRed, storeRed, pay;
  };
  static PayTexts payTexts(int64_t priceFen, const std::shared_ptr<VZRedPacketItem>& platformRed,
                           const std::shared_ptr<VZRedPacketItem>& storeRed);
  // Business hours "HH:mm:sszzzz" as two half-hour numbers: the first whole hour from the opening
  // and the closing hour; nothing for an opening past 23:00, one after the closing, or unreadable
  // times.
  static std::optional<std::vector<int64_t>> bussinessTimeOf(const std::optional<std::string>& start,
                                                             const std::optional<std::string>& end);

  // Properties.
  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return goodsItem_; }
  void setGoodsItem(std::shared_ptr<VZSubscribeListItem> item) { goodsItem_ = std::move(item); }
  int64_t orderType() const { return orderType_; }
  void setOrderType(int64_t type) { orderType_ = type; }
  int64_t orderPayType() const { return orderPayType_; }
  const std::shared_ptr<VZRedPacketItem>& platformRedItem() const { return platformRedItem_; }
  const std::shared_ptr<VZRedPacketItem>& storeRedItem() const { return storeRedItem_; }
  const std::string& strOfRedCell() const { return strOfRedCell_; }
  const std::optional<std::string>& platformRedStr() const { return platformRedStr_; }
  const std::optional<std::string>& storeRedStr() const { return storeRedStr_; }
  const std::shared_ptr<AffirExtinfo>& affirExtinfoOfStore() const { return affirExtinfoOfStore_; }
  const std::shared_ptr<AffirExtinfo>& affirExtinfoOfEnableEdit() const { return affirExtinfoOfEnableEdit_; }
  const std::shared_ptr<AffirExtinfo>& affirExtinfoOfUnenableEdit() const { return affirExtinfoOfUnenableEdit_; }
  const std::shared_ptr<VZCommonAddressItem>& selectAddressItem() const { return selectAddressItem_; }
  int64_t delayDays() const { return delayDays_; }
  bool isOrderFailByTime() const { return isOrderFailByTime_; }
  bool isOrderFailByAddress() const { return isOrderFailByAddress_; }
  const std::shared_ptr<VZSubscribeOrderPayInfo>& orderItem() const { return orderItem_; }
  const std::shared_ptr<kit::TableView>& commitOrderTableView() const { return commitOrderTableView_; }
  const std::shared_ptr<kit::TableView>& payTypeTableView() const { return payTypeTableView_; }
  const std::shared_ptr<kit::ScrollView>& backScrollView() const { return backScrollView_; }
  const std::shared_ptr<payView>& payBottomView() const { return payBottomView_; }
  const std::shared_ptr<kit::ViewController>& platformRedVC();
  const std::shared_ptr<kit::ViewController>& storeRedVC();

 private:
  int64_t priceSection() const { return isShowsuranceSwitch_ ? 3 : 2; }
  int64_t timeRow() const { return orderType_ == 1 ? 2 : 1; }
  int64_t remarksRow() const { return orderType_ == 1 ? 4 : 2; }
  // The text of a row's field or remarks in the booking section ("" when the row is not there).
  std::string fieldText(int64_t row) const;
  std::string remarksText() const;
  void reloadRow(int64_t section, int64_t row, kit::TableViewRowAnimation animation);
  // Asks how many usable red packets of a kind (1 platform, 0 shop) the user has.
  void askRedCount(int64_t redType);
  void resizeTables(std::optional<double> formHeight);
  void showTimePickerAtShop();
  std::shared_ptr<kit::TableViewCell> formCell(kit::TableView& table, const kit::IndexPath& ip);
  std::shared_ptr<kit::TableViewCell> payTypeCell(kit::TableView& table, const kit::IndexPath& ip);
  std::string storeIdText() const;
  std::string goodsIdText() const;
  int64_t priceFen() const;

  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZUserService> userService_;
  std::shared_ptr<kit::ScrollView> backScrollView_;
  std::shared_ptr<kit::TableView> commitOrderTableView_;
  std::shared_ptr<kit::View> commitOrderBackView_;
  std::shared_ptr<kit::ViewController> platformRedVC_;
  std::shared_ptr<kit::ViewController> storeRedVC_;
  std::shared_ptr<VZRedPacketItem> platformRedItem_;
  std::shared_ptr<VZRedPacketItem> storeRedItem_;
  std::shared_ptr<VZSubscribeOrderPayInfo> orderItem_;
  int64_t orderPayType_ = 0;
  std::string strOfRedCell_;
  std::string strOfPayCell_;
  std::string strOfStoreRedCell_;
  std::shared_ptr<kit::TableView> payTypeTableView_;
  std::unique_ptr<nlohmann::json> weekBusyArray_;
  std::vector<int64_t> businessHourArray_;
  int64_t numberOfGetBusyWeekTimes_ = 0;
  std::vector<int64_t> bussinessTimeArrayOfEntity_;
  std::shared_ptr<AffirExtinfo> affirExtinfoOfEnableEdit_;
  std::shared_ptr<AffirExtinfo> affirExtinfoOfStore_;
  std::shared_ptr<AffirExtinfo> affirExtinfoOfUnenableEdit_;
  bool isCheckoutOrderType_ = false;
  bool isOrderFailByTime_ = false;
  bool isOrderFailByAddress_ = false;
  std::optional<std::string> platformRedStr_;
  std::optional<std::string> storeRedStr_;
  std::shared_ptr<VZCommonAddressItem> selectAddressItem_;
  std::shared_ptr<payView> payBottomView_;
  int64_t delayDays_ = 0;
  bool isShowsuranceSwitch_ = false;
  bool insuranceSwitchOn_ = false;
  int64_t orderType_ = 0;
  std::shared_ptr<VZSubscribeListItem> goodsItem_;
  bool committing_ = false;  // a commit request is on its way
};
