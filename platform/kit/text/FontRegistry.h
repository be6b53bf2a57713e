#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/text/Font.h"

namespace kit {

// The fonts the application may ask for by name. Every known name is drawn with an installed CJK
// face, pinned by family and weight so that measuring does not depend on what else is installed.
// A name the registry does not know gives no font.
class FontRegistry {
 public:
  // The installed face a font is drawn with.
  struct Face {
    std::string family;  // an installed family ("Noto Sans CJK SC")
    bool bold = false;
    bool operator==(const Face&) const = default;
  };

  static std::shared_ptr<FontRegistry> shared();
  FontRegistry();

  // fontWithName:size: — nullopt for an unknown name or a size below zero (0 means the system size).
  std::optional<Font> fontWithName(const std::string& name, double size) const;
  bool knows(const std::string& name) const;
  // The families in order and the font names of one family.
  std::vector<std::string> familyNames() const;
  std::vector<std::string> fontNamesForFamilyName(const std::string& family) const;
  // The face that draws a font: its name's face when known, else the regular (or bold) default.
  Face faceFor(const Font& font) const;

  // Adds a font name to a family (replacing an earlier registration of the name).
  void registerFont(const std::string& name, const std::string& family, const Face& face);
  // Forgets every name (tests that list fonts start from an empty registry).
  void removeAllForTests();

  static constexpr double kSystemFontSize = 17;

 private:
  struct Entry {
    std::string family;
    Face face;
  };
  std::map<std::string, Entry> fonts_;
  std::vector<std::string> familyOrder_;
};

}  // namespace kit
