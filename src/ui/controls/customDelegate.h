#pragma once

#include <cstdint>
#include <string>

#include "kit/Forward.h"

// What the card blocks of the order, group-deal and pay result pages tell their owner. Every operation is
// optional; one that returns `bool` answers false when the owner does not implement it.
class customDelegate {
 public:
  virtual ~customDelegate() = default;
  // A reason of the refund reason chooser ticked or unticked.
  virtual bool selectDrawBackReason(const std::string& reason, bool selected) {
    (void)reason, (void)selected;
    return false;
  }
  // A tap on an unused consumption code, with the code as text.
  virtual bool clickQRCodeActinWith(const std::string& code) {
    (void)code;
    return false;
  }
  // The group-deal page's blocks: the buy bar, a row of the other-deals card, and the shop card's
  // name, address, appointment, phone and "all applicable shops" controls.
  virtual bool buyVoucher() { return false; }
  virtual bool didSelectOtherVoucher(int64_t index) {
    (void)index;
    return false;
  }
  virtual bool clickShopName() { return false; }
  virtual bool toShopMap() { return false; }
  virtual bool nailAppointmentBtnClick() { return false; }
  virtual bool contactPhoneBtnClick() { return false; }
  virtual bool showBranch() { return false; }
  // The pay result page's footer: its call-the-shop (tag 200) or my-orders (tag 300) button.
  virtual bool paySuccessButtonClick(kit::Button& button) {
    (void)button;
    return false;
  }
  // The reward card of a purchase (src/promo): share the reward packet.
  virtual bool shareRedForPaySuccee() { return false; }
  // The red-packet block of an order: its red-packet row, the toggle of its code entry and "兑换".
  virtual bool choseRedPacket() { return false; }
  virtual bool clickCodeButton(kit::Button& toggle) {
    (void)toggle;
    return false;
  }
  virtual bool clickSureBtnAddRedCode() { return false; }
};
