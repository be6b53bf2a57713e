#pragma once

#include <cstdio>
#include <optional>

#include "kit/Forward.h"
#include "kit/text/Font.h"

// Fonts by fixed names, exactly as the platform gives them (nothing when a name is not installed).
std::optional<kit::Font> songTypefaceFontOfSize(double size);                          // "经典宋体简"
std::optional<kit::Font> microsoftYaHeiFontOfSize(double size);                        // "MicrosoftYaHei"
std::optional<kit::Font> boldMicrosoftYaHeiFontOfSize(double size);                    // "MicrosoftYaHei-Bold"
std::optional<kit::Font> customFontNamedDroidSansFallbackWithFontOfSize(double size);  // "DroidSansFallback"

// Writes the installed font families and their fonts to standard output:
// "Family: %s \n" and then "\tFont: %s \n" for each font of the family.
void showAllFonts();
// The same lines for a registry, to a stream.
void writeFontFamilies(const kit::FontRegistry& registry, std::FILE* out);
