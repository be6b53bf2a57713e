/*
 * Lets the user mark at most one red packet and reports it when "确定" is tapped. The rows come from
 * packets_, and selectItem_ is the mark that setSelectItem and row taps change and confirm hands
 * to the delegate. Packets are compared by pointer throughout, so the marked one has to be the
 * same object as the one in the list.
 */
#include "promo/VZRedEnvelopesController.h"

#include <algorithm>

#include "foundation/values/VZMoney.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "promo/VZRedPacketItem.h"
#include "promo/redEnvelopesDelegate.h"

void VZRedEnvelopesController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  // The title is chosen once, here, so the packet kind has to be set before the view loads.
  setTitle(redType_ == 1 ? "平台红包" : "商家红包");
  auto ok = kit::make<kit::BarButtonItem>();
  // The button belongs to the page, so a strong capture would form a cycle; with the weak one a
  // tap after the page is gone does nothing.
  ok->initWithTitle("确定", kit::BarButtonItemStyle::Plain, [weak = weakSelf<VZRedEnvelopesController>()] {
    if (auto page = weak.lock()) page->confirm();
  });
  navigationItem()->setRightBarButtonItem(ok);
}

void VZRedEnvelopesController::setSelectItem(std::shared_ptr<VZRedPacketItem> item) {
  selectItem_ = std::move(item);
  // A packet not yet in the list becomes the first row, so the mark has a row to show on. Null
  // just clears the mark.
  if (selectItem_ && std::find(packets_.begin(), packets_.end(), selectItem_) == packets_.end())
    packets_.insert(packets_.begin(), selectItem_);
}

void VZRedEnvelopesController::confirm() {
  // Reports before going back, while the page is still on the stack. With nothing marked the
  // delegate receives null.
  if (auto d = delegate_.lock()) d->get(*this, selectItem_);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

int64_t VZRedEnvelopesController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(packets_.size());
}

std::shared_ptr<kit::TableViewCell> VZRedEnvelopesController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                    const kit::IndexPath& ip) {
  auto cell = table.dequeueReusableCellWithIdentifier("red");
  if (!cell) {
    cell = kit::make<kit::TableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "red");
  }
  const auto& red = packets_[static_cast<size_t>(ip.row)];
  // A value that yields no amount is shown as 0 fen.
  const auto fen = vzmoney::fenFromText(red->red_value.value_or(""));
  cell->textLabel()->setFont(vzfont::appFont(15));
  cell->textLabel()->setTextColor(colorWithHex(0xFF4770));
  cell->textLabel()->setText("￥" + vzmoney::yuanText(fen.value_or(0)) + " 红包");
  cell->setAccessoryType(red == selectItem_ ? kit::TableViewCellAccessoryType::Checkmark
                                            : kit::TableViewCellAccessoryType::None);
  return cell;
}

void VZRedEnvelopesController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  const auto& red = packets_[static_cast<size_t>(ip.row)];
  // Tapping the marked row clears the mark; tapping another moves it there.
  selectItem_ = selectItem_ == red ? nullptr : red;
  table.reloadData();
}
