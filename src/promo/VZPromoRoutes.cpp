/*
 * Builds the promotion pages and the reward card, and hands them out as plain kit::ViewController
 * or kit::View pointers, so callers work without the concrete classes. The page functions share
 * one order: make the object, run its init call, then pass in the values it works with. Callers
 * that later need to change a red-packet chooser give it back to the two setRedEnvelopes
 * functions, which recover the concrete type. Sharing a packet makes no page and goes straight to
 * the shared VZSnsModel.
 */
#include "ui/routes/VZPromoRoutes.h"

#include <nlohmann/json.hpp>

#include "promo/awards/VZInviteVC.h"
#include "promo/awards/VZRecommendAwardVC.h"
#include "promo/redpackets/VZMyRedPackedViewController.h"
#include "promo/redpackets/VZRedEnvelopeVC.h"
#include "promo/redpackets/VZRedEnvelopesController.h"
#include "promo/redpackets/getRed.h"
#include "promo/tickets/VZMyTicketViewController.h"
#include "service/records/VZRedPacketItem.h"
#include "share/VZSnsModel.h"

std::shared_ptr<kit::ViewController> VZRoutes::invite() {
  auto page = kit::make<VZInviteVC>();
  page->initWithShowBackButton(true);
  return page;
}

// Opens the chooser for a shop and its goods. The delegate is held weakly, so the chooser does not
// keep the page that opened it alive.
std::shared_ptr<kit::ViewController> VZRoutes::redEnvelopes(const std::string& storeId, const std::string& goodsId,
                                                            int64_t redType, bool supportRedPacket,
                                                            std::weak_ptr<redEnvelopesDelegate> delegate) {
  auto page = kit::make<VZRedEnvelopesController>();
  page->initWithShowBackButton(true, true, true);
  page->setDelegate(std::move(delegate));
  page->setStore_id(storeId);
  page->setGoods_id(goodsId);
  page->setRedType(redType);
  page->setSupport_red_packet(supportRedPacket);
  return page;
}

// Opens the same chooser from an existing order: the order, coupon and shop values are passed in
// place of a goods id and a packet kind.
std::shared_ptr<kit::ViewController> VZRoutes::dealRedEnvelopes(const std::string& orderId, const std::string& storeId,
                                                                std::shared_ptr<VZCouponsItem> orderInfo,
                                                                std::shared_ptr<myCouponsItem> myItem,
                                                                bool supportRedPacket,
                                                                std::weak_ptr<redEnvelopesDelegate> delegate) {
  auto page = kit::make<VZRedEnvelopesController>();
  page->initWithShowBackButton(true, true, true);
  page->setDelegate(std::move(delegate));
  page->setOrderInfo(std::move(orderInfo));
  page->setMyItem(std::move(myItem));
  page->setOrder_id(orderId);
  page->setStore_id(storeId);
  page->setSupport_red_packet(supportRedPacket);
  return page;
}

// The cast yields null for any other kind of page, so a call with the wrong controller does
// nothing and throws nothing.
void VZRoutes::setRedEnvelopesSupport(kit::ViewController& chooser, bool supportRedPacket) {
  if (auto* page = dynamic_cast<VZRedEnvelopesController*>(&chooser)) page->setSupport_red_packet(supportRedPacket);
}

// Also ignores other pages. The item is moved on as given, null included.
void VZRoutes::setRedEnvelopesSelectItem(kit::ViewController& chooser, std::shared_ptr<VZRedPacketItem> item) {
  if (auto* page = dynamic_cast<VZRedEnvelopesController*>(&chooser)) page->setSelectItem(std::move(item));
}

std::shared_ptr<kit::View> VZRoutes::rewardCard(const kit::Rect& frame, std::weak_ptr<customDelegate> host) {
  auto card = kit::make<getRed>();
  card->initWithFrame(frame);
  card->setDelegate(std::move(host));
  // Called last, so the frame and the host are already in place when the card asks for its packet.
  card->getRedInfo(nullptr);
  return card;
}

void VZRoutes::shareRedPacket(const std::string& redPacketId) {
  VZSnsModel::shareInstance()->shareRedPackeg(redPacketId);
}

std::shared_ptr<kit::ViewController> VZRoutes::recommendAward(int64_t awardType) {
  auto vc = kit::make<VZRecommendAwardVC>();
  vc->initWithShowBackButton(true);
  // Type 0 offers sharing a packet; other values are for users who can no longer take part.
  vc->setAwardType(awardType);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::myRedPackets(const std::shared_ptr<VZUserInfoItem>& user) {
  auto vc = kit::make<VZMyRedPackedViewController>();
  vc->initWithShowBackButton(true, true, true);
  // The user is passed on unchecked, so a null one reaches the page as it is.
  vc->setUserInfo(user);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::redPacketsAndMall(const std::shared_ptr<VZUserInfoItem>& user) {
  auto page = kit::make<VZRedEnvelopeVC>();
  page->initWithShowBackButton(true);
  page->setUserInfo(user);
  return page;
}

std::shared_ptr<kit::ViewController> VZRoutes::cardsAndCoupons(const std::shared_ptr<VZUserInfoItem>& user) {
  auto page = kit::make<VZMyTicketViewController>();
  page->initWithShowBackButton(true);
  page->setUserInfo(user);
  return page;
}
