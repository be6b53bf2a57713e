#pragma once

#include <memory>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

namespace kit {
class Button;
}  // namespace kit
class VZCommonAddressItem;
class VZSelectCommonAddressVCDelegate;
class VZUserService;

// The address chooser ("常用地址"): the user's saved service addresses, page by page, with the
// opener's address marked. A tap reports the address to the delegate and goes back. The right
// button opens the settings address list ("管理") or, with no address, the editor ("新增"); every
// change made there reloads the list from its first page.
class VZSelectCommonAddressVC : public VZTableBaseVC {
 public:
  static constexpr const char* kCellIdentifier = "selectCommonUseAddressCellIdentifier";

  ~VZSelectCommonAddressVC() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  void loadData() override;
  void loadMoreData() override;
  // True when the network is reachable and the user is logged in; otherwise the no-network tip
  // or the login screen.
  bool judgeNetAndLogin();
  void rightButtonAction();

  void setCurrentAddressItem(std::shared_ptr<VZCommonAddressItem> item) { currentAddressItem_ = std::move(item); }
  const std::shared_ptr<VZCommonAddressItem>& currentAddressItem() const { return currentAddressItem_; }
  const std::shared_ptr<VZCommonAddressItem>& selectAddressItem() const { return selectAddressItem_; }
  void setSelectAddressItem(const std::shared_ptr<VZCommonAddressItem>& item);
  std::shared_ptr<VZSelectCommonAddressVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSelectCommonAddressVCDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZCommonAddressItem>>& addressDataArray() const { return addressDataArray_; }
  const std::shared_ptr<kit::Button>& rightButton() const { return rightButton_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 0.1; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.1; }
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 private:
  void request(bool loadMore);
  std::shared_ptr<VZCommonAddressItem> currentAddressItem_;
  std::shared_ptr<VZCommonAddressItem> selectAddressItem_;
  std::weak_ptr<VZSelectCommonAddressVCDelegate> delegate_;
  std::shared_ptr<VZUserService> userService_;
  std::vector<std::shared_ptr<VZCommonAddressItem>> addressDataArray_;
  std::shared_ptr<kit::Button> rightButton_;
};
