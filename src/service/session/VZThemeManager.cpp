/*
 * Holds a theme's image ids in memory and, separately, fetches a theme package and reads it from
 * disk. A download is saved as one archive in Library, unpackPackage extracts the theme folder
 * from it, and the period check and the image getters then look for their files there. They go to
 * the disk on each call, so a newly unpacked package counts without any reset. The download does
 * not fill the id lists, and clearDress empties those lists without touching the package's files.
 */
#include "service/session/VZThemeManager.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/Convert.h"
#include "lq/HTTPClient.h"
#include "lq/ZipArchive.h"

namespace {

constexpr const char* kThemeFolder = "ios_configFile/";
constexpr const char* kConfigFile = "ios_configFile/config.json";
constexpr const char* kTabFolder = "ios_configFile/tabFile/";
constexpr const char* kActionFolder = "ios_configFile/actionFile/";
constexpr const char* kPackageFile = "zipfile.zip";

// The package's image files by name; a name that leaves its folder finds nothing.
kit::ImagePtr packageImage(const char* folder, const std::string& name) {
  // A name passes only when safeRelativePath gives it back unchanged, so one that it would alter
  // finds nothing instead of some other file.
  if (name.empty() || lq::ZipArchive::safeRelativePath(name) != name) return nullptr;
  auto path = kit::fs::join(VZThemeManager::themePath(), std::string(folder) + name);
  if (!kit::fs::exists(path) || kit::fs::isDirectory(path)) return nullptr;
  return kit::Image::imageWithContentsOfFile(path);
}

void clearIds(VZThemeIds& ids) {
  if (ids) ids->clear();
}

}  // namespace

VZThemeManager::VZThemeManager() = default;
// Defined here, where lq/HTTPClient.h is included, because destroying the unique_ptr client_ needs
// the complete type.
VZThemeManager::~VZThemeManager() = default;

std::shared_ptr<VZThemeManager> VZThemeManager::shareInstance() {
  return kit::Singleton<VZThemeManager>::get();
}

VZThemeIds VZThemeManager::idsFromJSON(const nlohmann::json& value) {
  // An empty array gives an empty list, which stays distinct from the nothing returned for a value
  // that is not an array.
  if (!value.is_array()) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& v : value) ids.push_back(lq::convert::describe(v));
  return ids;
}

void VZThemeManager::clearDress() {
  clearIds(index_action_array_);
  clearIds(tab_nor_array_);
  clearIds(tab_hit_array_);
  clearIds(index_action_bg_);
  clearIds(tab_bg_);
}

std::string VZThemeManager::themePath() {
  return kit::Sandbox::library();
}

std::optional<std::string> VZThemeManager::readConfigValue(const char* key) {
  auto text = kit::fs::readFile(kit::fs::join(themePath(), kConfigFile));
  if (!text) return std::nullopt;
  auto config = kit::parseJsonLimited(*text);
  if (config.is_discarded() || !config.is_object()) return std::nullopt;
  auto it = config.find(key);
  // Other types are not converted: "start_time": 5 gives nothing, just like a missing key.
  if (it == config.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::string> VZThemeManager::start_time() {
  start_time_ = readConfigValue("start_time");
  return start_time_;
}

std::optional<std::string> VZThemeManager::end_time() {
  end_time_ = readConfigValue("end_time");
  return end_time_;
}

bool VZThemeManager::showConfig() {
  double now = kit::Clock::current().date();
  auto util = VZStringUtil::shareInstance();
  auto start = start_time();
  auto end = end_time();
  // Both texts must pass before they are dereferenced below; a package with only one of them is
  // not shown.
  if (!util->isNONil(start) || !util->isNONil(end)) return false;
  // A start that does not parse is the reference date 2001-01-01: only the end limits.
  constexpr double kReferenceDate = 978307200;
  double from = VZStringUtil::stringToDate(*start).value_or(kReferenceDate);
  auto to = VZStringUtil::stringToDate(*end);
  // Unlike the start, an end that does not parse has no fallback: the theme is not shown.
  if (!to) return false;
  // Both bounds are exclusive: with from 100 and to 200, a now of 100 or 200 fails and 101 passes.
  return now > from && now < *to;
}

kit::ImagePtr VZThemeManager::getTabbarImage(const std::string& name) const {
  return packageImage(kTabFolder, name);
}

kit::ImagePtr VZThemeManager::getActionImage(const std::string& name) const {
  return packageImage(kActionFolder, name);
}

void VZThemeManager::downloadFileWithOption(const nlohmann::json& parameters, const std::string& address,
                                            const std::string& savedPath, Success success, Failure failure) {
  (void)savedPath;
  // Created on the first download and kept as a member, so it outlives this call and serves later
  // downloads.
  if (!client_) client_ = std::make_unique<lq::HTTPClient>();
  lq::HTTPRequest request;
  request.method = "GET";
  // Parameters that are empty or not an object leave the address exactly as given.
  request.url = parameters.is_object() && !parameters.empty() ? lq::form::appendQuery(address, parameters) : address;
  std::string archive = kit::fs::join(themePath(), kPackageFile);
  // The callback owns the archive path and both blocks, so it does not depend on this method's
  // locals.
  client_->download(
      std::move(request), archive, nullptr,
      kit::guard(weakSelf<VZThemeManager>(), [this, archive, success = std::move(success),
                                              failure = std::move(failure)](const lq::HTTPResult& result) {
        // A failed request ends here, before any unpacking, so the files of an earlier package are
        // not replaced.
        if (!result.ok()) {
          if (failure) failure(*result.error);
          return;
        }
        unpackPackage(archive, result.response, success, failure);
      }));
}

void VZThemeManager::unpackPackage(const std::string& archive, const lq::HTTPResponse& response, const Success& success,
                                   const Failure& failure) {
  lq::ZipArchive zip;
  if (!zip.unzipOpenFile(archive)) {
    kit::logWarning("theme: the package is not a zip archive");
    if (failure) failure(kit::Error{kErrorDomain, kErrorNotAnArchive, "not a zip archive"});
    return;
  }
  // Library also holds the defaults and the design database: only the theme's own folder is
  // unpacked.
  bool unpacked = zip.unzipFileTo(themePath(), true, kThemeFolder);
  // Closed before the result is examined, so success and failure both release the archive.
  zip.unzipCloseFile();
  if (!unpacked) {
    kit::logWarning("theme: the package could not be unpacked safely");
    if (failure) failure(kit::Error{kErrorDomain, kErrorUnpackFailed, "the package could not be unpacked"});
    return;
  }
  if (success) success(response);
}
