#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class VZUserInfoItem;

// The screens of other areas that the Me page opens; each is defined beside its screen. Null when
// a screen cannot be made.
namespace VZRoutes {
// The balance page "我的余额" (wallet).
std::shared_ptr<kit::ViewController> myBalance();
// Scanning a shop's code to pay (pay).
std::shared_ptr<kit::ViewController> scanCodeToPay();
// The shop page of the user's own shop, by its id and name (shop).
std::shared_ptr<kit::ViewController> myStore(const std::string& storeId, const std::string& storeName);
// "我的店铺" for a user without a shop (shop).
std::shared_ptr<kit::ViewController> myShopOfEmpty();
// The group-deal orders "我的团购" and the voucher codes "我的团购券" (order).
std::shared_ptr<kit::ViewController> myCouponsList();
std::shared_ptr<kit::ViewController> myCoupons();
// The red packets "我的红包" of the user, and the reward page of an award type (promo).
std::shared_ptr<kit::ViewController> myRedPackets(const std::shared_ptr<VZUserInfoItem>& user);
std::shared_ptr<kit::ViewController> recommendAward(int64_t awardType);
// A user's posts (type 0) or albums, and the user's collected albums (album).
std::shared_ptr<kit::ViewController> showOrAlbum(const std::shared_ptr<VZUserInfoItem>& user, int64_t type);
std::shared_ptr<kit::ViewController> collectAlbum(const std::shared_ptr<VZUserInfoItem>& user);
// The posts a user liked, her fans and whom she follows (people).
std::shared_ptr<kit::ViewController> userLikes(const std::shared_ptr<VZUserInfoItem>& user, bool isOtherUser);
std::shared_ptr<kit::ViewController> userFans(const std::shared_ptr<VZUserInfoItem>& user, bool isOther);
std::shared_ptr<kit::ViewController> userFollows(const std::shared_ptr<VZUserInfoItem>& user, bool isOther);
}  // namespace VZRoutes
