/*
 * Builds the province list from the parsed city data and shows it under one automatic row that
 * locates the user. initWithCallbackView fills the list before the view loads, and viewDidLoad
 * makes the table and starts locating. The located names then reach the row by one of two ways,
 * depending on whether it has been drawn yet. A tap on the automatic row answers the delegate
 * directly, while a province tap pushes the city step and hands the opening screen on to it.
 */
#include "location/VZSelectLocationController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZPlaceText.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableViewCell.h"
#include "kit/text/Text.h"
#include "location/VZPlaceChooserLook.h"
#include "location/VZSelectCityController.h"
#include "location/sqlService.h"
#include "lq/Convert.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"
#include "umeng/MobClick.h"

namespace {
// Serves as both the row's text and a state: didSelectRowAtIndexPath compares the label with it to
// see that no place has arrived yet.
const std::string kLocating = "定位中...";
}  // namespace

void VZSelectLocationController::initWithCallbackView(const std::shared_ptr<kit::ViewController>& callbackView) {
  initWithShowBackButton(true);
  backViewController_ = callbackView;
  const auto& country = VZCityParse::sharedInstance()->CNDict();
  auto order = country.find("level1_order");
  auto provinces = country.find("level1");
  // Without an order array the province section stays empty, but the automatic row still works.
  if (order == country.end() || !order->is_array()) return;
  // Rows follow level1_order, not the key order of level1. Each key gets an item even when its
  // details are absent: an order of "a", "b" with only "a" in level1 gives two rows, the second
  // with an empty name.
  for (const auto& key : *order) {
    auto item = kit::make<VZHotCityItem>();
    item->level1_geo_id = lq::convert::textOf(key);
    item->province = std::string();
    if (provinces != country.end() && provinces->is_object() && key.is_string()) {
      auto province = provinces->find(key.get<std::string>());
      if (province != provinces->end() && province->is_object()) {
        auto names = province->find("alternatenames");
        if (names != province->end() && names->is_object() && names->contains("locale"))
          item->province = lq::convert::textOf((*names)["locale"]).value_or("");
      }
    }
    proviceArray_.push_back(item);
  }
}

void VZSelectLocationController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("选择城市");
  tableview_ = vzplacechooser::makeTable(*this, 44);
  service_ = kit::make<sqlService>();
  startStandLocation();
}

VZBaseVC::PageAppearance VZSelectLocationController::pageAppearance() const {
  return {"进入选择城市页面", "离开选择城市页面"};
}

void VZSelectLocationController::startStandLocation() {
  VZLocationModel::shareIntance()->startMALocation(std::weak_ptr<locationDelegate>(self<VZSelectLocationController>()));
}

void VZSelectLocationController::didMAlocationSuccess(const std::shared_ptr<kit::Location>&) {
  geoUserCity();
}

void VZSelectLocationController::geoUserCity() {
  auto model = VZLocationModel::shareIntance();
  provinceName_ = model->province().value_or("");
  cityName_ = model->city().value_or("");
  xianName_ = model->district().value_or("");
  // Covers an answer that comes before the row exists: no label is there to write to, and
  // cellForRowAtIndexPath later sees the flag and builds the text from the stored names.
  located_ = true;
  // The row shows the dashed form until it is drawn again.
  if (autoLocationLabel_) autoLocationLabel_->setText(provinceName_ + "- " + cityName_ + "- " + xianName_);
}

int64_t VZSelectLocationController::numberOfRowsInSection(kit::TableView&, int64_t section) {
  return section == 0 ? 1 : static_cast<int64_t>(proviceArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZSelectLocationController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                      const kit::IndexPath& ip) {
  if (ip.section == 0) {
    auto cell =
        vzplacechooser::cell(table, located_ ? vzplace::placeText(provinceName_, cityName_, xianName_) : kLocating);
    // Kept so that geoUserCity can rewrite the row in place, without reloading the table.
    autoLocationLabel_ = cell->textLabel();
    return cell;
  }
  std::string name;
  if (vzindex::within(proviceArray_, ip.row)) name = proviceArray_[static_cast<size_t>(ip.row)]->province.value_or("");
  auto cell = vzplacechooser::cell(table, name);
  cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

std::shared_ptr<kit::View> VZSelectLocationController::viewForHeaderInSection(kit::TableView& table, int64_t section) {
  return vzplacechooser::header(table, section == 0 ? "自动选择" : "手动选择");
}

void VZSelectLocationController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  // Holds this screen, and the table it owns, until the deselect at the end, since the delegate's
  // answer or goBack may drop the last other reference.
  auto keep = self<VZSelectLocationController>();
  if (ip.section == 0) {
    if (auto d = delegate()) {
      const std::string text = autoLocationLabel_ ? autoLocationLabel_->text() : std::string();
      // With no place on show yet, the tap starts locating again instead of answering.
      if (text == kLocating || text == "定位失败" || kit::text::length(text) < 2) {
        startStandLocation();
      } else {
        d->selectedCity(provinceName_, cityName_, xianName_);
        goBack();
      }
    }
  } else if (auto back = backViewController()) {
    auto next = kit::make<VZSelectCityController>();
    next->initWithShowBackButton(true);
    next->setBackVC(back);
    if (vzindex::within(proviceArray_, ip.row)) next->setItem(proviceArray_[static_cast<size_t>(ip.row)]);
    if (auto nav = navigationController()) nav->pushViewController(next, true);
  }
  table.deselectRowAtIndexPath(ip, true);
}
