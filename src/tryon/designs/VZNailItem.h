#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

// One nail design of the try-on library: its names, where it comes from, the file names of its
// images and the folder they lie in. Nothing (null) is an empty optional.
struct VZNailItem {
  using Names = std::optional<std::vector<std::string>>;

  int64_t ID = 0;
  std::optional<std::string> name;
  bool isNew = false;
  std::optional<std::string> serviceID;
  int64_t nailType = 2;  // 1: 2D and 3D, 2: 2D only, 3: 3D only
  std::optional<std::string> thumb;
  Names pathArray_2D = std::vector<std::string>{};
  Names pathArray_3D = std::vector<std::string>{};
  Names pathArray_GIF = std::vector<std::string>{};
  std::optional<std::string> fileBackground;
  std::optional<std::string> fileGifBackground;
  int64_t sourceType = 1;  // 1: downloaded (files in the design's own folder); else directly in basePath
  std::optional<std::string> basePath;
  std::optional<std::string> category;
  std::optional<std::string> tags;
  std::optional<std::string> storeID;

  // Fills every field from a design dictionary of the style catalogue (see the .cpp for the keys
  // and their fallbacks); a missing base path becomes the empty text.
  void initWithDictionary(const nlohmann::json& dictionary, const std::optional<std::string>& basePath);
  static std::shared_ptr<VZNailItem> vzNailItemWithDictionary(const nlohmann::json& dictionary,
                                                              const std::optional<std::string>& basePath);
  static std::shared_ptr<VZNailItem> vzNailItemWithDictionary(const nlohmann::json& dictionary);

  // Full paths: basePath/serviceID/name when sourceType is 1, else basePath/name.
  std::string fullPathForThumb() const;
  std::string fullPathForBackground() const;
  std::string fullPathForGifBackground() const;
  // Five full paths, or nothing unless the list holds exactly five names.
  Names fullPathFor2D() const;
  Names fullPathFor3D() const;
  Names fullPathForGIF() const;

  std::string fullPath(const std::optional<std::string>& fileName) const;
};
