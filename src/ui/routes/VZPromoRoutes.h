#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class View;
class ViewController;
struct Rect;
}  // namespace kit
class customDelegate;
class VZRedPacketItem;
class VZUserInfoItem;
class redEnvelopesDelegate;

// The promo screens other areas open (src/promo/).
namespace VZRoutes {
// The red packets "我的红包" of the user, and the reward page of an award type.
std::shared_ptr<kit::ViewController> myRedPackets(const std::shared_ptr<VZUserInfoItem>& user);
std::shared_ptr<kit::ViewController> recommendAward(int64_t awardType);
// The two-tab red-packet page (the user's packets and the mall's, binding by code) and the
// cards-and-coupons hub.
std::shared_ptr<kit::ViewController> redPacketsAndMall(const std::shared_ptr<VZUserInfoItem>& user);
std::shared_ptr<kit::ViewController> cardsAndCoupons(const std::shared_ptr<VZUserInfoItem>& user);
// The reward card of a purchase in the frame (156 points high), filled, telling the host.
std::shared_ptr<kit::View> rewardCard(const kit::Rect& frame, std::weak_ptr<customDelegate> host);
// Shares the red packet of the id to WeChat moments (its web page).
void shareRedPacket(const std::string& redPacketId);
// The invite-friends page.
std::shared_ptr<kit::ViewController> invite();
// The red-packet chooser of a booking: packets of `redType` (1 platform, 0 shop) for the shop and
// goods; it reports to the delegate. setRedEnvelopesSelectItem marks the packet shown as chosen.
std::shared_ptr<kit::ViewController> redEnvelopes(const std::string& storeId, const std::string& goodsId,
                                                  int64_t redType, bool supportRedPacket,
                                                  std::weak_ptr<redEnvelopesDelegate> delegate);
void setRedEnvelopesSelectItem(kit::ViewController& chooser, std::shared_ptr<VZRedPacketItem> item);
}  // namespace VZRoutes
