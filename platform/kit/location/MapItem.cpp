/*
 * Fills in map places and items, and stands in for the system maps by appending an open request to
 * one shared list that openedForTests copies out.
 */
#include "kit/location/MapItem.h"

#include "kit/core/Singleton.h"

namespace kit {

namespace {
struct Openings {
  std::vector<MapItem::Opening> list;
};
}  // namespace

void Placemark::initWithCoordinate(LocationCoordinate2D coordinate,
                                   std::map<std::string, std::string> addressDictionary) {
  coordinate_ = coordinate;
  address_ = std::move(addressDictionary);
}

std::shared_ptr<MapItem> MapItem::mapItemForCurrentLocation() {
  auto item = make<MapItem>();
  item->current_ = true;
  item->name_ = "Current Location";
  return item;
}

void MapItem::initWithPlacemark(std::shared_ptr<Placemark> placemark) {
  placemark_ = std::move(placemark);
}

bool MapItem::openMapsWithItems(const std::vector<std::shared_ptr<MapItem>>& items,
                                const LaunchOptions& launchOptions) {
  // The recorded vector shares the item pointers, so renaming an item afterwards also changes what
  // this opening reports.
  Singleton<Openings>::get()->list.push_back({items, launchOptions});
  return true;
}

std::vector<MapItem::Opening> MapItem::openedForTests() {
  return Singleton<Openings>::get()->list;
}

}  // namespace kit
