#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lq {

// The zip archive reader of the design packages (on minizip): open an archive file, extract every
// entry below a folder, close. An archive with an entry whose path is absolute or holds a ".."
// part is refused as a whole: nothing of it is written. A backslash in an entry name counts as "/".
class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // False when the file is missing or is not a zip archive.
  bool unzipOpenFile(const std::string& path);
  // Writes every entry below the folder (missing folders are made; existing files are replaced
  // only with overwrite). False for an unsafe entry, a damaged entry or a failed write; the
  // entries written before a failure stay.
  bool unzipFileTo(const std::string& folder, bool overwrite);
  bool unzipCloseFile();

  // The entry names of the open archive, as stored.
  std::vector<std::string> entryNames() const;

  // Writes a new archive holding the entries (name, bytes), deflated. For packages and tests.
  static bool createZipFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);

  // The entry's path below the target folder, or empty when the entry is unsafe.
  static std::string safeRelativePath(const std::string& entryName);

 private:
  void* unzip_ = nullptr;  // unzFile
};

}  // namespace lq
