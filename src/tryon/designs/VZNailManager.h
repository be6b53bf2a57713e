#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/core/Make.h"

// The JSON catalogue of try-on designs ("nail info"): categories of designs, each with a
// thumbnail and five 2D and five 3D nail images. Loaded from the resources, replaced by a newer
// one from the service (saved as JSON in the Documents folder and read back at the next load),
// and listed with the designs whose files are all present; missing images are fetched from the
// catalogue's base URL into Documents/Nails/<design key>/.
// Main thread only, apart from defaultManager().
class VZNailManager : public kit::Object {
 public:
  static std::shared_ptr<VZNailManager> defaultManager();
  VZNailManager();
  ~VZNailManager() override;
  virtual void init();

  std::optional<std::string> pathForNailsDirectory();
  std::optional<std::string> pathForNailsInfoFile();

  // Loads the nail info (resource, then the saved update) and asks the service for a newer one.
  void checkNailInfo();
  // Saves the nail info as JSON (atomically); a failed write keeps the previous file.
  void writeNailInfoWith(const nlohmann::json& dictionary);

  // Category key -> "category_name".
  nlohmann::json getAllCategory() const;
  // {"2D": [five paths...], "3D": [...], "thumb": [[thumb path, name], ...]}, at most count designs.
  nlohmann::json getNailsArrayWithCount(int64_t count, const std::string& categoryKey);
  // Type 0: {"2D", "thumb"}, type 1: {"3D", "thumb"}; null for other types.
  nlohmann::json getNailsArrayWithCount(int64_t count, const std::string& categoryKey, int64_t nailType);

  void downloadImageWithURLString(const std::string& url, const std::string& savedPath,
                                  const std::string& directoryName);
  void downloadImageWithURLString(const std::string& url, const std::string& savedPath);
  // Removes the entries of the nails folder that the nail info's "contents" does not list;
  // without a "contents" object it removes nothing.
  void clearNouseDataInDocuments();

  const std::optional<std::string>& nailsDirectoryPath() const { return nailsDirectoryPath_; }
  void setNailsDirectoryPath(std::optional<std::string> p) { nailsDirectoryPath_ = std::move(p); }
  const std::optional<std::string>& nailsInfoFilePath() const { return nailsInfoFilePath_; }
  void setNailsInfoFilePath(std::optional<std::string> p) { nailsInfoFilePath_ = std::move(p); }
  const nlohmann::json& nailsDictionary() const { return *nailsDictionary_; }
  void setNailsDictionary(const nlohmann::json& d);

 private:
  nlohmann::json listDesigns(int64_t count, const std::string& categoryKey, int kinds, bool splitExtension,
                             const char* nameKey);

  std::optional<std::string> nailsDirectoryPath_;
  std::optional<std::string> nailsInfoFilePath_;
  std::unique_ptr<nlohmann::json> nailsDictionary_;
};
