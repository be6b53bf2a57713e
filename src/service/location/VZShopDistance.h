#pragma once

#include <string>

// The distance texts of the shop rows, the merchant block and the deal cards, numbers padded to three places.
namespace vzshopdistance {
// A distance measured from the user: "%3.0fm" under 1000 m, else "%3.1fkm" (999.6 reads "1000m").
std::string measured(double metres);
// A distance the service computed: "%3.1fm" under 1000 m, else "%3.1fkm".
std::string served(double metres);
}  // namespace vzshopdistance
