#include "location/VZSelectCityViewController.h"

#include "kit/controls/Label.h"
#include "kit/lists/TableViewCell.h"
#include "service/VZCityParse.h"
#include "service/VZHotCityItem.h"

void VZSelectCityViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("选择城市");
  tableView_ = kit::make<kit::TableView>();
  tableView_->initWithFrame(view()->bounds());
  tableView_->setRowHeight(44);
  tableView_->setDataSource(weakSelf<VZSelectCityViewController>());
  tableView_->setDelegate(weakSelf<VZSelectCityViewController>());
  view()->addSubview(tableView_);
}

int64_t VZSelectCityViewController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(VZCityParse::sharedInstance()->citys().size());
}

std::shared_ptr<kit::TableViewCell> VZSelectCityViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                      const kit::IndexPath& ip) {
  auto cell = table.dequeueReusableCellWithIdentifier("city");
  if (!cell) {
    cell = kit::make<kit::TableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "city");
  }
  const auto& cities = VZCityParse::sharedInstance()->citys();
  if (ip.row >= 0 && ip.row < static_cast<int64_t>(cities.size()) && cities[ip.row])
    cell->textLabel()->setText(cities[ip.row]->cityName.value_or(""));
  return cell;
}

void VZSelectCityViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  chooseCityAtRow(ip.row);
}

void VZSelectCityViewController::chooseCityAtRow(int64_t row) {
  const auto& cities = VZCityParse::sharedInstance()->citys();
  if (row < 0 || row >= static_cast<int64_t>(cities.size()) || !cities[row]) return;
  auto item = cities[row];
  city_ = item->cityName.value_or("");
  if (auto d = delegate()) d->selectedCity(static_cast<uint64_t>(cityType_), item);
  dismissViewControllerAnimated(true);
}
