/*
 * Looks up a picture's kind in its folder's manifest and keeps the parsed kinds in memory for the
 * next lookup.
 */
#include "Figures.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Manifest.h"

namespace visioneval {

bool isPalmSide(const std::string& kind) {
  return kind == "palm" || kind == "curled";
}

std::string PictureKinds::of(const std::string& folder, const std::string& file) {
  auto known = folders_.find(folder);
  if (known == folders_.end()) {
    std::map<std::string, std::string> kinds;
    std::ifstream in(std::filesystem::path(folder) / "manifest.json", std::ios::binary);
    if (in) {
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      kinds = Manifest::parse(text).kinds;
    }
    // Stored even when empty, so a folder whose manifest is missing or does not parse is not read
    // again; a manifest changed later goes unnoticed.
    known = folders_.emplace(folder, std::move(kinds)).first;
  }
  const auto kind = known->second.find(file);
  return kind == known->second.end() ? std::string() : kind->second;
}

}  // namespace visioneval
