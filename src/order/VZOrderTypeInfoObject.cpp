/*
 * Hands out one shared booking record and clears it in place, so its holders see the reset.
 */
#include "order/VZOrderTypeInfoObject.h"

#include "kit/core/Singleton.h"

std::shared_ptr<VZOrderTypeInfoObject> VZOrderTypeInfoObject::defaultOrderObject() {
  return kit::Singleton<VZOrderTypeInfoObject>::get();
}

void VZOrderTypeInfoObject::reSetInfo() {
  isEditable = true;
  orderType.reset();
  address.reset();
}
