/*
 * Keeps the design catalogue as one JSON value and answers listings from it. checkNailInfo fills
 * that value from the resource, then from the saved file, then from the service's answer, each
 * later source replacing the whole of the earlier one. The listings walk a category's styles, look
 * for every image in the resources and then in the nails folder, and start a download for what is
 * in neither. A listing does not wait for downloads, so a design left out now can appear in a
 * later call once its files have arrived. init must run first, because it sets the folder and file
 * paths.
 */
#include "tryon/designs/VZNailManager.h"

#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/HTTPClient.h"
#include "service/VZAnswer.h"
#include "tryon/designs/VZNailService.h"

namespace {

using json = nlohmann::json;
constexpr const char* kInfoFile = "nailInfo_debug.json";

// Only a value that is itself an object counts, so chained lookups stop at the first missing or
// mistyped level. The pointer leads into j and is valid only while j stays unchanged.
const json* objectAt(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it != j.end() && it->is_object() ? &*it : nullptr;
}

std::string textAt(const json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Entries that are not text are skipped. A list of five with one number in it gives four names,
// and the design then fails the count of five in listDesigns.
std::vector<std::string> namesAt(const json& j, const char* key) {
  std::vector<std::string> out;
  if (!j.is_object()) return out;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return out;
  for (const auto& e : *it)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

}  // namespace

std::shared_ptr<VZNailManager> VZNailManager::defaultManager() {
  return kit::Singleton<VZNailManager>::get(&VZNailManager::init);
}

// The JSON value is allocated here, so the pointer can be dereferenced before any load; until then
// it holds JSON null, which the lookups treat as an empty catalogue.
VZNailManager::VZNailManager() : nailsDictionary_(std::make_unique<json>()) {}
VZNailManager::~VZNailManager() = default;

void VZNailManager::init() {
  nailsDirectoryPath_ = pathForNailsDirectory();
  nailsInfoFilePath_ = pathForNailsInfoFile();
}

void VZNailManager::setNailsDictionary(const json& d) {
  *nailsDictionary_ = d;
}

std::optional<std::string> VZNailManager::pathForNailsDirectory() {
  std::string path = kit::fs::join(kit::Sandbox::documents(), "Nails");
  if (kit::fs::isDirectory(path)) return path;
  if (!kit::fs::createDirectory(path, true) || !kit::fs::isDirectory(path)) return std::nullopt;
  return path;
}

std::optional<std::string> VZNailManager::pathForNailsInfoFile() {
  std::string path = kit::fs::join(kit::Sandbox::documents(), kInfoFile);
  if (kit::fs::exists(path)) return path;
  // The new file is empty, and checkNailInfo skips an empty file, so it stands for "no update
  // saved yet".
  if (!kit::fs::writeFileAtomic(path, "")) return std::nullopt;
  return path;
}

void VZNailManager::checkNailInfo() {
  if (auto text = kit::Bundle::main().readResource("nailInfo_debug", "json")) {
    *nailsDictionary_ = kit::parseJsonLimited(*text);
    // Text that does not parse becomes JSON null, so later lookups find no categories instead of
    // meeting a discarded value.
    if (nailsDictionary_->is_discarded()) *nailsDictionary_ = nullptr;
  }
  // The last update from the service, saved on an earlier run, is newer than the resource.
  if (nailsInfoFilePath_) {
    if (auto saved = kit::fs::readFile(*nailsInfoFilePath_); saved && !saved->empty()) {
      auto parsed = kit::parseJsonLimited(*saved);
      // Only an object may replace the resource's catalogue; a damaged saved file leaves the
      // resource's one in use.
      if (parsed.is_object()) *nailsDictionary_ = std::move(parsed);
    }
  }
  auto service = kit::make<VZNailService>();
  service->init();
  json parameters = json::object();
  // The version comes from whichever catalogue won above; without one the request carries no
  // version.
  if (nailsDictionary_->is_object() && nailsDictionary_->contains("version"))
    parameters["version"] = (*nailsDictionary_)["version"];
  auto weak = weakSelf<VZNailManager>();
  service->sendNaiEditionWithDictionary(
      parameters,
      [weak](const std::string&, const json& response) {
        // The answer may arrive after the manager is gone, and is then dropped. An answer without
        // a content object changes neither the catalogue in memory nor the file.
        auto self = weak.lock();
        if (!self) return;
        if (const json* content = vzanswer::contentObject(response)) {
          *self->nailsDictionary_ = *content;
          self->writeNailInfoWith(*content);
        }
      },
      [](const std::optional<kit::Error>&, const json&) {});
}

void VZNailManager::writeNailInfoWith(const json& dictionary) {
  // The path is missing when the file could not be created in init, so creation is tried once more
  // here before the update is given up.
  if (!nailsInfoFilePath_) {
    std::string path = kit::fs::join(kit::Sandbox::documents(), kInfoFile);
    if (!kit::fs::writeFileAtomic(path, "")) return;
    nailsInfoFilePath_ = path;
  }
  kit::fs::writeFileAtomic(*nailsInfoFilePath_, dictionary.dump(2));
}

json VZNailManager::getAllCategory() const {
  json out = json::object();
  if (const json* content = objectAt(*nailsDictionary_, "content"))
    for (const auto& [key, record] : content->items())
      if (record.is_object() && record.contains("category_name") && !record["category_name"].is_null())
        out[key] = record["category_name"];
  return out;
}

json VZNailManager::getNailsArrayWithCount(int64_t count, const std::string& categoryKey) {
  return listDesigns(count, categoryKey, 3, false, "name");
}

json VZNailManager::getNailsArrayWithCount(int64_t count, const std::string& categoryKey, int64_t nailType) {
  // Type 0 becomes the bit 1 for 2D and type 1 the bit 2 for 3D, the values that listDesigns tests
  // with &.
  if (nailType != 0 && nailType != 1) return nullptr;
  return listDesigns(count, categoryKey, nailType == 0 ? 1 : 2, true, "style_name");
}

// kinds: 1 the 2D images, 2 the 3D images, 3 both.
json VZNailManager::listDesigns(int64_t count, const std::string& categoryKey, int kinds, bool splitExtension,
                                const char* nameKey) {
  // These arrays run in parallel: the same index in the thumbs and in each requested list means
  // the same design, so a design is added to all of them or to none.
  json lists2D = json::array(), lists3D = json::array(), thumbs = json::array();
  const json& info = *nailsDictionary_;
  const std::string baseURL = textAt(info, "base_url");
  json styles = json::array();
  if (const json* content = objectAt(info, "content"))
    if (const json* category = objectAt(*content, categoryKey.c_str()))
      if (category->contains("styles") && (*category)["styles"].is_array()) styles = (*category)["styles"];

  auto resourcePath = [&](const std::string& name) -> std::optional<std::string> {
    if (!splitExtension) return kit::Bundle::main().pathForResource(name, "png");
    std::string ext = kit::fs::pathExtension(name);
    // Cuts the extension and its dot: "a1.png" has 6 characters and a 3-character extension, so 6
    // - 3 - 1 = 2 leaves "a1".
    std::string base = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
    return kit::Bundle::main().pathForResource(base, ext);
  };
  auto folderPath = [&](const std::string& key, const std::string& name) {
    // Without a nails folder the path begins with "(null)"; the download method returns before
    // using such a path.
    return nailsDirectoryPath_.value_or("(null)") + "/" + key + "/" + name;
  };

  // Counts down only for designs that are listed. With a count of 2 and an incomplete first
  // design, the second and third are listed, and the first has its missing images requested on the
  // way.
  int64_t remaining = count;
  for (const auto& entry : styles) {
    if (remaining < 1) break;
    if (!entry.is_object() || entry.empty()) continue;
    // The design key is the name of the entry's first member and the record is its value; further
    // members are not read.
    const std::string key = entry.begin().key();
    const json& record = entry.begin().value();
    bool complete = true;

    const std::string thumbName = textAt(record, "thumb");
    std::string thumbPath;
    if (auto found = resourcePath(thumbName)) {
      thumbPath = *found;
    } else {
      thumbPath = folderPath(key, thumbName);
      if (!kit::fs::exists(thumbPath)) {
        complete = false;
        downloadImageWithURLString(baseURL + "/" + thumbName, thumbPath, key);
      }
    }
    // Gives the paths of one image list, or nothing once an image is missing. The loop goes on
    // after a miss so that one pass requests all the missing images of the list, even when the
    // thumbnail was already absent.
    auto collect = [&](const char* listKey) -> std::optional<std::vector<std::string>> {
      std::optional<std::vector<std::string>> paths;
      if (complete) paths.emplace();
      for (const auto& name : namesAt(record, listKey)) {
        if (auto found = resourcePath(name)) {
          if (paths) paths->push_back(*found);
          continue;
        }
        std::string path = folderPath(key, name);
        if (kit::fs::exists(path)) {
          if (paths) paths->push_back(path);
          continue;
        }
        complete = false;
        paths.reset();
        downloadImageWithURLString(baseURL + "/" + name, path, key);
      }
      return paths;
    };
    std::optional<std::vector<std::string>> paths2D, paths3D;
    if (kinds & 1) paths2D = collect("2D_images");
    if (kinds & 2) paths3D = collect("3D_images");

    // A kind that was not asked for passes: with kinds 1, ok3D is true without any 3D list. A
    // requested kind needs exactly five paths, so a short list drops the design even if all its
    // files exist.
    const bool ok2D = !(kinds & 1) || (paths2D && paths2D->size() == 5);
    const bool ok3D = !(kinds & 2) || (paths3D && paths3D->size() == 5);
    if (complete && ok2D && ok3D) {
      // A design without its display name is listed with the empty text.
      thumbs.push_back(json::array({thumbPath, textAt(record, nameKey)}));
      if (kinds & 1) lists2D.push_back(*paths2D);
      if (kinds & 2) lists3D.push_back(*paths3D);
      --remaining;
    }
  }
  json out = json::object();
  if (kinds & 1) out["2D"] = lists2D;
  if (kinds & 2) out["3D"] = lists3D;
  out["thumb"] = thumbs;
  return out;
}

void VZNailManager::downloadImageWithURLString(const std::string& url, const std::string& savedPath,
                                               const std::string& directoryName) {
  if (!nailsDirectoryPath_) return;
  // The design key names one folder inside the nails folder, nothing else.
  if (directoryName.empty() || directoryName == "." || directoryName == ".." ||
      directoryName.find('/') != std::string::npos)
    return;
  std::string folder = kit::fs::join(*nailsDirectoryPath_, directoryName);
  // And the image one file directly inside that folder: a catalogue name such as "../x.png" would
  // write elsewhere.
  const std::string file = kit::fs::lastPathComponent(savedPath);
  // Rebuilding the path exposes a detour: "Nails/12/../x.png" has the last part "x.png", which
  // rejoins as "Nails/12/x.png" and differs, so nothing is fetched.
  if (file.empty() || file == "." || file == ".." || kit::fs::join(folder, file) != savedPath) return;
  if (!kit::fs::isDirectory(folder) && !kit::fs::createDirectory(folder, true)) return;
  downloadImageWithURLString(url, savedPath);
}

void VZNailManager::downloadImageWithURLString(const std::string& url, const std::string& savedPath) {
  auto client = std::make_shared<lq::HTTPClient>();
  lq::HTTPRequest request;
  request.url = url;
  // The callback holds the client so that it lives until the answer comes. An error or an empty
  // body writes no file, so the next listing finds the image missing and asks again.
  client->send(request, lq::ResponseReader::raw(), [client, savedPath](const lq::HTTPResult& r) {
    if (!r.error && !r.response.body.empty()) kit::fs::writeFileAtomic(savedPath, r.response.body);
  });
}

void VZNailManager::clearNouseDataInDocuments() {
  if (!nailsDirectoryPath_ || !kit::fs::isDirectory(*nailsDirectoryPath_)) return;
  const json* contents = objectAt(*nailsDictionary_, "contents");
  // Without a keep list nothing is known to be unused.
  if (!contents) return;
  for (const auto& name : kit::fs::list(*nailsDirectoryPath_))
    if (!contents->contains(name)) kit::fs::remove(kit::fs::join(*nailsDirectoryPath_, name));
}
