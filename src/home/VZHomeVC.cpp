#include "home/VZHomeVC.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "home/VZStartAdObject.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/system/Device.h"
#include "service/GlobalDataModel.h"
#include "service/VZAdInfoItem.h"
#include "service/VZAnswer.h"
#include "service/VZHomeService.h"
#include "service/VZThemeManager.h"
#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"

VZHomeVC::~VZHomeVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZHomeVC::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
  auto& center = kit::NotificationCenter::defaultCenter();
  center.removeObserver(this);
  auto weak = weakSelf<VZHomeVC>();
  center.addObserver(this, "AppBecomeActiveSuccessNotificationName",
                     kit::guard(weak, [this](const kit::Notification&) { onAppBecomeActive(); }));
  center.addObserver(this, "GuideCompleteSuccessNotificationName",
                     kit::guard(weak, [this](const kit::Notification&) { endGuide(); }));
}

void VZHomeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto session = gdm() ? gdm() : GlobalDataModel::sharedInstance();
  if (session->isCompleteUserGuide()) {
    auto overlay = kit::make<VZHomeStartAdView>();
    overlay->initWithFrame(kit::Screen::main().bounds());
    overlay->setDelegate(weakSelf<VZHomeVC>());
    overlay->showAdView();
  }
  loadConfigFile();
}

void VZHomeVC::clickStartAd() {
  auto item = VZStartAdObject::defaultAdObject()->adInfoItem();
  if (!item || !VZStringUtil::shareInstance()->isNONil(item->ad_name)) return;
  MobClick::event("start_ad", {{"start_ad", *item->ad_name}});
  pushVC(VZRoutes::webPage(VZRoutes::WebPageOptions{.url = item->url}));
}

void VZHomeVC::finishedAd() {
  startCheckAppVersion();
}

void VZHomeVC::loadConfigFile() {
  if (!homeService_) {
    homeService_ = kit::make<VZHomeService>();
    homeService_->init();
  }
  // The width as the number prints: 375, not 375.0.
  double width = kit::Screen::main().bounds().width();
  nlohmann::json parameters{{"screen_width", width}};
  if (width == std::floor(width)) parameters["screen_width"] = static_cast<int64_t>(width);
  homeService_->getHomePageStyle(parameters,
                                 kit::guard(weakSelf<VZHomeVC>(),
                                            [](const std::string&, const nlohmann::json& response) {
                                              const nlohmann::json* content = vzanswer::contentObject(response);
                                              auto list = [content](const char* key) -> VZThemeIds {
                                                if (!content || !content->contains(key)) return std::nullopt;
                                                return VZThemeManager::idsFromJSON((*content)[key]);
                                              };
                                              auto theme = VZThemeManager::shareInstance();
                                              theme->setIndex_action_bg(list("index_action_bg"));
                                              theme->setTab_bg(list("tab_bg"));
                                              theme->setIndex_action_array(list("index_action_array"));
                                              theme->setTab_hit_array(list("tab_hit_array"));
                                              theme->setTab_nor_array(list("tab_nor_array"));
                                              theme->setTab_bg(list("tab_bg"));
                                              VZRoutes::reloadTabBarImages();
                                            }),
                                 [](const std::optional<kit::Error>&, const nlohmann::json&) {});
}
