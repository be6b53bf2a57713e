#include "service/VZInterface.h"
#include "service/VZShopProfileItem.h"
#include "share/VZSnsModel.h"

void VZSnsModel::shareDetailWith(const std::string& id, int64_t type, bool isFriend,
                                 const std::shared_ptr<kit::Object>& item) {
  if (type != 1 && type != 3) return;
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineDetailShare").value_or("");
  const std::string page = type == 3 ? "/shop/v_index.html?id=" : "/shop/index.html?id=";
  auto shop = std::dynamic_pointer_cast<VZShopProfileItem>(item);
  shareBannerWithUrl(base + page + id, shop ? shop->store_name.value_or("") : std::string(), isFriend, nullptr);
}
