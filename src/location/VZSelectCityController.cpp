/*
 * Reads the cities of the province in item_ from the country dictionary and lists them for
 * choosing. viewDidLoad turns each city object into a VZHotCityItem with its districts, so the
 * next screen needs no lookup of its own. A tap pushes the district screen and hands on the
 * opening screen, both as the place to return to and as the delegate for the final choice. The
 * item and the opening screen must be set before the view loads and a row is tapped, respectively.
 */
#include "location/VZSelectCityController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "kit/lists/TableViewCell.h"
#include "location/VZPlaceChooserLook.h"
#include "location/VZSelectDistrictController.h"
#include "location/seleectLocationDelegate.h"
#include "location/sqlService.h"
#include "lq/Convert.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"

void VZSelectCityController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("选择城市");
  sqlService_ = kit::make<sqlService>();
  cityArray_.clear();
  const auto& country = VZCityParse::sharedInstance()->CNDict();
  auto provinces = country.find("level1");
  const std::string key = item_ ? item_->level1_geo_id.value_or("") : std::string();
  // Each level is checked for presence and type before it is read, so an unknown province or a
  // differently shaped dictionary leaves the list empty.
  if (provinces != country.end() && provinces->is_object() && provinces->contains(key)) {
    const auto& province = (*provinces)[key];
    auto cities = province.is_object() ? province.find("level2") : province.end();
    if (province.is_object() && cities != province.end() && cities->is_object()) {
      for (const auto& city : *cities) {
        // value() below throws on anything but an object, so other entries are skipped here.
        if (!city.is_object()) continue;
        auto entry = kit::make<VZHotCityItem>();
        // Joins the province and city ids with a dot: province "1" and city "2" give "1.2". An id
        // with no text form becomes "(null)".
        entry->geo_id =
            key + "." + lq::convert::textOf(city.value("geo_id", nlohmann::ordered_json())).value_or("(null)");
        entry->province = item_->province;
        if (auto names = city.find("alternatenames");
            names != city.end() && names->is_object() && names->contains("locale"))
          entry->cityName = lq::convert::textOf((*names)["locale"]);
        // Entries that are not strings are left out, and a city without level3 keeps an empty
        // district list.
        if (auto districts = city.find("level3"); districts != city.end() && districts->is_array())
          for (const auto& d : *districts)
            if (d.is_string()) entry->districtArray.push_back(d.get<std::string>());
        cityArray_.push_back(entry);
      }
    }
  }
  // The table comes last because it reads cityArray_ through this screen, and nothing here reloads
  // it afterwards.
  tableview_ = vzplacechooser::makeTable(*this, 44.75);
}

std::shared_ptr<kit::TableViewCell> VZSelectCityController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                  const kit::IndexPath& ip) {
  std::string name;
  // A row outside the array, or a city without a name, shows an empty text.
  if (vzindex::within(cityArray_, ip.row)) name = cityArray_[static_cast<size_t>(ip.row)]->cityName.value_or("");
  return vzplacechooser::cell(table, name);
}

void VZSelectCityController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  auto back = backVC();
  if (!back) return;
  auto next = kit::make<VZSelectDistrictController>();
  next->initWithShowBackButton(true);
  next->setBackView(back);
  // The cast gives null when the opening screen does not take place choices; the district screen
  // then returns without reporting.
  next->setDelegate(std::dynamic_pointer_cast<seleectLocationDelegate>(back));
  if (vzindex::within(cityArray_, ip.row)) next->setItem(cityArray_[static_cast<size_t>(ip.row)]);
  if (item_) next->setProvinceName(item_->province.value_or(""));
  if (auto nav = navigationController()) nav->pushViewController(next, true);
  table.deselectRowAtIndexPath(ip, true);
}
