/*
 * Lists the districts of the city it was given and ends the chooser: a tap reports province, city
 * and district to the delegate, then pops to the opening screen. The rows come straight from
 * item_, so the item must be set before the table is shown.
 */
#include "location/VZSelectDistrictController.h"

#include "foundation/values/VZIndex.h"
#include "kit/lists/TableViewCell.h"
#include "location/VZPlaceChooserLook.h"
#include "location/sqlService.h"
#include "service/records/VZHotCityItem.h"

void VZSelectDistrictController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("选择城市");
  sqlService_ = kit::make<sqlService>();
  tableview_ = vzplacechooser::makeTable(*this, 44.75);
}

int64_t VZSelectDistrictController::numberOfRowsInSection(kit::TableView&, int64_t) {
  // Without a city the list is simply empty.
  return item_ ? static_cast<int64_t>(item_->districtArray.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> VZSelectDistrictController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                      const kit::IndexPath& ip) {
  std::string name;
  if (item_ && vzindex::within(item_->districtArray, ip.row)) name = item_->districtArray[static_cast<size_t>(ip.row)];
  return vzplacechooser::cell(table, name);
}

void VZSelectDistrictController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // Holds the screen until the method ends, since the delegate's work or the pop may release the
  // last other reference to it.
  auto keep = self<VZSelectDistrictController>();
  auto d = delegate();
  // Without a delegate or a valid row nothing is reported, but the screen still goes back.
  if (d && item_ && vzindex::within(item_->districtArray, ip.row))
    d->onCitySelect(item_->province.value_or(""), item_->cityName.value_or(""),
                    item_->districtArray[static_cast<size_t>(ip.row)]);
  // Straight back to the opening screen, past the three steps.
  if (auto nav = navigationController(); nav && backView()) nav->popToViewController(backView(), false);
}
