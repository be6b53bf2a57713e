#pragma once

#include <string>

// What the pay-password forms of the wallet share.
namespace vzwallet {

// The width and height of the main screen in points.
double screenWidth();
double screenHeight();

// A new pay password is exactly six digits 0–9: the pay-password sheet can only ever take that.
bool isPayPassword(const std::string& text);

// A bound mobile number as the forms show it: the fourth to the seventh character replaced by
// "****"; a shorter number is masked from its fourth character to its end, one "*" a character.
std::string maskedPhone(const std::string& phone);

}  // namespace vzwallet
