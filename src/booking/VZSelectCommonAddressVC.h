#pragma once

#include <memory>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

class VZCommonAddressItem;
class VZSelectCommonAddressVCDelegate;

// The address chooser: the user's service addresses with the current one marked; a tap reports
// the address to the delegate and goes back. Its list comes with the address book; until then it
// offers the current address.
class VZSelectCommonAddressVC : public VZTableBaseVC {
 public:
  void viewDidLoad() override;

  void setCurrentAddressItem(std::shared_ptr<VZCommonAddressItem> item) { currentAddressItem_ = std::move(item); }
  const std::shared_ptr<VZCommonAddressItem>& currentAddressItem() const { return currentAddressItem_; }
  void setDelegate(std::weak_ptr<VZSelectCommonAddressVCDelegate> d) { delegate_ = std::move(d); }
  std::vector<std::shared_ptr<VZCommonAddressItem>>& addresses() { return addresses_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 private:
  std::shared_ptr<VZCommonAddressItem> currentAddressItem_;
  std::weak_ptr<VZSelectCommonAddressVCDelegate> delegate_;
  std::vector<std::shared_ptr<VZCommonAddressItem>> addresses_;
};
