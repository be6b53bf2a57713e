// The Home screen's tag catalogue update and its home city: the city button's fix or failure, the
// chooser's pick and the city-change alert decide the city the page shows.
#include <nlohmann/json.hpp>

#include "foundation/values/VZCoordinateText.h"
#include "foundation/values/VZStringUtil.h"
#include "home/VZHomeVC.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Label.h"
#include "kit/location/Location.h"
#include "lq/views/RefreshHeader.h"
#include "publish/VZTagModel.h"
#include "search/VZSearchService.h"
#include "service/VZHomeService.h"
#include "service/location/VZLocationModel.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/location/VZStoreLeftView.h"

using nlohmann::json;

namespace {

bool present(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

std::string suffixFree(const std::optional<std::string>& city) {
  return VZStringUtil::getCityNameWithOutSuffix(city);
}

// Two cities are the same when both are given and their suffix-free forms are equal.
bool sameCity(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return present(a) && present(b) && suffixFree(a) == suffixFree(b);
}

}  // namespace

void VZHomeVC::checkTagJsonFile() {
  createModel();
  if (searchService()) VZTagModel::refresh(*searchService(), nullptr);
}

// ---- The fix, the failure and the pick ----

void VZHomeVC::getUserProvinceName(const std::string& province, const std::string& city) {
  // The stripped name is the fallback; when the city table knows the located city, its own
  // spelling replaces it. That spelling may carry the suffix again, so later steps compare and
  // show the name through suffixFree.
  setLocalCity(suffixFree(city));
  if (auto item = VZCityParse::sharedInstance()->getItemWithCityName(city); item && present(item->cityName))
    setLocalCity(*item->cityName);
  setLocalProvince(province);

  auto session = GlobalDataModel::sharedInstance();
  const std::optional<std::string> located = localCity();
  const auto chosen = session->user_selected_city();
  // Copied before the new fix overwrites it below. Read after that, it would equal the located
  // city and no change of place could be noticed.
  const auto previous = session->last_location_city();
  // For example, with 北京 chosen and the last fix in 上海, a fix in 广州 asks. If the user keeps 北京,
  // the next fix in 广州 finds the previous city equal to the located one and keeps 北京 without
  // asking.
  if (present(previous)) {
    // Asked at most once per change of located city; without a chosen city there is nothing to
    // keep, so the located one is taken.
    if (present(chosen) && !sameCity(previous, located) && !sameCity(chosen, located))
      showAlert();
    else if (present(chosen))
      showLastSelectCity();
    else
      showCurrentLocalCity();
  } else if (present(chosen)) {
    // With no earlier fix on record, a differing choice is enough to ask. The choice is stripped
    // and stored first, so the button and the alert's text show the same form. An equal choice
    // leaves the page as it is, without a reload.
    if (!sameCity(chosen, located)) {
      session->setUser_selected_city(suffixFree(chosen));
      session->archive();
      if (leftView()) leftView()->placeLabel()->setText(*session->user_selected_city());
      showAlert();
    }
  } else {
    showCurrentLocalCity();
  }
  // Recorded whichever branch ran and whatever the alert's answer is, because the next fix is
  // compared with the last located city as well as with the choice.
  session->setLast_location_city(localCity());
  session->setLast_location_province(province);
  session->archive();
  reportLocation();
}

void VZHomeVC::reportLocation() {
  auto location = VZLocationModel::shareIntance()->userLocation();
  if (!location) return;
  createModel();
  if (!homeService()) return;
  json parameters{{"user_latitude", vzcoordinate::text(location->coordinate().latitude)},
                  {"user_longitude", vzcoordinate::text(location->coordinate().longitude)}};
  // Both callbacks are empty: the report changes nothing on the screen, and a failure goes
  // unmentioned.
  homeService()->getLocationRecommend(
      parameters, [](const std::string&, const json&) {}, [](const std::optional<kit::Error>&, const json&) {});
}

void VZHomeVC::onGetUserLocationFailed(const std::optional<kit::Error>& error) {
  const auto chosen = GlobalDataModel::sharedInstance()->user_selected_city();
  // The error appears only when no city is stored at all. A stored text that fails present() skips
  // it but still leads to the chooser below.
  if (!chosen) showLocationError(error);
  if (present(chosen))
    showLastSelectCity();
  else
    showSelectCityController(true);
}

void VZHomeVC::selectedCity(uint64_t /*cityType*/, const std::shared_ptr<VZHotCityItem>& item) {
  if (!item) return;
  const std::string city = suffixFree(item->cityName);
  const std::string province = suffixFree(item->province);
  if (leftView()) leftView()->setProvinceName(province);
  setLocalProvince(province);
  setLocalCity(city);
  auto session = GlobalDataModel::sharedInstance();
  // The session must hold the pick before showLastSelectCity runs, since that method takes city
  // and province from the session, not from the screen's own fields.
  session->setUser_selected_city(city);
  session->setUser_selected_province(province);
  showLastSelectCity();
}

// ---- The city-change alert and its two answers ----

void VZHomeVC::showAlert() {
  // The located city as it would be stored: the city table names cities with their suffix.
  const std::string located = suffixFree(localCity());
  const std::string chosen = GlobalDataModel::sharedInstance()->user_selected_city().value_or("");
  const std::string message =
      "当前定位城市(" + located + ")与上次选择城市(" + chosen + ")不同，是否切换到(" + located + ")";
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("", message, weakSelf<VZHomeVC>(), std::string("不切换"), {"切换"});
  // Remembering the newest alert lets clickedButtonAtIndex recognise its answer. A second alert
  // replaces the first, and a later tap on the first is then ignored.
  cityAlert_ = alert;
  alert->show();
}

void VZHomeVC::clickedButtonAtIndex(kit::AlertView& alert, long index) {
  if (&alert != cityAlert_.get()) return;
  // Forgetting the alert first means it is answered once. The screen may have held the last
  // reference, so the alert parameter must not be used after this line.
  cityAlert_.reset();
  if (index == 0)
    showLastSelectCity();
  else if (index == 1)
    showCurrentLocalCity();
}

void VZHomeVC::showLastSelectCity() {
  auto session = GlobalDataModel::sharedInstance();
  if (present(session->user_selected_city())) {
    session->setUser_selected_city(suffixFree(session->user_selected_city()));
    session->archive();
  }
  const std::string chosen = session->user_selected_city().value_or("");
  if (auto button = leftView()) {
    button->placeLabel()->setText(chosen);
    button->setCityName(chosen);
    button->setProvinceName(session->user_selected_province().value_or(""));
  }
  // The reload starts after the session and the button have the new city. Before the refresh
  // header exists, only those two change.
  if (refreshHeader()) refreshHeader()->beginRefreshing();
}

void VZHomeVC::showCurrentLocalCity() {
  if (present(localCity())) setLocalCity(suffixFree(localCity()));
  if (auto button = leftView()) {
    button->placeLabel()->setText(localCity());
    button->setCityName(localCity());
    button->setProvinceName(localProvince());
  }
  auto session = GlobalDataModel::sharedInstance();
  // The located city becomes the chosen one, so a later fix in the same city matches the choice
  // and raises no alert.
  session->setUser_selected_city(localCity());
  session->setUser_selected_province(localProvince());
  session->archive();
  if (refreshHeader()) refreshHeader()->beginRefreshing();
}
