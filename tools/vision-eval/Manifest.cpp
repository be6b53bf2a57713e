/*
 * Reads a picture list leniently: a bad entry costs only itself, while text that is not a list
 * sets the error and yields no pictures. Kinds and nails are filled independently, both keyed by
 * bare file name.
 */
#include "Manifest.h"

#include <filesystem>

#include <nlohmann/json.hpp>

namespace visioneval {

Manifest Manifest::parse(const std::string& text) {
  using nlohmann::json;
  Manifest m;
  const json manifest = json::parse(text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_array()) {
    m.error = "not a JSON list of pictures";
    return m;
  }
  for (const auto& entry : manifest) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
    // Directories are dropped, so "set/a.jpg" is stored as "a.jpg"; of two entries with that name
    // the later valid values win.
    const std::string file = std::filesystem::path(entry["file"].get<std::string>()).filename().string();
    if (entry.contains("kind") && entry["kind"].is_string()) m.kinds[file] = entry["kind"].get<std::string>();
    const json ann = entry.value("annotations", json::object());
    if (!ann.is_object()) continue;
    const json centroids = ann.value("nail_centroids", json());
    const json areas = ann.value("nail_areas_px", json());
    if (centroids.is_null() && areas.is_null()) continue;  // no nails drawn for this picture
    // One list without the other counts as malformed, but two empty lists are valid and record a
    // picture with zero nails.
    bool valid = centroids.is_array() && areas.is_array() && centroids.size() == areas.size();
    std::vector<NailTruth> nails;
    for (size_t i = 0; valid && i < centroids.size(); ++i) {
      const json& c = centroids[i];
      valid = c.is_array() && c.size() == 2 && c[0].is_number() && c[1].is_number() && areas[i].is_number();
      if (valid) nails.push_back({{c[0].get<double>(), c[1].get<double>()}, areas[i].get<double>()});
    }
    if (valid) {
      m.nails[file] = std::move(nails);
    } else {
      m.warnings.push_back("ignoring the malformed nails of " + file);
    }
  }
  return m;
}

}  // namespace visioneval
