#pragma once

#include <memory>
#include <string>
#include <vector>

#include "booking/VZMyCommonUseAddressCellDelegate.h"
#include "ui/base/VZTableBaseVC.h"

namespace kit {
class Button;
}  // namespace kit
class VZCommonAddressItem;
class VZUserService;

// The user's common service addresses ("常用地址"), page by page, opened from the settings page.
// "新增" opens the editor for a new address (offered while the user has fewer than 100); a row's
// edit button opens the editor on that address. Every change made in the editor reloads the list
// from its first page.
class VZMyCommonUseAddressVC : public VZTableBaseVC, public VZMyCommonUseAddressCellDelegate {
 public:
  static constexpr const char* kCellIdentifier = "myCommonUseAddressCellIdentifier";

  ~VZMyCommonUseAddressVC() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  void loadData() override;
  void loadMoreData() override;
  // True when the network is reachable and the user is logged in; otherwise the no-network tip
  // or the login screen.
  bool judgeNetAndLogin();
  // Hides "新增" at a count of 100 or more and shows it below; an empty count changes nothing.
  void isShowRightAddButtonWith(const std::string& count);
  void rightButtonAction();
  bool clickEditButtonWith(const std::shared_ptr<VZCommonAddressItem>& item) override;

  const std::vector<std::shared_ptr<VZCommonAddressItem>>& addressDataArray() const { return addressDataArray_; }
  const std::shared_ptr<kit::Button>& rightButton() const { return rightButton_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 0; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0; }

 private:
  void request(bool loadMore);
  std::shared_ptr<VZUserService> userService_;
  std::vector<std::shared_ptr<VZCommonAddressItem>> addressDataArray_;
  std::shared_ptr<kit::Button> rightButton_;
};
