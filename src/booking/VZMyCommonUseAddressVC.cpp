/*
 * Fills in what this address page adds to its list base class: the add button, the way into the
 * editor, and the rows. The count that comes with the first page decides whether the add button is
 * offered. The editor is opened in one of two modes, with or without an existing address.
 */
#include "booking/VZMyCommonUseAddressVC.h"

#include "booking/VZEditCommonAddressVC.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/controls/Button.h"
#include "lq/Convert.h"
#include "ui/booking/VZMyCommonUseAddressCell.h"
#include "umeng/MobClick.h"

namespace {
constexpr int64_t kMaxAddresses = 100;
}  // namespace

VZBaseVC::PageAppearance VZMyCommonUseAddressVC::pageAppearance() const {
  return {"进入常用地址页面", "离开常用地址页面"};
}

void VZMyCommonUseAddressVC::isShowRightAddButtonWith(const std::string& count) {
  // "(null)" and "<null>" stand for a missing count.
  if (!VZStringUtil::shareInstance()->isNONil(count)) return;
  // The limit itself already hides the button: 99 shows it, 100 hides it.
  rightButton()->setHidden(lq::convert::integerValue(count) >= kMaxAddresses);
}

void VZMyCommonUseAddressVC::rightButtonAction() {
  auto editor = kit::make<VZEditCommonAddressVC>();
  editor->initWithShowBackButton(true);
  editor->setManageType(1);
  pushVC(editor);
}

bool VZMyCommonUseAddressVC::clickEditButtonWith(const std::shared_ptr<VZCommonAddressItem>& item) {
  if (!item) return true;
  auto editor = kit::make<VZEditCommonAddressVC>();
  editor->initWithShowBackButton(true);
  // Mode 0 goes with the existing address set below; the add button uses mode 1 and passes none.
  editor->setManageType(0);
  editor->setEditAddressItem(item);
  pushVC(editor);
  return true;
}

std::shared_ptr<kit::TableViewCell> VZMyCommonUseAddressVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                                  const kit::IndexPath& ip) {
  auto cell = dequeueAddressCell(table, kCellIdentifier);
  // Set on every call, since a dequeued cell may have served another row; the weak link keeps cell
  // and page from owning each other.
  cell->setDelegate(weakSelf<VZMyCommonUseAddressVC>());
  cell->configMyCommonUseAddressCellWith(addressAt(ip));
  return cell;
}

std::optional<double> VZMyCommonUseAddressVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  return addressRowHeight(ip, 17);
}
