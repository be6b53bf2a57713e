#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "booking/VZForOtherPayViewDelegate.h"
#include "booking/VZSelectCommonAddressVCDelegate.h"
#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/booking/VZSelectTimeOfHomeViewDelegate.h"

class AffirExtinfo;
class VZCommonAddressItem;
class VZForOtherPayView;
class VZUserService;

// The at-home booking page "预约上门": where (a common address), when (the home time sheet) and
// with which remarks the customer wants her service, before she picks a style or a shop. It
// fills one booking form, hands it with a copy of the address to the shared at-home order object
// and opens the style-or-shop page with the same form. It sends no order itself.
class VZOrderToHomeInfoVC : public VZBaseVC,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate,
                            public VZSelectCommonAddressVCDelegate,
                            public VZSelectTimeOfHomeViewDelegate,
                            public VZForOtherPayViewDelegate {
 public:
  ~VZOrderToHomeInfoVC() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;

  void createModels();
  // Asks for the user's default common address (nothing without a network).
  void getDefaultCommonAddressInfo();
  // Makes the address (or none) the chosen one and writes its place into the form.
  void selectAddressWith(const std::shared_ptr<VZCommonAddressItem>& item) override;
  void clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) override;
  // An address with a contact name is chosen and the time row shows a time.
  bool checkTohomeInfo();
  void judgeBottomButtonStatus();
  // Checks the form and hands it over to the style-or-shop page.
  void chooseGoodsAction();
  // A common address was added ("1"), deleted ("2") or updated ("3") elsewhere.
  void operationCommonAddressSuccess(const nlohmann::json& info);

  void openAddressChooser();
  void openTimeSheet();
  // Booking for another person switched on or off: the block under the form opens or folds and
  // the button below it follows.
  bool answersClickSwitchStates() const override { return true; }
  void clickSwitchStates(bool isOn) override;

  const std::shared_ptr<AffirExtinfo>& affirExtinfo() const { return affirExtinfo_; }
  const std::shared_ptr<VZCommonAddressItem>& addressItem() const { return selectAddressItem_; }
  const std::shared_ptr<kit::TableView>& homeInfoTableView() const { return homeInfoTableView_; }
  const std::shared_ptr<kit::Button>& bottomButton() const { return bottomButton_; }
  const std::shared_ptr<VZForOtherPayView>& forOtherPayView() const { return forOtherPayView_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }
  // What the form holds of the chosen time.
  std::string subscribeTime() const;
  std::string subscribeYear() const;
  int64_t subscribeHour() const;
  // The texts of the time row and the remarks row as they are shown ("" when not on screen).
  std::string timeText();
  std::string remarksText();

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override;
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t) override;
  void willDisplayCell(kit::TableView&, kit::TableViewCell&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 private:
  void reloadAddressRow();
  // Lays the block for another person and the button out under the form.
  void layoutFooter();

  std::shared_ptr<VZUserService> userService_;
  std::shared_ptr<kit::ScrollView> scrollView_;
  std::shared_ptr<kit::TableView> homeInfoTableView_;
  std::shared_ptr<kit::View> rightOrderBackView_;
  std::shared_ptr<AffirExtinfo> affirExtinfo_;
  std::shared_ptr<kit::Button> bottomButton_;
  std::shared_ptr<VZForOtherPayView> forOtherPayView_;
  std::shared_ptr<VZCommonAddressItem> selectAddressItem_;
};
