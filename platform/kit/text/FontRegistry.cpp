/*
 * Maps font names to a family and to the installed face that draws them. The constructor fills the
 * table, and later lookups either build a Font from a known name or pick a face for any Font.
 * Family names are kept in a separate list, because the map is sorted by font name and would lose
 * the order of registration.
 */
#include "kit/text/FontRegistry.h"

#include <algorithm>

#include "kit/core/Singleton.h"

namespace kit {
namespace {
// Pinned faces from fonts-noto-cjk: the package installs exactly these weights.
const FontRegistry::Face kSans{"Noto Sans CJK SC", false};
const FontRegistry::Face kSansBold{"Noto Sans CJK SC", true};
const FontRegistry::Face kSerif{"Noto Serif CJK SC", false};
}  // namespace

std::shared_ptr<FontRegistry> FontRegistry::shared() {
  return Singleton<FontRegistry>::get();
}

FontRegistry::FontRegistry() {
  // Just the name is taken from this font, so the size of 0 does not matter.
  registerFont(Font::system(0).name, ".SF UI Text", kSans);
  registerFont(Font::boldSystem(0).name, ".SF UI Text", kSansBold);
  registerFont("FZLanTingHeiS-EL-GB", "FZLanTingHeiS-EL-GB", kSans);
  registerFont("MicrosoftYaHei", "Microsoft YaHei", kSans);
  registerFont("MicrosoftYaHei-Bold", "Microsoft YaHei", kSansBold);
  registerFont("DroidSansFallback", "Droid Sans Fallback", kSans);
  registerFont("经典宋体简", "经典宋体简", kSerif);
  registerFont("NotoSansCJKsc-Regular", "Noto Sans CJK SC", kSans);
  registerFont("NotoSansCJKsc-Bold", "Noto Sans CJK SC", kSansBold);
}

void FontRegistry::registerFont(const std::string& name, const std::string& family, const Face& face) {
  // A name registered again may change family; its old family stays in familyOrder_ and
  // familyNames filters it out once no name uses it.
  fonts_[name] = {family, face};
  if (std::find(familyOrder_.begin(), familyOrder_.end(), family) == familyOrder_.end()) {
    familyOrder_.push_back(family);
  }
}

void FontRegistry::removeAllForTests() {
  fonts_.clear();
  familyOrder_.clear();
}

std::optional<Font> FontRegistry::fontWithName(const std::string& name, double size) const {
  auto it = fonts_.find(name);
  if (it == fonts_.end() || size < 0) return std::nullopt;
  // Bold comes from the registered face, and a size of 0 becomes 17.
  return Font{name, size > 0 ? size : kSystemFontSize, it->second.face.bold};
}

bool FontRegistry::knows(const std::string& name) const {
  return fonts_.count(name) > 0;
}

std::vector<std::string> FontRegistry::familyNames() const {
  std::vector<std::string> out;
  for (const auto& f : familyOrder_) {
    bool used = std::any_of(fonts_.begin(), fonts_.end(), [&](const auto& e) { return e.second.family == f; });
    if (used) out.push_back(f);
  }
  return out;
}

std::vector<std::string> FontRegistry::fontNamesForFamilyName(const std::string& family) const {
  std::vector<std::string> out;
  // Names come out in the map's sorted order, not in the order of registration.
  for (const auto& [name, e] : fonts_) {
    if (e.family == family) out.push_back(name);
  }
  return out;
}

FontRegistry::Face FontRegistry::faceFor(const Font& font) const {
  if (auto it = fonts_.find(font.name); it != fonts_.end()) {
    Face f = it->second.face;
    // Either side can make the face bold, but a font with bold unset does not lighten a bold face.
    f.bold = f.bold || font.bold;
    return f;
  }
  return font.bold ? kSansBold : kSans;
}

}  // namespace kit
