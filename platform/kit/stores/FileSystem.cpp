/*
 * Wraps file operations so that failures come back as results, and splits and joins paths as plain
 * strings. Writing goes to a temporary file beside the target, which is then renamed over it, so a
 * reader finds the old content or the new, never a part. Around that, setAside moves aside what
 * blocks a path, writeStoredFile retries after doing so, and removeLeftOverWrites deletes
 * temporary files that interrupted writes left behind.
 */
#include "kit/stores/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace kit::fs {
namespace stdfs = std::filesystem;

// Follows links, so a link whose target is gone does not exist here; setAside looks at the link
// itself instead.
bool exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && stdfs::exists(path, ec);
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return stdfs::is_directory(path, ec);
}

bool createDirectory(const std::string& path, bool intermediates) {
  std::error_code ec;
  if (isDirectory(path)) return true;
  // create_directories returns false when it had nothing to create, for instance because another
  // process was quicker, so the folder itself is checked again.
  if (intermediates) return stdfs::create_directories(path, ec) || isDirectory(path);
  return stdfs::create_directory(path, ec);
}

bool copy(const std::string& from, const std::string& to, bool replace) {
  std::error_code ec;
  if (!exists(from)) return false;
  if (exists(to)) {
    if (!replace) return false;
    // Clearing the target first keeps a recursive copy from merging a folder into the one already
    // there.
    stdfs::remove_all(to, ec);
  }
  createDirectory(deletingLastPathComponent(to));
  stdfs::copy(from, to, stdfs::copy_options::recursive, ec);
  return !ec;
}

// A plain rename: an existing file at the target is replaced, and a move to another file system
// fails.
bool move(const std::string& from, const std::string& to) {
  std::error_code ec;
  stdfs::rename(from, to, ec);
  return !ec;
}

bool remove(const std::string& path) {
  std::error_code ec;
  stdfs::remove_all(path, ec);
  // Removing something that is not there is no error, so it counts as success.
  return !ec && !exists(path);
}

std::vector<std::string> list(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = stdfs::directory_iterator(folder, ec); !ec && it != stdfs::directory_iterator(); it.increment(ec))
    names.push_back(it->path().filename().string());
  // Directory order is unspecified; sorting makes the result repeatable. A folder that cannot be
  // opened gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

uint64_t recursiveSize(const std::string& path) {
  struct stat st {};
  // lstat counts a link as itself, so links are not followed and cannot lead the recursion in
  // circles. Folders add their own size to that of their contents.
  if (::lstat(path.c_str(), &st) != 0) return 0;
  uint64_t total = static_cast<uint64_t>(st.st_size);
  if (S_ISDIR(st.st_mode)) {
    for (const auto& name : list(path)) total += recursiveSize(join(path, name));
  }
  return total;
}

std::string join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  // Just one slash is kept at the seam: "a/" and "/b" give "a/b". A second part that starts with a
  // slash is still placed below the first.
  if (a.back() == '/') return b.front() == '/' ? a + b.substr(1) : a + b;
  return b.front() == '/' ? a + b : a + "/" + b;
}

std::string lastPathComponent(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  auto at = p.rfind('/');
  // "/a/b/" gives "b", and "/" gives an empty string.
  return at == std::string::npos ? p : p.substr(at + 1);
}

std::string deletingLastPathComponent(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  auto at = p.rfind('/');
  if (at == std::string::npos) return "";
  // "/a" gives "/", "a/b/" gives "a", and a bare "a" gives an empty string, which writeFileAtomic
  // takes as no folder to create.
  return at == 0 ? "/" : p.substr(0, at);
}

std::string pathExtension(const std::string& path) {
  auto name = lastPathComponent(path);
  auto at = name.rfind('.');
  // A leading dot starts a hidden name, not an extension: ".profile" has none, while "a.tar.gz"
  // has "gz".
  return at == std::string::npos || at == 0 ? "" : name.substr(at + 1);
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // An empty file sets the fail state on out, not on in, so it is returned as an empty string
  // rather than as nothing.
  if (in.bad()) return std::nullopt;
  return out.str();
}

// Missing means that nothing is at the path; whatever is there but cannot be used is Damaged, so a
// caller can tell a first start from lost data.
StoredRead readStoredFile(const std::string& path, uint64_t maxBytes, std::string& data) {
  data.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? StoredRead::Missing : StoredRead::Damaged;
  // The type is checked before opening, because opening a pipe could block.
  if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) return StoredRead::Damaged;
  std::ifstream in(path, std::ios::binary);
  if (!in) return StoredRead::Damaged;
  // One byte past the size tells a file that grew past the bound meanwhile.
  data.resize(static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), maxBytes)) + 1);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  // Reaching the end early is the normal case and sets only the fail and end flags. A 10-byte file
  // gets an 11-byte buffer, and gcount cuts it back to 10.
  if (in.bad()) return StoredRead::Damaged;
  data.resize(static_cast<size_t>(in.gcount()));
  if (data.size() > maxBytes) {
    data.clear();
    return StoredRead::Damaged;
  }
  return StoredRead::Read;
}

std::optional<std::string> setAside(const std::string& path, const std::string& mark) {
  std::error_code ec;
  if (path.empty() || !stdfs::exists(stdfs::symlink_status(path, ec))) return std::nullopt;
  const std::string stem = path + "." + mark + "-" +
                           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count());
  // The rename would replace an existing file, so a free name is sought first: the stem itself,
  // then "-2" up to "-99" when several are set aside within one second.
  for (int n = 1; n < 100; ++n) {
    const std::string kept = n == 1 ? stem : stem + "-" + std::to_string(n);
    if (stdfs::exists(stdfs::symlink_status(kept, ec))) continue;
    if (move(path, kept)) return kept;
    return std::nullopt;
  }
  return std::nullopt;
}

bool writeFileAtomic(const std::string& path, const std::string& data, unsigned mode) {
  // Past a limit on the size of files a write fails (EFBIG) rather than the process being ended.
  static const bool sizeSignalIgnored = [] { return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();
  (void)sizeSignalIgnored;
  std::string dir = deletingLastPathComponent(path);
  if (!dir.empty() && !createDirectory(dir)) return false;
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  // Lying in the target's folder keeps the rename within one file system. The ".tmp" and digits
  // are the pattern that isLeftOverWrite recognizes; change both together.
  std::string tmp = path + ".tmp" + std::to_string(rng() % 1000000000);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  ::fchmod(fd, mode);  // the umask does not narrow what the caller asked for
  const char* p = data.data();
  size_t left = data.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // write may take only part of the data; the loop goes on with the rest.
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close stands first so that the descriptor is closed even when an earlier step failed.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool writeStoredFile(const std::string& path, const std::string& data, unsigned mode) {
  if (writeFileAtomic(path, data, mode)) return true;
  std::error_code ec;
  const auto status = stdfs::symlink_status(path, ec);
  // Only something other than a regular file, such as a folder that rename cannot replace, is
  // moved out of the way. With a regular file or nothing there, the failure has another cause, and
  // an old file stays in place.
  if (ec || !stdfs::exists(status) || stdfs::is_regular_file(status)) return false;
  return setAside(path) && writeFileAtomic(path, data, mode);
}

bool isLeftOverWrite(const std::string& name) {
  const size_t at = name.rfind(".tmp");
  // "a.json.tmp123" matches; ".tmp123" has no name before the mark and "a.tmp" no digits after it,
  // so both are left alone.
  return at != std::string::npos && at > 0 && at + 4 < name.size() &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at + 4), name.end(),
                     [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Searches subfolders too. A write still under way uses such a name as well, and losing its file
// makes its rename fail, so run this while nothing is writing there.
size_t removeLeftOverWrites(const std::string& folder) {
  std::vector<stdfs::path> left;
  std::error_code ec;
  // Links are not followed: only what lies in the folder itself.
  for (auto it = stdfs::recursive_directory_iterator(folder, ec); !ec && it != stdfs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && isLeftOverWrite(it->path().filename().string()))
      left.push_back(it->path());
  size_t removed = 0;
  // Deleting waits until the walk is over, so the iterator never runs over a folder that is being
  // changed by this function.
  for (const auto& path : left) removed += stdfs::remove(path, ec) ? 1 : 0;
  return removed;
}

}  // namespace kit::fs
