#include "lq/ZipArchive.h"

#include <unzip.h>
#include <zip.h>

#include "kit/stores/FileSystem.h"

namespace lq {

ZipArchive::~ZipArchive() {
  unzipCloseFile();
}

bool ZipArchive::unzipOpenFile(const std::string& path) {
  unzipCloseFile();
  unzip_ = unzOpen64(path.c_str());
  return unzip_ != nullptr;
}

bool ZipArchive::unzipCloseFile() {
  if (!unzip_) return false;
  bool ok = unzClose(static_cast<unzFile>(unzip_)) == UNZ_OK;
  unzip_ = nullptr;
  return ok;
}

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
    if (part.find('\0') != std::string::npos) return {};
    if (!part.empty() && part != ".") {
      if (!out.empty()) out += '/';
      out += part;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (name.back() == '/' && !out.empty()) out += '/';
  return out;
}

std::vector<std::string> ZipArchive::entryNames() const {
  std::vector<std::string> names;
  auto zf = static_cast<unzFile>(unzip_);
  if (!zf) return names;
  for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
    unz_file_info64 info;
    char name[4096];
    if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    names.emplace_back(name, info.size_filename < sizeof name ? info.size_filename : sizeof name - 1);
  }
  return names;
}

bool ZipArchive::unzipFileTo(const std::string& folder, bool overwrite) {
  auto zf = static_cast<unzFile>(unzip_);
  if (!zf) return false;
  auto names = entryNames();
  // Judge every entry before writing any.
  for (const auto& n : names)
    if (safeRelativePath(n).empty()) return false;
  if (!kit::fs::isDirectory(folder) && !kit::fs::createDirectory(folder, true)) return false;

  bool ok = true;
  size_t index = 0;
  for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK && index < names.size(); rc = unzGoToNextFile(zf), ++index) {
    std::string relative = safeRelativePath(names[index]);
    std::string target = kit::fs::join(folder, relative);
    if (relative.back() == '/') {
      if (!kit::fs::isDirectory(target) && !kit::fs::createDirectory(target, true)) ok = false;
      continue;
    }
    if (!overwrite && kit::fs::exists(target)) continue;
    if (unzOpenCurrentFile(zf) != UNZ_OK) {
      ok = false;
      continue;
    }
    std::string data;
    char chunk[64 * 1024];
    int n = 0;
    while ((n = unzReadCurrentFile(zf, chunk, sizeof chunk)) > 0) data.append(chunk, static_cast<size_t>(n));
    bool crcOk = unzCloseCurrentFile(zf) == UNZ_OK;
    if (n < 0 || !crcOk) {
      ok = false;
      continue;
    }
    std::string parent = kit::fs::deletingLastPathComponent(target);
    if (kit::fs::isDirectory(target)) kit::fs::remove(target);
    if (!kit::fs::isDirectory(parent) && !kit::fs::createDirectory(parent, true)) {
      ok = false;
      continue;
    }
    if (!kit::fs::writeFileAtomic(target, data)) ok = false;
  }
  return ok;
}

bool ZipArchive::createZipFile(const std::string& path,
                               const std::vector<std::pair<std::string, std::string>>& entries) {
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
    if (!data.empty() && zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK) ok = false;
    if (zipCloseFileInZip(zf) != ZIP_OK) ok = false;
  }
  if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
  return ok;
}

}  // namespace lq
