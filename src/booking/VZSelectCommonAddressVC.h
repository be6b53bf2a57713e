#pragma once

#include <memory>
#include <string>

#include "booking/VZCommonAddressListVC.h"

class VZCommonAddressItem;
class VZSelectCommonAddressVCDelegate;

// The address chooser ("常用地址"): the user's saved service addresses, page by page, with the
// opener's address marked. A tap reports the address to the delegate and goes back. The right
// button opens the settings address list ("管理") or, with no address, the editor ("新增"); every
// change made there reloads the list from its first page.
class VZSelectCommonAddressVC : public VZCommonAddressListVC {
 public:
  static constexpr const char* kCellIdentifier = "selectCommonUseAddressCellIdentifier";

  PageAppearance pageAppearance() const override;
  void createModel() override;
  void rightButtonAction() override;

  void setCurrentAddressItem(std::shared_ptr<VZCommonAddressItem> item) { currentAddressItem_ = std::move(item); }
  const std::shared_ptr<VZCommonAddressItem>& currentAddressItem() const { return currentAddressItem_; }
  const std::shared_ptr<VZCommonAddressItem>& selectAddressItem() const { return selectAddressItem_; }
  void setSelectAddressItem(const std::shared_ptr<VZCommonAddressItem>& item);
  std::shared_ptr<VZSelectCommonAddressVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSelectCommonAddressVCDelegate> d) { delegate_ = std::move(d); }

  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 0.1; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.1; }
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 protected:
  std::string rightButtonTitle() const override { return "管理"; }
  // "新增" while the list is empty, "管理" otherwise.
  void didLoadFirstPage(const std::string& count) override;

 private:
  std::shared_ptr<VZCommonAddressItem> currentAddressItem_;
  std::shared_ptr<VZCommonAddressItem> selectAddressItem_;
  std::weak_ptr<VZSelectCommonAddressVCDelegate> delegate_;
};
