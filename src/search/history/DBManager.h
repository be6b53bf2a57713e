#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

// The search history of the device: the recent search texts of each kind of search, newest
// first, at most 20 a kind. Each kind lives in its own file "<kind>.plist" in the caches folder:
// an object whose one key is the kind in decimal and whose value is the list of texts. Every
// operation names the kind it acts on; the store keeps no current kind. Main thread only.
class DBManager : public kit::Object {
 public:
  // The kinds of search that keep a history.
  static constexpr int64_t kPictures = 0;
  static constexpr int64_t kShops = 1;
  static constexpr int64_t kUsers = 2;
  static constexpr int64_t kTutorials = 3;
  static constexpr int64_t kVideos = 4;
  static constexpr int64_t kGroupDeals = 5;
  static constexpr int64_t kStyles = 6;
  static constexpr size_t kMaxCount = 20;
  static constexpr uint64_t kFileBytes = uint64_t{1} * 1024 * 1024;

  static std::shared_ptr<DBManager> defaultDBManager();

  // Full path of the kind's file.
  std::string path(int64_t kind) const;
  // The kind's texts, newest first; nothing when the kind has no file or the file cannot be read
  // (no file, past kFileBytes, no list of the kind), which is then kept aside under a dated name.
  std::optional<std::vector<std::string>> getHistory(int64_t kind) const;
  // Puts the text first in the kind's list: a text already listed moves to the front and the
  // others keep their order; past 20 texts the oldest is dropped. Texts compare exactly. False
  // when the list could not be written.
  bool saveSearchHistory(int64_t kind, const std::string& text);
  // Writes the array as the kind's whole list (atomically; a folder in the file's place is set
  // aside); false when the write failed.
  bool saveHistoryArray(int64_t kind, const std::vector<std::string>& texts);
  // Deletes the kind's file; a missing file is no failure.
  void deleteAllHistory(int64_t kind);
};
