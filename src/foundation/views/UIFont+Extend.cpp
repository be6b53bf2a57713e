/*
 * Looks fonts up by fixed name in the shared registry and lists what that registry holds. The
 * listing helps to find the exact names that the lookups need.
 */
#include "foundation/views/UIFont+Extend.h"

#include "kit/text/FontRegistry.h"

namespace {
std::optional<kit::Font> named(const char* name, double size) {
  return kit::FontRegistry::shared()->fontWithName(name, size);
}
}  // namespace

std::optional<kit::Font> songTypefaceFontOfSize(double size) {
  return named("经典宋体简", size);
}
std::optional<kit::Font> microsoftYaHeiFontOfSize(double size) {
  return named("MicrosoftYaHei", size);
}
std::optional<kit::Font> boldMicrosoftYaHeiFontOfSize(double size) {
  return named("MicrosoftYaHei-Bold", size);
}
std::optional<kit::Font> customFontNamedDroidSansFallbackWithFontOfSize(double size) {
  return named("DroidSansFallback", size);
}

// Takes registry and stream as parameters, so the listing can go elsewhere than standard output;
// the stream is neither flushed nor closed here.
void writeFontFamilies(const kit::FontRegistry& registry, std::FILE* out) {
  for (const auto& family : registry.familyNames()) {
    std::fprintf(out, "Family: %s \n", family.c_str());
    for (const auto& font : registry.fontNamesForFamilyName(family)) std::fprintf(out, "\tFont: %s \n", font.c_str());
  }
}

void showAllFonts() {
  writeFontFamilies(*kit::FontRegistry::shared(), stdout);
  // Pushes buffered lines out at once.
  std::fflush(stdout);
}
