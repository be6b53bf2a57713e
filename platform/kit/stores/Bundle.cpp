/*
 * Finds resource files by bare name below one root folder and reads images' scales, localized
 * texts and information values from them. Lookups go through a cached index, built by walking the
 * root and rebuilt when the root changes. The index, the root override and the information
 * overrides are process-wide state behind one mutex, taken by the public methods that touch them
 * directly.
 */
#include "kit/stores/Bundle.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/stores/FileSystem.h"
#include "kit/system/Device.h"

#ifndef LACQUER_SOURCE_RESOURCES
#define LACQUER_SOURCE_RESOURCES ""
#endif

namespace kit {
namespace {
// Not recursive: a method holding it must not call another that locks. That is why readResource
// and imageFile take no lock and leave it to pathForResource.
std::mutex& mu() {
  static std::mutex m;
  return m;
}
std::string& override_() {
  static std::string s;
  return s;
}
std::map<std::string, std::string>& infoOverrides() {
  static std::map<std::string, std::string> m;
  return m;
}

// Everything derived from one root, so replacing the whole struct also drops the information
// values and the localized tables read under the former root.
struct Index {
  std::string root;
  std::map<std::string, std::string> files;  // file name -> path (first found, shallowest wins)
  nlohmann::json info;
  std::map<std::string, nlohmann::json> tables;
};

std::string executableDir() {
  char buf[4096];
  // readlink writes no terminating zero; the byte held back by the -1 leaves room for the one set
  // below.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  return fs::deletingLastPathComponent(buf);
}

// The first source that applies wins: override, environment, installed folder, built-in path. Only
// the installed folder is checked for existence; the others are returned as they are.
std::string findRoot() {
  if (!override_().empty()) return override_();
  if (const char* env = std::getenv("LACQUER_RESOURCES"); env && *env) return env;
  std::string installed = fs::join(executableDir(), "../share/lacquer/resources");
  if (fs::isDirectory(installed)) return installed;
  return LACQUER_SOURCE_RESOURCES;
}

// Call with mu() held, and drop the reference before unlocking, since a later call may replace the
// contents.
Index& index() {
  static Index idx;
  std::string root = findRoot();
  // An index without files is built again on each call, so resources that appear after the first
  // lookup are still found.
  if (idx.root != root || (idx.files.empty() && !root.empty())) {
    idx = Index{};
    idx.root = root;
    std::error_code ec;
    std::vector<std::pair<size_t, std::filesystem::path>> found;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file()) found.emplace_back(static_cast<size_t>(it.depth()), it->path());
    }
    // emplace keeps the first path for a name, so sorting by depth lets "Info.json" in the root
    // (depth 0) win over "sub/Info.json" (depth 1). Between files of equal depth the order of the
    // directory walk decides.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, p] : found) idx.files.emplace(p.filename().string(), p.string());
    if (auto it = idx.files.find("Info.json"); it != idx.files.end()) {
      if (auto text = fs::readFile(it->second)) idx.info = parseJsonLimited(*text);
      // A file that does not parse counts as one without values, so infoString answers with empty
      // strings.
      if (idx.info.is_discarded()) idx.info = nlohmann::json::object();
    }
  }
  return idx;
}
}  // namespace

Bundle& Bundle::main() {
  static Bundle b;
  return b;
}

std::string Bundle::resourcePath() const {
  std::lock_guard lock(mu());
  return findRoot();
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type) const {
  std::lock_guard lock(mu());
  auto& idx = index();
  std::string file = type.empty() ? name : name + "." + type;
  if (auto it = idx.files.find(file); it != idx.files.end()) return it->second;
  return std::nullopt;
}

std::optional<std::string> Bundle::readResource(const std::string& name, const std::string& type) const {
  // The lock is held for the lookup only; the file is read after it has been released.
  auto path = pathForResource(name, type);
  if (!path) return std::nullopt;
  return fs::readFile(*path);
}

double Bundle::scaleInFileName(const std::string& path) {
  std::string name = fs::lastPathComponent(path);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  const size_t n = name.size();
  if (n > 3 && name[n - 3] == '@' && name[n - 1] == 'x' && (name[n - 2] == '2' || name[n - 2] == '3'))
    return name[n - 2] - '0';
  return 1;
}

std::optional<Bundle::ImageFile> Bundle::imageFile(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  std::string ext = fs::pathExtension(name);
  std::string base = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
  std::vector<std::string> exts = ext.empty() ? std::vector<std::string>{"png", "jpg"} : std::vector<std::string>{ext};
  // Rounds to the nearest whole scale. A screen of 2 tries 2, then 3; a screen of 1 tries 3, then
  // 2, because the loop below skips 1 and leaves it to the plain name.
  int screen = static_cast<int>(Screen::main().scale() + 0.5);
  std::vector<int> scales{screen};
  for (int s : {3, 2}) {
    if (s != screen) scales.push_back(s);
  }
  for (const auto& e : exts) {
    for (int s : scales) {
      if (s <= 1) continue;
      if (auto p = pathForResource(base + "@" + std::to_string(s) + "x", e)) return ImageFile{*p, double(s)};
    }
    // A name that carries its own scale ("pay_suc@2x") is a picture at that scale.
    if (auto p = pathForResource(base, e)) return ImageFile{*p, scaleInFileName(*p)};
  }
  return std::nullopt;
}

std::string Bundle::localizedString(const std::string& key, const std::string& table) const {
  std::lock_guard lock(mu());
  auto& idx = index();
  auto it = idx.tables.find(table);
  // A table is read at first use and then kept. A missing or unusable one is kept as an empty
  // object, so it is not looked for again until the index is rebuilt.
  if (it == idx.tables.end()) {
    nlohmann::json t = nlohmann::json::object();
    if (auto f = idx.files.find(table + ".strings.json"); f != idx.files.end()) {
      if (auto text = fs::readFile(f->second)) t = parseJsonLimited(*text);
      if (!t.is_object()) t = nlohmann::json::object();
    }
    it = idx.tables.emplace(table, t).first;
  }
  auto v = it->second.find(key);
  return v != it->second.end() && v->is_string() ? v->get<std::string>() : key;
}

std::string Bundle::infoString(const std::string& key) const {
  std::lock_guard lock(mu());
  // An override wins even when it is an empty string, and it outlasts a change of the resource
  // root.
  if (auto o = infoOverrides().find(key); o != infoOverrides().end()) return o->second;
  auto& info = index().info;
  auto it = info.find(key);
  return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Bundle::shortVersion() const {
  return infoString("CFBundleShortVersionString");
}
std::string Bundle::buildVersion() const {
  return infoString("CFBundleVersion");
}
std::string Bundle::identifier() const {
  return infoString("CFBundleIdentifier");
}
std::string Bundle::displayName() const {
  return infoString("CFBundleDisplayName");
}

void Bundle::setResourcePathForTests(const std::string& path) {
  std::lock_guard lock(mu());
  // Nothing is cleared here: the next index() call sees that the root differs and rebuilds.
  override_() = path;
}

void Bundle::setInfoStringForTests(const std::string& key, const std::optional<std::string>& value) {
  std::lock_guard lock(mu());
  if (value)
    infoOverrides()[key] = *value;
  else
    infoOverrides().erase(key);
}

Bundle::ScopedInfoString::ScopedInfoString(std::string key, const std::string& value) : key_(std::move(key)) {
  setInfoStringForTests(key_, value);
}

Bundle::ScopedInfoString::~ScopedInfoString() {
  setInfoStringForTests(key_, std::nullopt);
}

}  // namespace kit
