#include "me/VZMeParts.h"

#include <cstdlib>

#include "kit/lists/ScrollView.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"

namespace vzme {

bool systemSevenOrLater() {
  return std::atoi(kit::Device::current().systemVersion().c_str()) >= 7;
}

std::shared_ptr<kit::ScrollView> formScrollView(const kit::Size& size) {
  auto scroll = kit::make<kit::ScrollView>();
  if (systemSevenOrLater()) {
    scroll->initWithFrame({0, 0, size.width, size.height});
    scroll->setContentInset({64, 0, 0, 0});
  } else {
    scroll->initWithFrame({0, 44, size.width, size.height - 64});
  }
  return scroll;
}

std::string setting(const char* key) {
  return kit::Settings::shared().string(key).value_or("");
}

}  // namespace vzme
