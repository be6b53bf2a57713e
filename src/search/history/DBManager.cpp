#include "search/history/DBManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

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
  auto root = kit::Archiver::unarchiveObjectWithFile(path(kind));
  if (!root || !root->is_object()) return std::nullopt;
  auto found = root->find(std::to_string(kind));
  if (found == root->end() || !found->is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const json& text : *found)
    if (text.is_string()) texts.push_back(text.get<std::string>());
  return texts;
}

void DBManager::saveSearchHistory(int64_t kind, const std::string& text) {
  std::vector<std::string> texts = getHistory(kind).value_or(std::vector<std::string>{});
  texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end());
  texts.insert(texts.begin(), text);
  if (texts.size() > kMaxCount) texts.resize(kMaxCount);
  saveHistoryArray(kind, texts);
}

bool DBManager::saveHistoryArray(int64_t kind, const std::vector<std::string>& texts) {
  json root = json::object();
  root[std::to_string(kind)] = texts;
  return kit::Archiver::archiveRootObject(root, path(kind));
}

void DBManager::deleteAllHistory(int64_t kind) {
  if (kit::fs::exists(path(kind))) kit::fs::remove(path(kind));
}
