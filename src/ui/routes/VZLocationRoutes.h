#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class ViewController;
}  // namespace kit
class seleectLocationDelegate;
class selectCityViewDelegate;

// The location screens other areas open (src/location/VZLocationRoutes.cpp).
namespace VZRoutes {
// Choosing a city (the city type as the list takes it) as the root of the application's
// navigation controller, to be presented; the delegate hears of the choice.
std::shared_ptr<kit::ViewController> selectCity(int64_t cityType, std::weak_ptr<selectCityViewDelegate> delegate);
// The province, city and district chooser; its answers go to the delegate and to the calling
// screen.
std::shared_ptr<kit::ViewController> selectLocation(const std::shared_ptr<kit::ViewController>& callbackView,
                                                    std::weak_ptr<seleectLocationDelegate> delegate);
// One shop on a map with a driving route to it: its name, its longitude and latitude in decimal
// degrees as texts, and its address; to be pushed.
std::shared_ptr<kit::ViewController> shopMap(const std::string& shopName, const std::string& lontitude,
                                             const std::string& latitude, const std::string& shopAddress);
}  // namespace VZRoutes
