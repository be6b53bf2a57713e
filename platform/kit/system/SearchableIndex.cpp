/*
 * Keeps the searchable items as one JSON array on disk and holds no list in memory between calls.
 * Each change request hands update() a small function; update() loads the array, lets the function
 * edit it, writes it all back under one mutex, and then queues the completion. The work on the
 * file is done on the calling thread before the request returns; only the completion comes later.
 */
#include "kit/system/SearchableIndex.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

namespace kit {

namespace {

std::mutex& storeMutex() {
  static std::mutex m;
  return m;
}
// Atomic because it is read without storeMutex().
std::atomic<bool> gAvailable{true};

// Thumbnails are raw bytes, while JSON strings must be valid UTF-8, so they are stored as two hex
// digits per byte: 0x4A becomes "4a".
std::string toHex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(d[c >> 4]);
    out.push_back(d[c & 15]);
  }
  return out;
}

// Accepts only what toHex() writes. An odd length or any other character, upper-case digits
// included, gives nullopt; "4a" gives 4 * 16 + 10 = 74. An empty text gives an empty string, not
// nullopt.
std::optional<std::string> fromHex(const std::string& hex) {
  if (hex.size() % 2) return std::nullopt;
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = val(hex[i]), lo = val(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

// Optional attributes are written only when set, so that fromJson() can tell a missing title from
// an empty one.
nlohmann::json toJson(const SearchableItem& item) {
  const auto& a = item.attributeSet;
  nlohmann::json j = {{"identifier", item.uniqueIdentifier},
                      {"domain", item.domainIdentifier},
                      {"contentType", a.contentType},
                      {"keywords", a.keywords}};
  if (a.title) j["title"] = *a.title;
  if (a.contentDescription) j["description"] = *a.contentDescription;
  if (a.thumbnailData) j["thumbnail"] = toHex(*a.thumbnailData);
  return j;
}

// Only the identifier is required, since replacing and deleting go by it. A title, description or
// thumbnail that is missing or not a string stays unset, and a thumbnail with bad hex is dropped
// without losing the item.
std::optional<SearchableItem> fromJson(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("identifier") || !j["identifier"].is_string()) return std::nullopt;
  SearchableItem item;
  item.uniqueIdentifier = j["identifier"].get<std::string>();
  item.domainIdentifier = j.value("domain", "");
  item.attributeSet.contentType = j.value("contentType", "");
  if (j.contains("title") && j["title"].is_string()) item.attributeSet.title = j["title"].get<std::string>();
  if (j.contains("description") && j["description"].is_string())
    item.attributeSet.contentDescription = j["description"].get<std::string>();
  if (j.contains("keywords") && j["keywords"].is_array())
    for (const auto& k : j["keywords"])
      if (k.is_string()) item.attributeSet.keywords.push_back(k.get<std::string>());
  if (j.contains("thumbnail") && j["thumbnail"].is_string())
    item.attributeSet.thumbnailData = fromHex(j["thumbnail"].get<std::string>());
  return item;
}

// Both under storeMutex().
std::vector<SearchableItem> readStore() {
  std::vector<SearchableItem> items;
  auto text = fs::readFile(SearchableIndex::storePath());
  // No file yet counts as an empty index, without a warning.
  if (!text) return items;
  auto j = parseJsonLimited(*text);
  // The unreadable file is left as it is here, but the next successful update overwrites it with
  // the new list.
  if (!j.is_array()) {
    logWarning("searchable index: unreadable store, starting empty");
    return items;
  }
  // Entries that fromJson() refuses are skipped and so vanish from the file at the next write.
  for (const auto& e : j)
    if (auto item = fromJson(e)) items.push_back(std::move(*item));
  return items;
}

bool writeStore(const std::vector<SearchableItem>& items) {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& item : items) j.push_back(toJson(item));
  // The folder has to exist before the file can be written into it.
  fs::createDirectory(fs::deletingLastPathComponent(SearchableIndex::storePath()));
  return fs::writeFileAtomic(SearchableIndex::storePath(), j.dump());
}

// Posts copies of the completion and the error, as the caller's references may be gone when the
// main loop gets to them. An empty completion posts nothing.
void finish(const SearchableIndex::Completion& completion, std::optional<Error> error) {
  if (!completion) return;
  RunLoop::main().post([completion, error] { completion(error); });
}

// Runs change on the loaded items before returning, which is why callers may pass lambdas that
// capture their arguments by reference.
template <class Change>
void update(Change change, const SearchableIndex::Completion& completion) {
  // When indexing is unavailable the store is neither read nor written, and the completion gets
  // the unsupported error.
  if (!SearchableIndex::isIndexingAvailable()) {
    finish(completion,
           Error{kSearchableIndexErrorDomain, kSearchableIndexErrorIndexingUnsupported, "indexing unavailable"});
    return;
  }
  bool ok;
  {
    // Held from reading to writing; with a lock for each step, two threads could load the same
    // list and the later write would lose the other's change.
    std::lock_guard lock(storeMutex());
    auto items = readStore();
    change(items);
    ok = writeStore(items);
  }
  finish(completion,
         ok ? std::nullopt : std::optional<Error>(Error{kSearchableIndexErrorDomain, -1, "store not written"}));
}

}  // namespace

SearchableIndex& SearchableIndex::defaultSearchableIndex() {
  static SearchableIndex index;
  return index;
}

bool SearchableIndex::isIndexingAvailable() {
  return gAvailable.load();
}
void SearchableIndex::setIndexingAvailableForTests(bool available) {
  // Registers a reset that makes indexing available again, so that one test's setting does not
  // carry over to the next.
  registerSingletonReset([] { gAvailable = true; });
  gAvailable = available;
}

std::string SearchableIndex::storePath() {
  return fs::join(fs::join(Sandbox::library(), "Spotlight"), "index.json");
}

void SearchableIndex::indexSearchableItems(const std::vector<SearchableItem>& items, Completion completion) {
  update(
      [&](std::vector<SearchableItem>& store) {
        for (const auto& item : items) {
          // The search covers items added earlier in the same call, so if an identifier occurs
          // twice in the batch the later item wins. A replaced item keeps its old position.
          auto it = std::find_if(store.begin(), store.end(),
                                 [&](const SearchableItem& s) { return s.uniqueIdentifier == item.uniqueIdentifier; });
          if (it != store.end())
            *it = item;
          else
            store.push_back(item);
        }
      },
      completion);
}

void SearchableIndex::deleteSearchableItemsWithIdentifiers(const std::vector<std::string>& identifiers,
                                                           Completion completion) {
  update(
      [&](std::vector<SearchableItem>& store) {
        // Identifiers that are not in the store are ignored, and the completion still reports
        // success if the write works.
        std::erase_if(store, [&](const SearchableItem& s) {
          return std::find(identifiers.begin(), identifiers.end(), s.uniqueIdentifier) != identifiers.end();
        });
      },
      completion);
}

void SearchableIndex::deleteSearchableItemsWithDomainIdentifiers(const std::vector<std::string>& domains,
                                                                 Completion completion) {
  update(
      [&](std::vector<SearchableItem>& store) {
        // Domains are compared whole: "a" does not remove items of "a.b".
        std::erase_if(store, [&](const SearchableItem& s) {
          return std::find(domains.begin(), domains.end(), s.domainIdentifier) != domains.end();
        });
      },
      completion);
}

void SearchableIndex::deleteAllSearchableItems(Completion completion) {
  // Writes an empty array rather than removing the file.
  update([](std::vector<SearchableItem>& store) { store.clear(); }, completion);
}

std::vector<SearchableItem> SearchableIndex::itemsForTests() const {
  // Takes the same mutex as update(), so it sees the store before or after a change, not halfway.
  std::lock_guard lock(storeMutex());
  return readStore();
}

}  // namespace kit
