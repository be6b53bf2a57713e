/*
 * Keeps the process-wide pending at-home booking, which is fixed by one call and dropped by
 * another.
 */
#include "service/orders/VZOrderTypeInfoObject.h"

#include "kit/core/Singleton.h"
#include "service/orders/AffirExtinfo.h"
#include "service/records/VZCommonAddressItem.h"

std::shared_ptr<VZOrderTypeInfoObject> VZOrderTypeInfoObject::defaultOrderObject() {
  return kit::Singleton<VZOrderTypeInfoObject>::get([] {
    auto object = kit::make<VZOrderTypeInfoObject>();
    object->affirExtinfo = kit::make<AffirExtinfo>();
    return object;
  });
}

void VZOrderTypeInfoObject::configureOrderTypeInfo(std::shared_ptr<AffirExtinfo> info,
                                                   const std::shared_ptr<VZCommonAddressItem>& address) {
  isOrderToHomeUnableEdit = true;
  affirExtinfo = std::move(info);
  // A copy, so later edits of the caller's address do not reach the booking; null stays null.
  addressItemOfToHome = address ? address->copy() : nullptr;
}

void VZOrderTypeInfoObject::reSetInfo() {
  isOrderToHomeUnableEdit = false;
  // A new form, not a cleared one: the old may still be held elsewhere.
  affirExtinfo = kit::make<AffirExtinfo>();
  addressItemOfToHome.reset();
}
