/*
 * Keeps short lists of search texts on disk, one archived JSON object for each kind. Nothing is
 * cached: getHistory reads the file on every call, and saveSearchHistory reads the list, changes
 * it and writes all of it back through saveHistoryArray.
 */
#include "search/history/DBManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "kit/core/Log.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Archiver.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

using json = nlohmann::json;

std::shared_ptr<DBManager> DBManager::defaultDBManager() {
  return kit::Singleton<DBManager>::get();
}

std::string DBManager::path(int64_t kind) const {
  return kit::fs::join(kit::Sandbox::caches(), std::to_string(kind) + ".plist");
}

std::optional<std::vector<std::string>> DBManager::getHistory(int64_t kind) const {
  std::string data;
  const auto read = kit::fs::readStoredFile(path(kind), kFileBytes, data);
  if (read == kit::fs::StoredRead::Missing) return std::nullopt;
  auto root = read == kit::fs::StoredRead::Read ? kit::Archiver::unarchive(data) : std::nullopt;
  // A missing key makes operator[] add a null to this local copy, which then fails the array test
  // below.
  const json* list = root && root->is_object() ? &(*root)[std::to_string(kind)] : nullptr;
  if (!list || !list->is_array()) {
    if (const auto kept = kit::fs::setAside(path(kind)))
      kit::logWarning("a search history could not be read; kept as " + *kept);
    return std::nullopt;
  }
  std::vector<std::string> texts;
  // Entries that are not strings are skipped. The result may be an empty list, which differs from
  // nullopt.
  for (const json& text : *list)
    if (text.is_string()) texts.push_back(text.get<std::string>());
  return texts;
}

bool DBManager::saveSearchHistory(int64_t kind, const std::string& text) {
  std::vector<std::string> texts = getHistory(kind).value_or(std::vector<std::string>{});
  // Removing before inserting keeps texts unique: saving b into a, b, c gives b, a, c.
  texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end());
  texts.insert(texts.begin(), text);
  // A new text on a full list makes 21, and the resize drops the last, oldest one.
  if (texts.size() > kMaxCount) texts.resize(kMaxCount);
  return saveHistoryArray(kind, texts);
}

bool DBManager::saveHistoryArray(int64_t kind, const std::vector<std::string>& texts) {
  json root = json::object();
  root[std::to_string(kind)] = texts;
  const std::string data = kit::Archiver::archivedData(root);
  // Empty archive data counts as a failure and is not written, so the file on disk stays as it
  // was.
  if (!data.empty() && kit::fs::writeStoredFile(path(kind), data)) return true;
  kit::logWarning("a search history could not be written to " + path(kind));
  return false;
}

void DBManager::deleteAllHistory(int64_t kind) {
  if (kit::fs::exists(path(kind))) kit::fs::remove(path(kind));
}
