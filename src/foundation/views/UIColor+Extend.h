#pragma once

#include <string>

#include "kit/graphics/Color.h"

// A colour written as six hexadecimal digits with nothing before them ("FF8000"). A channel
// without digits (a text too short, or letters beyond F) reads as 0.
kit::Color colorWithHexColorString(const std::string& text);
kit::Color colorWithHexColorString(const std::string& text, float alpha);
