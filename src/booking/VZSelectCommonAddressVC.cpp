/*
 * Lets the user pick one address from the list kept by the base class. createModel turns the
 * opener's address into the marked one, and each cell is configured with that mark. A tap moves
 * the mark, reports the address and leaves the page.
 */
#include "booking/VZSelectCommonAddressVC.h"

#include "booking/VZEditCommonAddressVC.h"
#include "booking/VZMyCommonUseAddressVC.h"
#include "booking/VZSelectCommonAddressVCDelegate.h"
#include "kit/controls/Button.h"
#include "service/records/VZCommonAddressItem.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"
#include "umeng/MobClick.h"

// Keeps the result of copy(), so the mark is a separate object from the caller's item; null clears
// it.
void VZSelectCommonAddressVC::setSelectAddressItem(const std::shared_ptr<VZCommonAddressItem>& item) {
  selectAddressItem_ = item ? item->copy() : nullptr;
}

void VZSelectCommonAddressVC::createModel() {
  VZCommonAddressListVC::createModel();
  // An opener's address without a contact name marks nothing.
  if (currentAddressItem_ && currentAddressItem_->hasContact()) {
    setSelectAddressItem(currentAddressItem_);
  } else {
    // A blank item rather than null, so selectAddressItem() still returns an object after this.
    setSelectAddressItem(kit::make<VZCommonAddressItem>());
  }
}

VZBaseVC::PageAppearance VZSelectCommonAddressVC::pageAppearance() const {
  return {"进入选择常用地址页面", "离开选择常用地址页面"};
}

// The title follows the rows actually held; the count passed in is ignored.
void VZSelectCommonAddressVC::didLoadFirstPage(const std::string&) {
  rightButton()->setTitle(addressDataArray().empty() ? "新增" : "管理", kit::ControlStateNormal);
}

void VZSelectCommonAddressVC::rightButtonAction() {
  // Same condition as the title in didLoadFirstPage; change both together, or the button opens a
  // page its title does not announce.
  if (addressDataArray().empty()) {
    auto editor = kit::make<VZEditCommonAddressVC>();
    editor->initWithShowBackButton(true);
    editor->setManageType(1);
    pushVC(editor);
    return;
  }
  auto list = kit::make<VZMyCommonUseAddressVC>();
  list->initWithShowBackButton(true, true, true);
  pushVC(list);
}

std::shared_ptr<kit::TableViewCell> VZSelectCommonAddressVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                                   const kit::IndexPath& ip) {
  auto cell = dequeueAddressCell(table, kCellIdentifier);
  // Without a chosen address (no contact name) nothing is marked, not even a row the answer gave no id.
  const auto marked = selectAddressItem_ && selectAddressItem_->hasContact() ? selectAddressItem_ : nullptr;
  cell->configSelectCommonAddressVCCellWith(addressAt(ip), marked);
  return cell;
}

std::optional<double> VZSelectCommonAddressVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  return addressRowHeight(ip, 15);
}

void VZSelectCommonAddressVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  if (row >= addressDataArray().size()) return;
  // Copying the shared pointer keeps the item alive even if the delegate's work replaces the list.
  const auto item = addressDataArray()[row];
  setSelectAddressItem(item);
  if (auto d = delegate()) d->selectAddressWith(item);
  goBack();
}
