#pragma once

#include <string>

// How a request sends a coordinate.
namespace vzcoordinate {
// Degrees (or any value) as "%f" prints them: fixed, six decimals ("116.397128", "-0.500000").
std::string text(double degrees);
}  // namespace vzcoordinate
