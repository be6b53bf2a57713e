#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"

class customDelegate;
class VZCouponsItem;
class VZRedPacketItem;
class myCouponsItem;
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
// The shop red-packet chooser of a group-deal order: packets for the deal (`orderId`, its coupons_id)
// and its shop (`storeId`; empty for none, when the order's kind and shops decide), reporting to
// the delegate.
std::shared_ptr<kit::ViewController> dealRedEnvelopes(const std::string& orderId, const std::string& storeId,
                                                      std::shared_ptr<VZCouponsItem> orderInfo,
                                                      std::shared_ptr<myCouponsItem> myItem, bool supportRedPacket,
                                                      std::weak_ptr<redEnvelopesDelegate> delegate);
// Whether shop packets are accepted, on a chooser made by either route.
void setRedEnvelopesSupport(kit::ViewController& chooser, bool supportRedPacket);
void setRedEnvelopesSelectItem(kit::ViewController& chooser, std::shared_ptr<VZRedPacketItem> item);
}  // namespace VZRoutes
