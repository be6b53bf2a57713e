/*
 * Reads a zip archive through minizip and unpacks it below a folder, and can also write one. An
 * opened handle stays in the object, and the name listing and the unpacking both walk it, so a
 * file must be opened before either gives a result. Unpacking runs in three passes: the first
 * judges names and declared sizes, the second streams entries into a staging folder, the third
 * moves them into place. The first two passes clean each name with the same function, so the path
 * that was judged is the path that is written.
 */
#include "lq/ZipArchive.h"

#include <unzip.h>
#include <zip.h>

#include <cstdio>
#include <set>

#include "kit/core/Log.h"
#include "kit/stores/FileSystem.h"

namespace lq {

ZipArchive::~ZipArchive() {
  unzipCloseFile();
}

bool ZipArchive::unzipOpenFile(const std::string& path) {
  // Lets go of an earlier archive first, so its handle is not leaked. When the new file cannot be
  // opened, no archive is open afterwards.
  unzipCloseFile();
  unzip_ = unzOpen64(path.c_str());
  return unzip_ != nullptr;
}

bool ZipArchive::unzipCloseFile() {
  if (!unzip_) return false;
  bool ok = unzClose(static_cast<unzFile>(unzip_)) == UNZ_OK;
  // The handle is forgotten even when closing reports an error, so a second close, or the
  // destructor, returns early instead of passing it to unzClose again.
  unzip_ = nullptr;
  return ok;
}

// Cuts the name at each slash and joins the parts that count: "a//./b/" gives "a/b/", while
// "a/../b" gives an empty string even though it would stay inside the folder.
std::string ZipArchive::safeRelativePath(const std::string& entryName) {
  std::string name = entryName;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name.front() == '/') return {};
  // A drive letter ("C:") counts as absolute too.
  if (name.size() >= 2 && name[1] == ':') return {};
  std::string out;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return {};
    // A zero byte would end the path early once it is handed to a C function, so the file opened
    // would differ from the path judged here.
    if (part.find('\0') != std::string::npos) return {};
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Only "." parts ("./"): the folder itself, harmless.
  if (out.empty()) return "./";
  // The closing slash is kept because unzipFileTo tells a folder entry from a file entry by it
  // alone.
  if (name.back() == '/') out += '/';
  return out;
}

std::vector<std::string> ZipArchive::entryNames() const {
  std::vector<std::string> names;
  auto zf = static_cast<unzFile>(unzip_);
  if (!zf) return names;
  // Moves the archive's current entry, so a caller that is itself walking the archive would lose
  // its place. An entry whose header cannot be read ends the list early, which unzipFileTo then
  // notices by the count.
  for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
    unz_file_info64 info;
    char name[4096];
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    names.emplace_back(name, info.size_filename < sizeof name ? info.size_filename : sizeof name - 1);
  }
  return names;
}

namespace {

// Streams the open entry into the file (written beside it, then renamed), counting the bytes
// against the limits: nothing past them is written or held.
bool writeEntry(unzFile zf, const std::string& target, uint64_t entryLimit, uint64_t& archiveLeft) {
  const std::string partial = target + ".unzip";
  std::FILE* out = std::fopen(partial.c_str(), "wb");
  if (!out) return false;
  char chunk[64 * 1024];
  uint64_t written = 0;
  bool ok = true;
  int n = 0;
  while ((n = unzReadCurrentFile(zf, chunk, sizeof chunk)) > 0) {
    // Counts the bytes that really came out, since the size in the header may be too low. With 40
    // bytes left for the archive, a chunk that brings the entry to 50 is refused before it is
    // written.
    written += static_cast<uint64_t>(n);
    if (written > entryLimit || written > archiveLeft) {
      kit::logWarning("zip: an entry unpacks to more than the limit; refused");
      ok = false;
      break;
    }
    if (std::fwrite(chunk, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
      ok = false;
      break;
    }
  }
  // The entry is closed on failure too, since the next one needs the handle. minizip reports a
  // checksum mismatch here, at the close, and not while reading, so this result decides whether
  // the bytes are kept.
  const bool crcOk = unzCloseCurrentFile(zf) == UNZ_OK;
  // fclose flushes the last buffered bytes, so a full disk may show up only here. A negative n is
  // a read error that ended the loop like a normal end of data.
  if (std::fclose(out) != 0 || n < 0 || !crcOk) ok = false;
  // Only a complete entry uses up the shared allowance; a failed one makes the caller stop anyway.
  if (ok) archiveLeft -= written;
  if (!ok || !kit::fs::move(partial, target)) {
    kit::fs::remove(partial);
    return false;
  }
  return true;
}

}  // namespace

bool ZipArchive::unzipFileTo(const std::string& folder, bool overwrite, const std::string& onlyUnder,
                             const ZipLimits& limits) {
  auto zf = static_cast<unzFile>(unzip_);
  if (!zf) return false;
  // Taken once, before the passes, because listing the names moves the current entry. Both walks
  // below advance index together with the archive, so names[index] belongs to the current entry.
  auto names = entryNames();
  // A central directory whose count disagrees with the entries it holds is damaged.
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zf, &global) != UNZ_OK || global.number_entry != names.size()) {
    kit::logWarning("zip: the archive's entry count disagrees with its entries; refused");
    return false;
  }
  // Judge every entry before writing any: its path, and the sizes its header declares.
  uint64_t declared = 0;
  size_t index = 0;
  // Holds cleaned file paths, so "a/b" and "a/./b" count as the same one. Folder entries stay out
  // of it, since a folder named twice is simply made once.
  std::set<std::string> seen;
  for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK && index < names.size(); rc = unzGoToNextFile(zf), ++index) {
    const std::string relative = safeRelativePath(names[index]);
    if (relative.empty()) return false;
    // Two entries of one path: which one would the folder keep? Neither.
    if (relative.back() != '/' && !seen.insert(relative).second) {
      kit::logWarning("zip: two entries of the path " + relative + "; refused");
      return false;
    }
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // The sum covers all entries, including those that onlyUnder will later skip, so an archive
    // can be refused for the size of a part that was not asked for.
    declared += info.uncompressed_size;
    if (info.uncompressed_size > limits.entryBytes || declared > limits.archiveBytes) {
      kit::logWarning("zip: the archive unpacks to more than the limit; refused");
      return false;
    }
  }
  if (!kit::fs::isDirectory(folder) && !kit::fs::createDirectory(folder, true)) return false;

  // Entries are unpacked beside the folder first and moved in only when every one of them
  // unpacked: an archive refused part-way leaves nothing in the folder.
  const std::string staging = folder + ".unzipping";
  // Clears what an interrupted earlier run may have left, which would otherwise mix with this
  // archive's entries.
  kit::fs::remove(staging);
  if (!kit::fs::createDirectory(staging, true)) return false;
  std::vector<std::string> staged;  // relative paths, in archive order; folders end with "/"
  bool ok = true;
  // A second budget, spent by writeEntry on real bytes, while the pass above could add up only
  // what the headers declare.
  uint64_t archiveLeft = limits.archiveBytes;
  index = 0;
  for (int rc = unzGoToFirstFile(zf); ok && rc == UNZ_OK && index < names.size(); rc = unzGoToNextFile(zf), ++index) {
    std::string relative = safeRelativePath(names[index]);
    if (relative == "./") continue;
    // A plain prefix test on the cleaned path, so onlyUnder needs its closing slash: "conf/"
    // leaves out "config/a", which "conf" would let in.
    if (!onlyUnder.empty() && relative.rfind(onlyUnder, 0) != 0) {
      kit::logWarning("zip: an entry outside " + onlyUnder + " is skipped");
      continue;
    }
    std::string target = kit::fs::join(staging, relative);
    if (relative.back() == '/') {
      if (!kit::fs::isDirectory(target) && !kit::fs::createDirectory(target, true)) ok = false;
      staged.push_back(relative);
      continue;
    }
    // Looks in the final folder, not in staging. The kept file's entry is never opened, so it
    // takes nothing from archiveLeft.
    if (!overwrite && kit::fs::exists(kit::fs::join(folder, relative))) continue;
    std::string parent = kit::fs::deletingLastPathComponent(target);
    // An earlier "a/" entry may have made a folder where the file "a" now has to go.
    if (kit::fs::isDirectory(target)) kit::fs::remove(target);
    // The order matters: the parent folder must exist before writeEntry creates its file, and the
    // entry must be open before it is read. writeEntry closes the entry itself.
    if ((!kit::fs::isDirectory(parent) && !kit::fs::createDirectory(parent, true)) ||
        unzOpenCurrentFile(zf) != UNZ_OK || !writeEntry(zf, target, limits.entryBytes, archiveLeft)) {
      ok = false;
      continue;
    }
    // Reached only by files that are fully written, so the move pass finds each listed file in
    // staging. Skipped entries are not listed.
    staged.push_back(relative);
  }
  if (!ok) kit::logWarning("zip: an entry could not be unpacked; nothing of the archive is kept");
  // Starts only if the whole unpacking succeeded; otherwise the loop is passed over and the
  // staging folder is just removed.
  for (size_t i = 0; ok && i < staged.size(); ++i) {
    const std::string& relative = staged[i];
    std::string target = kit::fs::join(folder, relative);
    // Folders are made anew in the target, not moved, so one that already exists there keeps its
    // other files.
    if (relative.back() == '/') {
      if (!kit::fs::isDirectory(target) && !kit::fs::createDirectory(target, true)) ok = false;
      continue;
    }
    std::string parent = kit::fs::deletingLastPathComponent(target);
    if (kit::fs::isDirectory(target)) kit::fs::remove(target);
    if ((!kit::fs::isDirectory(parent) && !kit::fs::createDirectory(parent, true)) ||
        !kit::fs::move(kit::fs::join(staging, relative), target))
      ok = false;
  }
  kit::fs::remove(staging);
  return ok;
}

bool ZipArchive::createZipFile(const std::string& path,
                               const std::vector<std::pair<std::string, std::string>>& entries) {
  // Creates the archive afresh; an existing file at the path is overwritten, not added to.
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
      ok = false;
      break;
    }
    // An empty entry is still opened and closed, so it appears in the archive with no bytes. After
    // a failed write the entry is closed all the same.
    if (!data.empty() && zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK) ok = false;
    if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
  }
  // Runs after a failed entry as well, because it frees the handle. It also writes the central
  // directory, so its failure makes the result false.
  if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
  return ok;
}

}  // namespace lq
