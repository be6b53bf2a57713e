/*
 * Compares the current device's system version number with 7, itself included.
 */
#include "foundation/values/VZSystemVersion.h"

#include "kit/system/Device.h"

bool vzsystem::isSystem7OrLater() {
  return kit::Device::current().systemVersionNumber() >= 7;
}
