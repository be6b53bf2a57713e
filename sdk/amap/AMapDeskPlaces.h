#pragma once

#include <vector>

#include "amap/AMapSearchAPI.h"
#include "common/DevChannel.h"

// The desktop's answers of the search stand-in, from the places the desktop knows: the settings'
// own place (the street the phone stands in), the centres of the districts in the resources
// (city/district_centres.json) and the places the desktop host lends (the development service's
// shops).
namespace amapdesk {

struct KnownPlace {
  devchannel::Place place;
  bool isDistrict = false;  // a district's centre, named by the district
};

// The settings' place (when it has an address and a point) and the districts' centres.
std::vector<KnownPlace> localPlaces();

// The answer to a request of the kind from the places:
// - keyword tips: the places whose name or address holds the keywords, those of the request's city
//   first, each tip marked in its district line as the development stand-in's;
// - geocoding: the district that the address names with its city, else the first place whose name
//   or address the address holds or that holds the address;
// - nearby: the places (no district) within the radius, nearest first;
// - reverse geocoding: the names and address of the nearest place within the radius, the names
//   of the nearest district (within 50 km) for a point near no place; no result far from both.
AMapSearchAnswer answer(AMapSearchAPI::Kind kind, const AMapSearchObject& request,
                        const std::vector<KnownPlace>& places);

}  // namespace amapdesk
