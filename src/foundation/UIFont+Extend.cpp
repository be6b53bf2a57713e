/*
 * Makes fonts from fixed names and lists the installed ones. showAllFonts collects the families
 * from Pango into plain strings, and writeFontFamilies prints them, so the printing also works
 * with a list made by hand.
 */
#include "foundation/UIFont+Extend.h"

#include <pango/pangocairo.h>

kit::Font songTypefaceFontOfSize(double size) {
  return kit::Font::named("经典宋体简", size);
}
kit::Font microsoftYaHeiFontOfSize(double size) {
  return kit::Font::named("MicrosoftYaHei", size);
}
kit::Font boldMicrosoftYaHeiFontOfSize(double size) {
  kit::Font f = kit::Font::named("MicrosoftYaHei-Bold", size);
  // Set in addition to the bold face's name.
  f.bold = true;
  return f;
}
kit::Font customFontNamedDroidSansFallbackWithFontOfSize(double size) {
  return kit::Font::named("DroidSansFallback", size);
}

void writeFontFamilies(const FontFamilyList& families, std::FILE* out) {
  for (const auto& [family, fonts] : families) {
    std::fprintf(out, "Family: %s \n", family.c_str());
    for (const auto& font : fonts) std::fprintf(out, "\tFont: %s \n", font.c_str());
  }
}

void showAllFonts() {
  FontFamilyList list;
  // The default map belongs to Pango and must not be freed here.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(map, &families, &count);
  for (int i = 0; i < count; ++i) {
    std::pair<std::string, std::vector<std::string>> entry{pango_font_family_get_name(families[i]), {}};
    PangoFontFace** faces = nullptr;
    int faceCount = 0;
    pango_font_family_list_faces(families[i], &faces, &faceCount);
    for (int j = 0; j < faceCount; ++j) {
      // The description and the string made from it belong to the caller, so both are released
      // once the name is copied.
      PangoFontDescription* d = pango_font_face_describe(faces[j]);
      char* name = pango_font_description_to_string(d);
      entry.second.emplace_back(name);
      g_free(name);
      pango_font_description_free(d);
    }
    g_free(faces);
    list.push_back(std::move(entry));
  }
  // Frees only the array; the families in it belong to the font map.
  g_free(families);
  writeFontFamilies(list, stdout);
  std::fflush(stdout);
}
