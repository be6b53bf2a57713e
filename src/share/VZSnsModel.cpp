/*
 * Hands out one shared social model through kit::Singleton, with init as the step that stores the
 * shared GlobalDataModel in gdm_.
 */
#include "share/VZSnsModel.h"

#include <nlohmann/json.hpp>

#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "service/session/GlobalDataModel.h"
#include "wechat/WXApi.h"
#include "wechat/WXApiObject.h"

std::shared_ptr<VZSnsModel> VZSnsModel::shareInstance() {
  return kit::Singleton<VZSnsModel>::get(&VZSnsModel::init);
}

void VZSnsModel::init() {
  gdm_ = GlobalDataModel::sharedInstance();
}
