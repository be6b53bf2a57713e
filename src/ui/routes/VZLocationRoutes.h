#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"

class seleectLocationDelegate;
class selectCityViewDelegate;

// The location screens other areas open (src/location/VZLocationRoutes.cpp).
namespace VZRoutes {
// The city choice screen (the city type it hands back with the choice) as the root of the
// application's navigation controller, to be presented; the delegate hears of the choice.
// `hideBackBtn`: no back button, a city must be chosen; `isSelected`: leaving without a choice
// from the lists selects the current tab again.
std::shared_ptr<kit::ViewController> selectCity(int64_t cityType, std::weak_ptr<selectCityViewDelegate> delegate,
                                                bool hideBackBtn = false, bool isSelected = false);
// The province, city and district chooser; its answers go to the delegate and to the calling
// screen.
std::shared_ptr<kit::ViewController> selectLocation(const std::shared_ptr<kit::ViewController>& callbackView,
                                                    std::weak_ptr<seleectLocationDelegate> delegate);
// One shop on a map with a driving route to it: its name, its longitude and latitude in decimal
// degrees as texts, and its address; to be pushed.
std::shared_ptr<kit::ViewController> shopMap(const std::string& shopName, const std::string& lontitude,
                                             const std::string& latitude, const std::string& shopAddress);
}  // namespace VZRoutes
