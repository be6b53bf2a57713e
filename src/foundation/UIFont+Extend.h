#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kit/Font.h"

// Fonts by fixed names (the graphics layer maps every name to an installed face).
kit::Font songTypefaceFontOfSize(double size);                          // "经典宋体简"
kit::Font microsoftYaHeiFontOfSize(double size);                        // "MicrosoftYaHei"
kit::Font boldMicrosoftYaHeiFontOfSize(double size);                    // "MicrosoftYaHei-Bold"
kit::Font customFontNamedDroidSansFallbackWithFontOfSize(double size);  // "DroidSansFallback"

// Writes the installed font families and their fonts to standard output:
// "Family: %s \n" and then "\tFont: %s \n" for each font of the family.
void showAllFonts();

// A family name and its font names.
using FontFamilyList = std::vector<std::pair<std::string, std::vector<std::string>>>;
// The lines of showAllFonts for a list of families.
void writeFontFamilies(const FontFamilyList& families, std::FILE* out);
