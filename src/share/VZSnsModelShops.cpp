#include "foundation/values/VZMoney.h"
#include "service/VZCouponsItem.h"
#include "service/VZInterface.h"
#include "service/VZShopProfileItem.h"
#include "share/VZSnsModel.h"

void VZSnsModel::shareDetailWith(const std::string& id, int64_t type, bool isFriend,
                                 const std::shared_ptr<kit::Object>& item) {
  if (type == 2) {
    shareDeal(id, isFriend, item);
    return;
  }
  if (type != 1 && type != 3) return;
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineDetailShare").value_or("");
  const std::string page = type == 3 ? "/shop/v_index.html?id=" : "/shop/index.html?id=";
  auto shop = std::dynamic_pointer_cast<VZShopProfileItem>(item);
  shareBannerWithUrl(base + page + id, shop ? shop->store_name.value_or("") : std::string(), isFriend, nullptr);
}

void VZSnsModel::shareDeal(const std::string& id, bool isFriend, const std::shared_ptr<kit::Object>& item) {
  auto deal = std::dynamic_pointer_cast<VZCouponsItem>(item);
  const std::string shop = deal && deal->store_info ? deal->store_info->store_name.value_or("") : "";
  const std::string price = deal && deal->real_price ? vzmoney::shortYuanText(*deal->real_price) : "";
  const std::string name = deal ? deal->coupons_name.value_or("") : "";
  const std::string url = VZInterface::sharedInstance()->getAPIWithKey("onLineDetailShare").value_or("") +
                          "/GroupPurchase/groupdetails.html?id=" + id;
  const std::string title = "【团购】" + shop + " 开团啦～姐妹们，速来抢！仅售" + price + "元！";
  bannerShares_.push_back(BannerShare{url, title, isFriend, nullptr});
  sendWebpage(url, title, name + "！这么优惠的潮爆款，姐妹们快跟我一起做吧！", true, isFriend);
}
