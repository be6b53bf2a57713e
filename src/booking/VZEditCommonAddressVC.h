#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "booking/VZOrderToHomeMarkLocationVCDelegate.h"
#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"

class VZCommitOrderInfoCell;
class VZCommonAddressItem;
class VZUserService;

// The editor of one service address: "新增地址" for a new one (`manageType` 1), "编辑地址" for
// `editAddressItem` (any other type). Four rows: the contact's name and mobile number, the place
// picked on the map pin page, the building and door number. "保存" checks the form and adds or
// updates the address; in edit mode "删除地址" deletes it after a confirmation. After a success it
// posts "OperationCommonAddressSuccessNotification" with a dictionary as its object
// ("operationNumber" "1" added, "2" deleted, "3" updated; "common_address_id" after a delete or
// update; "content", the address, after an update) and goes back.
class VZEditCommonAddressVC : public VZBaseVC,
                              public VZOrderToHomeMarkLocationVCDelegate,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
 public:
  static constexpr const char* kNotification = "OperationCommonAddressSuccessNotification";
  static constexpr const char* kCellIdentifier = "EditAddressCellIdentifier";

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;

  int64_t manageType() const { return manageType_; }
  void setManageType(int64_t type) { manageType_ = type; }
  bool isAdding() const { return manageType_ == 1; }
  const std::shared_ptr<VZCommonAddressItem>& editAddressItem() const { return editAddressItem_; }
  // Keeps a copy.
  void setEditAddressItem(const std::shared_ptr<VZCommonAddressItem>& item);
  const std::shared_ptr<VZCommonAddressItem>& currentAddressItem() const { return currentAddressItem_; }
  // Keeps a copy.
  void setCurrentAddressItem(const std::shared_ptr<VZCommonAddressItem>& item);
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }
  const std::shared_ptr<kit::Button>& saveButton() const { return saveButton_; }
  // Only in edit mode.
  const std::shared_ptr<kit::Button>& deleteButton() const { return deleteButton_; }
  // The form's row (0 name, 1 mobile, 2 place, 3 door number).
  std::shared_ptr<VZCommitOrderInfoCell> rowCell(int64_t row);

  void saveAction();
  void deleteAction();
  // Deletes without asking (the confirmation's "确定").
  void deleteAddress();
  // Checks the texts of rows 0, 1 and 3 and the picked place; the first failure is shown and
  // gives false. On success the texts go into the working record.
  bool judgeEnableSave();
  void operationSuccessWith(const std::string& operationNumber);
  // Opens the map pin page, on the current place when there is one.
  void openMapPin();
  void clicktOkMark(kit::LocationCoordinate2D coordinate, const std::string& titleAddress,
                    const std::string& commonAddress) override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 4; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 10; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.1; }
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 private:
  std::string fieldText(int64_t row);
  void addAddress();
  void updateAddress();
  void send(bool adding, const nlohmann::json& parameters);

  int64_t manageType_ = 0;
  std::shared_ptr<VZCommonAddressItem> editAddressItem_;
  std::shared_ptr<VZCommonAddressItem> currentAddressItem_;
  std::shared_ptr<VZUserService> userService_;
  std::shared_ptr<kit::TableView> addressTableView_;
  std::shared_ptr<kit::Button> saveButton_, deleteButton_;
  // The rows are made once so that typed texts survive reloads of the place row.
  std::array<std::shared_ptr<VZCommitOrderInfoCell>, 4> cells_;
};
