#pragma once

#include <cstdint>
#include <memory>

namespace kit {
class ViewController;
}  // namespace kit
class VZUserInfoItem;

// The promo screens other areas open (src/promo/).
namespace VZRoutes {
// The red packets "我的红包" of the user, and the reward page of an award type.
std::shared_ptr<kit::ViewController> myRedPackets(const std::shared_ptr<VZUserInfoItem>& user);
std::shared_ptr<kit::ViewController> recommendAward(int64_t awardType);
// The invite-friends page.
std::shared_ptr<kit::ViewController> invite();
}  // namespace VZRoutes
