#pragma once

#include <memory>

#include "kit/core/Make.h"

class AffirExtinfo;
class VZCommonAddressItem;

// The one pending at-home booking of the process: once the user has fixed an address, a time and
// remarks on the at-home booking page, the goods she then books is committed with exactly these.
// Lives for the whole process and is never stored.
class VZOrderTypeInfoObject : public kit::Object {
 public:
  // The shared pending booking, created once: not fixed, an empty form, no address.
  static std::shared_ptr<VZOrderTypeInfoObject> defaultOrderObject();

  // Fixes the booking: the form is kept by reference (later changes of the booking page's form
  // show here), the address as a copy.
  void configureOrderTypeInfo(std::shared_ptr<AffirExtinfo> info, const std::shared_ptr<VZCommonAddressItem>& address);
  // Drops the pending booking: not fixed, a new empty form, no address.
  void reSetInfo();

  bool isOrderToHomeUnableEdit = false;
  std::shared_ptr<AffirExtinfo> affirExtinfo;
  std::shared_ptr<VZCommonAddressItem> addressItemOfToHome;
};
