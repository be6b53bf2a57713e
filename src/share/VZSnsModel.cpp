#include "share/VZSnsModel.h"

#include "kit/Singleton.h"

std::shared_ptr<VZSnsModel> VZSnsModel::shareInstance() {
  return kit::Singleton<VZSnsModel>::get();
}

void VZSnsModel::shareBannerWithUrl(const std::string& url, const std::string& title, bool isFriend,
                                    std::shared_ptr<const nlohmann::json> shareDic) {
  bannerShares_.push_back(BannerShare{url, title, isFriend, std::move(shareDic)});
}
