#include "location/VZShopLocationController.h"

#include "foundation/views/UIViewController+HUD.h"
#include "kit/screens/NavigationController.h"

namespace {
std::optional<std::string> withoutSuffix(const std::optional<std::string>& name) {
  if (!name) return name;
  for (const char* suffix : {"市", "省", "区", "县"}) {
    const std::string s(suffix);
    if (name->size() >= s.size() && name->compare(name->size() - s.size(), s.size(), s) == 0)
      return name->substr(0, name->size() - s.size());
  }
  return name;
}
}  // namespace

void VZShopLocationController::pickPlace(Place place) {
  place_ = std::move(place);
  picked_ = true;
}

void VZShopLocationController::confirm() {
  auto keep = self<VZShopLocationController>();
  if (place_.formattedAddress.empty()) {
    showErrorTip(*this, "解析的详细地址为空，请重新定位");
    return;
  }
  if (auto d = delegate())
    d->getAddress(place_.formattedAddress, place_.coordinate, place_.province, place_.city, place_.district);
  if (!picked_) {
    showErrorTip(*this, "你还没有选择店铺地址");
    return;
  }
  if (auto d = delegate())
    d->touchUp(withoutSuffix(place_.province), withoutSuffix(place_.city), withoutSuffix(place_.district));
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
