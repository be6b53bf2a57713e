/*
 * Counts a tap on a named start advertisement and opens its page; when the advertisement ends,
 * asks for a city if none is stored and starts the version check.
 */
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "home/VZHomeVC.h"
#include "home/VZStartAdObject.h"
#include "service/records/VZAdInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"

// The start advertisement: its tap and its end.

void VZHomeVC::clickStartAd() {
  auto item = VZStartAdObject::defaultAdObject()->adInfoItem();
  if (!item || !VZStringUtil::shareInstance()->isNONil(item->ad_name)) return;
  MobClick::event("start_ad", {{"start_ad", *item->ad_name}});
  pushVC(VZRoutes::webPage(VZRoutes::WebPageOptions{.url = item->url}));
}

void VZHomeVC::finishedAd() {
  // Only a missing city opens the chooser; false keeps its back button.
  if (!GlobalDataModel::sharedInstance()->user_selected_city()) showSelectCityController(false);
  startCheckAppVersion();
}
