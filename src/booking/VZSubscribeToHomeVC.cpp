#include "booking/VZSubscribeToHomeVC.h"

#include "foundation/values/VZMoney.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableViewCell.h"
#include "service/VZSubscribeListItem.h"
#include "ui/routes/VZBookingRoutes.h"

namespace {
constexpr const char* kCellId = "subscribeToHomeCell";
}  // namespace

void VZSubscribeToHomeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("上门服务");
  tableView_ = kit::make<kit::TableView>();
  tableView_->initWithFrame(view()->bounds());
  tableView_->setRowHeight(64);
  // Under the translucent navigation bar.
  tableView_->setContentInset({64, 0, 0, 0});
  tableView_->setContentOffset({0, -64});
  tableView_->setDataSource(weakSelf<VZSubscribeToHomeVC>());
  tableView_->setDelegate(weakSelf<VZSubscribeToHomeVC>());
  view()->addSubview(tableView_);
}

int64_t VZSubscribeToHomeVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(listArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZSubscribeToHomeVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                               const kit::IndexPath& ip) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellId);
  if (!cell) {
    cell = kit::make<kit::TableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Subtitle, kCellId);
    cell->textLabel()->setFont(vzfont::appFont(15));
    cell->textLabel()->setTextColor(colorWithHex(0x333333));
    cell->detailTextLabel()->setFont(vzfont::appFont(12));
    cell->detailTextLabel()->setTextColor(colorWithHex(0x999999));
  }
  const auto row = static_cast<size_t>(ip.row);
  const auto& goods = row < listArray_.size() ? listArray_[row] : nullptr;
  cell->textLabel()->setText(goods ? goods->goods_title.value_or("") : "");
  std::string detail = goods ? goods->store_name.value_or("") : "";
  if (goods && goods->discount_price) detail += "  ¥" + vzmoney::yuanText(*goods->discount_price);
  cell->detailTextLabel()->setText(detail);
  return cell;
}

void VZSubscribeToHomeVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  table.deselectRowAtIndexPath(ip, true);
  pushVC(VZRoutes::orderToHomeInfo());
}
