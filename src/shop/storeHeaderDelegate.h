#pragma once

#include "kit/Forward.h"
#include "ui/promo/redPacketViewDelegate.h"

// The shop page's half of the shop header: every tap of the header arrives here; the red-packet
// strip under it reports its cards through the same protocol.
class storeHeaderDelegate : public redPacketViewDelegate {
 public:
  virtual void logoClick() {}
  virtual void sendMessage() {}
  virtual void followlabelClick() {}
  virtual void storePhoneCall() {}
  // The follow button itself: selected while the user follows the shop.
  virtual void storeFollow(kit::Button& followButton) { (void)followButton; }
  virtual void toAddress() {}
  virtual void toManageMyStore() {}
};
