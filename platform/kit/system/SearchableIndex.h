#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"

namespace kit {

// The attributes of an item shown by the system search.
struct SearchableItemAttributeSet {
  std::string contentType;
  std::optional<std::string> title;
  std::optional<std::string> contentDescription;
  std::vector<std::string> keywords;
  std::optional<std::string> thumbnailData;  // image bytes
};

struct SearchableItem {
  std::string uniqueIdentifier;
  std::string domainIdentifier;
  SearchableItemAttributeSet attributeSet;
};

inline constexpr const char* kSearchableIndexErrorDomain = "CSIndexErrorDomain";
inline constexpr int64_t kSearchableIndexErrorIndexingUnsupported = -1000;

// The system search index: a store in the sandbox (Library/Spotlight/index.json) that tests can
// read. Safe to use from any thread; requests are applied in the order they are made, and each
// completion runs on the main loop.
class SearchableIndex {
 public:
  using Completion = std::function<void(std::optional<Error>)>;

  static SearchableIndex& defaultSearchableIndex();
  static bool isIndexingAvailable();
  static void setIndexingAvailableForTests(bool available);

  // Items with an identifier already indexed replace the earlier ones.
  void indexSearchableItems(const std::vector<SearchableItem>& items, Completion completion = {});
  void deleteSearchableItemsWithIdentifiers(const std::vector<std::string>& identifiers, Completion completion = {});
  void deleteSearchableItemsWithDomainIdentifiers(const std::vector<std::string>& domains, Completion completion = {});
  void deleteAllSearchableItems(Completion completion = {});

  // What the store holds now, in indexing order.
  std::vector<SearchableItem> itemsForTests() const;
  static std::string storePath();

 private:
  SearchableIndex() = default;
};

}  // namespace kit
