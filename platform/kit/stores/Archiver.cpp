#include "kit/stores/Archiver.h"

#include <nlohmann/json.hpp>

#include "kit/stores/FileSystem.h"

namespace kit {

std::string Archiver::archivedData(const nlohmann::json& root) {
  return root.dump();
}

std::string Archiver::archivedData(const Archivable& object) {
  nlohmann::json coder = nlohmann::json::object();
  object.encodeWithCoder(coder);
  return coder.dump();
}

std::optional<nlohmann::json> Archiver::unarchive(std::string_view data) {
  auto j = nlohmann::json::parse(data, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

bool Archiver::unarchiveInto(std::string_view data, Archivable& object) {
  auto j = unarchive(data);
  if (!j || !j->is_object()) return false;
  object.initWithCoder(*j);
  return true;
}

bool Archiver::archiveRootObject(const nlohmann::json& root, const std::string& path) {
  return fs::writeFileAtomic(path, archivedData(root));
}

bool Archiver::archiveRootObject(const Archivable& object, const std::string& path) {
  return fs::writeFileAtomic(path, archivedData(object));
}

std::optional<nlohmann::json> Archiver::unarchiveObjectWithFile(const std::string& path) {
  auto text = fs::readFile(path);
  if (!text) return std::nullopt;
  return unarchive(*text);
}

}  // namespace kit
