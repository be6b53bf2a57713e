#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// An object that can be archived: it writes itself into a JSON object and reads itself back.
class Archivable {
 public:
  virtual ~Archivable() = default;
  virtual void encodeWithCoder(nlohmann::json& coder) const = 0;
  virtual void initWithCoder(const nlohmann::json& coder) = 0;
};

// The one archiver: archives are JSON texts. An object holding a text that is not UTF-8 cannot
// be archived: its archive is empty (reported) and writing it to a file fails, leaving the file.
class Archiver {
 public:
  static std::string archivedData(const nlohmann::json& root);
  static std::string archivedData(const Archivable& object);
  // Nothing for a text that is not an archive.
  static std::optional<nlohmann::json> unarchive(std::string_view data);
  static bool unarchiveInto(std::string_view data, Archivable& object);

  // Written atomically; a failed write leaves the old file.
  static bool archiveRootObject(const nlohmann::json& root, const std::string& path);
  static bool archiveRootObject(const Archivable& object, const std::string& path);
  static std::optional<nlohmann::json> unarchiveObjectWithFile(const std::string& path);
};

}  // namespace kit
