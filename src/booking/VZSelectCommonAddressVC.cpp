#include "booking/VZSelectCommonAddressVC.h"

#include "booking/VZMyCommonUseAddressCell.h"
#include "booking/VZSelectCommonAddressVCDelegate.h"
#include "kit/lists/TableView.h"
#include "service/VZCommonAddressItem.h"

void VZSelectCommonAddressVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("选择常用地址");
  if (addresses_.empty() && currentAddressItem_) addresses_.push_back(currentAddressItem_);
}

int64_t VZSelectCommonAddressVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(addresses_.size());
}

std::shared_ptr<kit::TableViewCell> VZSelectCommonAddressVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                                   const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZMyCommonUseAddressCell>(table.dequeueReusableCellWithIdentifier("address"));
  if (!cell) {
    cell = kit::make<VZMyCommonUseAddressCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "address");
  }
  const auto& item = addresses_[static_cast<size_t>(ip.row)];
  cell->configCommitOrderVCCellWith(ip, false, item, 2);
  cell->setAccessoryType(item == currentAddressItem_ ? kit::TableViewCellAccessoryType::Checkmark
                                                     : kit::TableViewCellAccessoryType::None);
  return cell;
}

std::optional<double> VZSelectCommonAddressVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  return VZMyCommonUseAddressCell::getAddressCellHeightWith(addresses_[static_cast<size_t>(ip.row)]);
}

void VZSelectCommonAddressVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  auto item = addresses_[static_cast<size_t>(ip.row)];
  if (auto d = delegate_.lock()) d->selectAddressWith(item);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
