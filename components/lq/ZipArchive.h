#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/core/Limits.h"

namespace lq {

// How much an archive may unpack to: one entry, and all entries together.
struct ZipLimits {
  uint64_t entryBytes = kit::limits::kZipEntryBytes;
  uint64_t archiveBytes = kit::limits::kZipArchiveBytes;
};

// The zip archive reader of the design packages (on minizip): open an archive file, extract every
// entry below a folder, close. An archive with an entry whose path is absolute or holds a ".."
// part is refused as a whole: nothing of it is written. A backslash in an entry name counts as "/";
// "." parts are dropped, so a "./" entry is harmless.
class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // False when the file is missing or is not a zip archive.
  bool unzipOpenFile(const std::string& path);
  // Writes every entry below the folder (missing folders are made; existing files are replaced
  // only with overwrite). False for an unsafe entry, a damaged entry, a central directory whose
  // count disagrees with its entries or a failed write; an archive refused part-way leaves
  // nothing in the folder (entries are unpacked beside it, then moved in). With onlyUnder ("ios_configFile/"), entries
  // outside that folder of the archive are skipped. An archive whose headers declare more than the limits is refused as
  // a whole; an entry that unpacks to more than its header said stops at the limit and is not written. Entries stream
  // to their files: nothing is held whole in memory.
  bool unzipFileTo(const std::string& folder, bool overwrite, const std::string& onlyUnder = {},
                   const ZipLimits& limits = {});
  bool unzipCloseFile();

  // The entry names of the open archive, as stored.
  std::vector<std::string> entryNames() const;

  // Writes a new archive holding the entries (name, bytes), deflated. For packages and tests.
  static bool createZipFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

  // The entry's path below the target folder ("./" for the folder itself), or empty when the
  // entry is unsafe.
  static std::string safeRelativePath(const std::string& entryName);

 private:
  void* unzip_ = nullptr;  // unzFile
};

}  // namespace lq
