// Packages: zip archives through the design installer (unpack into the nails folder, record the
// design) and the theme installer (unpack its "ios_configFile/" folder into Library, read its
// config.json). An input is raw archive bytes, or entries (name, content) packed into an archive,
// so that names with "..", absolute paths, backslashes, empty and duplicate names are reached.
// Walking the sandbox before and after proves that nothing changed outside the package's folder
// (and the stores the step writes to), and the recorded design names only files inside it.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "kit/core/Json.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/HTTPRequest.h"
#include "lq/ZipArchive.h"
#include "service/session/VZThemeManager.h"
#include "support/FuzzEnvironment.h"
#include "tryon/designs/VZNailItem.h"
#include "tryon/designs/VZNailsDataBaseManager.h"

namespace {

using lqfuzz::require;

std::string relative(const std::string& path) {
  return std::filesystem::path(path).lexically_relative(lqfuzz::sandboxRoot()).generic_string();
}

// True when the path, read lexically, lies inside the folder.
bool inside(const std::string& path, const std::string& folder) {
  auto rel = std::filesystem::path(path).lexically_normal().lexically_relative(
      std::filesystem::path(folder).lexically_normal());
  return !rel.empty() && *rel.begin() != "..";
}

// Writes the package file: the bytes as they are, or the entries packed.
void writePackage(const std::string& path, lqfuzz::Input& in, bool packed, const std::string& prefix) {
  kit::fs::createDirectory(kit::fs::deletingLastPathComponent(path));
  if (!packed) {
    kit::fs::writeFileAtomic(path, in.rest());
    return;
  }
  std::vector<std::pair<std::string, std::string>> entries;
  while (!in.empty() && entries.size() < 16) {
    std::string name = in.text(256);
    entries.emplace_back(prefix + name, in.text(2048));
  }
  if (!lq::ZipArchive::createZipFile(path, entries)) kit::fs::remove(path);
}

void designPackage(lqfuzz::Input& in, bool packed) {
  auto manager = VZNailsDataBaseManager::defaultManager();
  const auto nails = manager->pathForNailsDir();
  require(nails.has_value(), "no nails folder");
  nlohmann::json dictionary = kit::parseJsonLimited(in.text(2048));
  if (!dictionary.is_object()) dictionary = {{"style_id", "s1"}, {"thumb", "thumb.png"}};
  const std::string package = kit::fs::join(manager->pathForZipCacheDir(), "design.zip");
  writePackage(package, in, packed, "");

  auto before = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  auto outcome = manager->installPackage(package, dictionary, nails, true);
  auto after = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  lqfuzz::requireUnchanged(before, after, {relative(*nails), relative(package), relative(*manager->pathForNailsDB())},
                           "a design package changed files outside the nails folder");
  auto item = std::get_if<std::shared_ptr<VZNailItem>>(&outcome);
  if (!item) return;
  std::vector<std::string> paths = {(*item)->fullPathForThumb(), (*item)->fullPathForBackground(),
                                    (*item)->fullPathForGifBackground()};
  for (const auto& list : {(*item)->fullPathFor2D(), (*item)->fullPathFor3D(), (*item)->fullPathForGIF()}) {
    if (list) paths.insert(paths.end(), list->begin(), list->end());
  }
  for (const auto& path : paths) require(inside(path, *nails), "the recorded design names a file outside its folder");
}

void themePackage(lqfuzz::Input& in, bool packed, bool inThemeFolder) {
  auto theme = VZThemeManager::shareInstance();
  const std::string package = kit::fs::join(VZThemeManager::themePath(), "zipfile.zip");
  writePackage(package, in, packed, inThemeFolder ? "ios_configFile/" : "");
  const std::string themeFolder = relative(kit::fs::join(VZThemeManager::themePath(), "ios_configFile"));

  auto before = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  bool succeeded = false, failed = false;
  theme->unpackPackage(
      package, lq::HTTPResponse{}, [&](const lq::HTTPResponse&) { succeeded = true; },
      [&](const kit::Error&) { failed = true; });
  require(succeeded != failed, "a theme package neither succeeded nor failed");
  (void)theme->showConfig();
  (void)theme->getTabbarImage("tab.png");
  (void)theme->getActionImage("action.png");
  auto after = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  lqfuzz::requireUnchanged(before, after, {themeFolder}, "a theme package changed files outside ios_configFile/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lqfuzz::reset();
  lqfuzz::Input in(data, size);
  const uint8_t mode = in.byte();
  const bool packed = mode & 1;
  if (mode & 2) {
    themePackage(in, packed, mode & 4);
  } else {
    designPackage(in, packed);
  }
  return 0;
}
