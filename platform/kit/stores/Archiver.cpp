/*
 * Turns JSON values and Archivable objects into text and back, in memory or through files. Both
 * archiveRootObject overloads go through archivedData, where an empty string stands for a failed
 * encoding; reading runs the other way, from readFile through unarchive to a value or nothing.
 */
#include "kit/stores/Archiver.h"

#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/stores/FileSystem.h"

namespace kit {

std::string Archiver::archivedData(const nlohmann::json& root) {
  auto text = jsonText(root);
  if (!text) {
    logWarning("archiver: a text in the object is not UTF-8; nothing is archived");
    return {};
  }
  return *text;
}

std::string Archiver::archivedData(const Archivable& object) {
  nlohmann::json coder = nlohmann::json::object();
  object.encodeWithCoder(coder);
  return archivedData(coder);
}

std::optional<nlohmann::json> Archiver::unarchive(std::string_view data) {
  auto j = parseJsonLimited(data);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

bool Archiver::unarchiveInto(std::string_view data, Archivable& object) {
  auto j = unarchive(data);
  // Well-formed JSON with another root, such as "[1]", is turned down before initWithCoder, so the
  // object stays as it was.
  if (!j || !j->is_object()) return false;
  object.initWithCoder(*j);
  return true;
}

bool Archiver::archiveRootObject(const nlohmann::json& root, const std::string& path) {
  auto data = archivedData(root);
  // No JSON text is empty, so empty data can only mean a failed encoding, and the write is
  // skipped.
  return !data.empty() && fs::writeFileAtomic(path, data);
}

bool Archiver::archiveRootObject(const Archivable& object, const std::string& path) {
  auto data = archivedData(object);
  return !data.empty() && fs::writeFileAtomic(path, data);
}

std::optional<nlohmann::json> Archiver::unarchiveObjectWithFile(const std::string& path) {
  auto text = fs::readFile(path);
  if (!text) return std::nullopt;
  return unarchive(*text);
}

}  // namespace kit
