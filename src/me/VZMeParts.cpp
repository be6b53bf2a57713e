#include "me/VZMeParts.h"

#include <cstdlib>

#include "kit/stores/Settings.h"
#include "kit/system/Device.h"

namespace vzme {

bool systemSevenOrLater() {
  return std::atoi(kit::Device::current().systemVersion().c_str()) >= 7;
}

std::string setting(const char* key) {
  return kit::Settings::shared().string(key).value_or("");
}

}  // namespace vzme
