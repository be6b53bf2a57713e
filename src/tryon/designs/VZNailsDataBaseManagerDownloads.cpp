// The library's requests to the nail-style service, and the package and file downloads that
// install designs.
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

#include "foundation/values/NSString+NSStringEx.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/FileSystem.h"
#include "lq/Convert.h"
#include "lq/HTTPClient.h"
#include "lq/ZipArchive.h"
#include "tryon/designs/VZNailService.h"
#include "tryon/designs/VZNailsDataBaseManager.h"

namespace {

using json = nlohmann::json;

using lq::convert::describe;

// A missing key, or a dictionary that is no JSON object, gives an empty string; the two tests come
// first because at() throws for an absent key.
std::string textFor(const json& dictionary, const char* key) {
  if (!dictionary.is_object() || !dictionary.contains(key)) return {};
  return describe(dictionary.at(key));
}

// A design folder name from the service: one plain path component.
bool isSafeFolderName(const std::string& name) {
  // install() joins this name to the nails folder. An empty name or "." would put the files
  // straight into that folder, ".." above it, and a separator would reach into another folder. A
  // NUL would cut the path short once it is passed on as a C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

// ---- Nail-style requests ----

void VZNailsDataBaseManager::checkNewStyleWithTimestamp(int64_t timestamp,
                                                        const std::function<void(bool, bool)>& block) {
  auto service = kit::make<VZNailService>();
  service->init();
  service->checkNewStyleWithDictionary(
      json{{"timestamp", timestamp}},
      [block](const std::string&, const json& response) {
        // The contains test has to come before the lookup: response is const, and operator[] on a
        // const json is undefined for a missing key. A reply without "if_new" therefore counts as
        // nothing new.
        bool hasNew =
            response.is_object() && response.contains("if_new") && lq::convert::integerOf(response["if_new"]) == 1;
        // The second flag separates the two negative answers: (false, true) means the service
        // replied and has nothing new, (false, false) means the request failed.
        block(hasNew, true);
      },
      [block](const std::optional<kit::Error>&, const json&) { block(false, false); });
}

// The reply is passed on as it came, without a check of its shape, so completeBlock must cope with
// whatever JSON the service returns. On failure only the error is forwarded and the JSON beside it
// is dropped.
void VZNailsDataBaseManager::getAllStyleWithTimestamp(
    int64_t timestamp, const std::function<void(const json&)>& completeBlock,
    const std::function<void(const std::optional<kit::Error>&)>& failedBlock) {
  auto service = kit::make<VZNailService>();
  service->init();
  service->getAllStyleWithDictionary(
      json{{"timestamp", timestamp}}, [completeBlock](const std::string&, const json& r) { completeBlock(r); },
      [failedBlock](const std::optional<kit::Error>& e, const json&) { failedBlock(e); });
}

void VZNailsDataBaseManager::getAllScrollViewListWithTimestamp(
    int64_t timestamp, const std::function<void(const json&)>& completeBlock,
    const std::function<void(const std::optional<kit::Error>&)>& failedBlock) {
  auto service = kit::make<VZNailService>();
  service->init();
  service->getAllMenuScrollViewListWithDictionary(
      json{{"timestamp", timestamp}}, [completeBlock](const std::string&, const json& r) { completeBlock(r); },
      [failedBlock](const std::optional<kit::Error>& e, const json&) { failedBlock(e); });
}

// ---- Design packages ----

std::string VZNailsDataBaseManager::packageAddress(const std::string& baseURL, const std::string& zipName) {
  // Slashes are trimmed on both sides before one is put back: "base//" and "/a.zip" give
  // "base/a.zip", as do "base" and "a.zip". An empty package name leaves "base/".
  std::string base = baseURL;
  while (!base.empty() && base.back() == '/') base.pop_back();
  size_t start = 0;
  while (start < zipName.size() && zipName[start] == '/') ++start;
  // When the name is empty or all slashes, start equals its size; substr accepts that position and
  // returns an empty string.
  return base + "/" + zipName.substr(start);
}

namespace {

// True when the design's folder and every file name it records stay below the nails folder: each
// is empty or a relative path without ".." or "." parts and without backslashes.
bool namesStayInside(const VZNailItem& item) {
  // A name passes when safeRelativePath hands it back unchanged, so one that would need any
  // rewriting is refused, not corrected. Absent and empty names pass because they point at no
  // file.
  auto safe = [](const std::optional<std::string>& name) {
    return !name || name->empty() || lq::ZipArchive::safeRelativePath(*name) == *name;
  };
  if (!safe(item.serviceID) || !safe(item.thumb) || !safe(item.fileBackground) || !safe(item.fileGifBackground))
    return false;
  for (const auto* names : {&item.pathArray_2D, &item.pathArray_3D, &item.pathArray_GIF}) {
    // An absent list names no files, so there is nothing to check in it.
    if (!*names) continue;
    for (const auto& name : **names)
      if (!safe(name)) return false;
  }
  return true;
}

}  // namespace

// Gives the item when every step succeeds, otherwise the message of the first step that failed.
// The zip is removed between unpacking and recording: after a failed open or unpack it is still in
// the caches, after a failed insert it is already gone. The queued flag affects nothing but the
// wording of two messages.
std::variant<std::shared_ptr<VZNailItem>, std::string> VZNailsDataBaseManager::installPackage(
    const std::string& packageFile, const json& dictionary, const std::optional<std::string>& basePath, bool queued) {
  // The item is built from the dictionary, not from the archive's contents, which is why its names
  // can be checked before the zip is opened.
  auto item = VZNailItem::vzNailItemWithDictionary(dictionary, basePath);
  // The design is recorded by names below its folder; one that leaves it refuses the package
  // before anything is written.
  if (!namesStayInside(*item)) return std::string("解压zip文件失败！");
  lq::ZipArchive archive;
  if (!archive.unzipOpenFile(packageFile)) {
    archive.unzipCloseFile();
    return std::string(queued ? "未能完成的打开zip文件任务!" : "未能完成的打开zip文件任务！");
  }
  // Without a nails folder the unpacking is skipped by the short circuit and reported with the
  // same message as a failed unpack.
  bool unpacked = pathForNailsDir_ && archive.unzipFileTo(*pathForNailsDir_, true);
  archive.unzipCloseFile();
  if (!unpacked) return std::string("解压zip文件失败！");
  // The package has served its purpose once its files are in place.
  kit::fs::remove(packageFile);
  // The insert takes lock_ itself, and std::mutex is not recursive, so this method must not be
  // called with the lock held.
  if (!writeToDataBaseWithItem(*item)) return std::string(queued ? "甲型写入数据库失败!" : "插入数据库失败！");
  return item;
}

void VZNailsDataBaseManager::loadZipAndWriteToDBWithBaseURL(
    const std::string& baseURL, const json& dictionary, PackageProgress downloadprogress,
    std::function<void(std::shared_ptr<VZNailItem>)> completionSuccess, PackageFailure failure) {
  // The id is worked out once and copied into the progress block; a dictionary without "style_id"
  // reports its progress under the text "(null)".
  const std::string styleID = dictionary.is_object() && dictionary.contains("style_id")
                                  ? describe(dictionary.at("style_id"))
                                  : std::string("(null)");
  const std::string address = packageAddress(baseURL, textFor(dictionary, "image_zip"));
  // Only the last component of the address names the cached file: an "image_zip" of
  // "nails/a12.zip" is stored as a12.zip directly in the caches folder.
  const std::string packageFile = kit::fs::join(pathForZipCacheDir_, kit::fs::lastPathComponent(address));
  lq::HTTPRequest request;
  request.method = "GET";
  request.url = address;
  // The completion block holds this pointer, which keeps the manager alive until the download
  // ends. shared_from_this requires that the manager is already owned by a shared_ptr.
  auto self = std::static_pointer_cast<VZNailsDataBaseManager>(shared_from_this());
  // The client is used without a null check and is not created here, so it has to be set before
  // the first queued download.
  loadOperationQueue_->download(
      request, packageFile,
      [styleID, downloadprogress](const lq::DownloadProgress& p) {
        auto fraction = p.fractionCompleted();
        // An unknown length is passed on as nothing instead of 0, so the receiver can tell it from
        // a download that has not advanced.
        downloadprogress(styleID, fraction ? std::optional<float>(static_cast<float>(*fraction)) : std::nullopt);
      },
      [self, packageFile, dictionary, completionSuccess, failure](const lq::HTTPResult& result) {
        // A transport error reaches the caller as a kit::Error, while the failures of
        // installPackage below arrive as strings; the two alternatives of the reason tell them
        // apart.
        if (result.error) {
          failure(*result.error);
          return;
        }
        auto outcome = self->installPackage(packageFile, dictionary, self->pathForNailsDir_, true);
        // get_if returns null when the outcome holds the message, so the std::get in the other
        // branch cannot throw.
        if (auto item = std::get_if<std::shared_ptr<VZNailItem>>(&outcome))
          completionSuccess(*item);
        else
          failure(std::get<std::string>(outcome));
      });
}

void VZNailsDataBaseManager::loadZipAndWriteToDBWithDictionary(
    const json& dictionary, std::function<void(std::shared_ptr<VZNailItem>)> completeBlock,
    std::function<void(const std::optional<kit::Error>&, const std::string&)> failedBlock) {
  auto self = std::static_pointer_cast<VZNailsDataBaseManager>(shared_from_this());
  // The dictionary and both blocks are captured by copy because this method returns before the
  // work starts, and the caller's dictionary may be gone by then.
  kit::Queue::global().async([self, dictionary, completeBlock, failedBlock] {
    const std::string address = packageAddress(textFor(dictionary, "base_url"), textFor(dictionary, "image_zip"));
    lq::HTTPRequest request;
    request.url = address;
    auto result = lq::HTTPClient::sendSynchronously(request, lq::ResponseReader::raw());
    // An empty body counts as a failed download even without an error, since it cannot be a zip.
    if (result.error || result.response.body.empty()) {
      failedBlock(std::nullopt, "未能完成的网络下载任务！");
      return;
    }
    const std::string packageFile = kit::fs::join(self->pathForZipCacheDir_, kit::fs::lastPathComponent(address));
    // The archive is opened by path, so the bytes held in memory have to be on disk before
    // installPackage is called.
    if (!kit::fs::writeFileAtomic(packageFile, result.response.body)) {
      failedBlock(std::nullopt, "未能完成的zip磁盘存储任务！");
      return;
    }
    auto outcome = self->installPackage(packageFile, dictionary, std::nullopt, false);
    if (auto item = std::get_if<std::shared_ptr<VZNailItem>>(&outcome)) {
      // The pointer from get_if points into outcome, which ends with this block. The block posted
      // to the main loop runs later and needs its own shared_ptr.
      auto installed = *item;
      kit::RunLoop::main().post([completeBlock, installed] { completeBlock(installed); });
    } else {
      failedBlock(std::nullopt, std::get<std::string>(outcome));
    }
  });
}

// ---- Design files ----

std::string VZNailsDataBaseManager::storedFileName(const std::string& url) {
  // The extension of the address's last path component (query and fragment are not part of it).
  std::string path = url.substr(0, url.find_first_of("?#"));
  std::string extension = kit::fs::pathExtension(kit::fs::lastPathComponent(path));
  // The hash covers the whole address, query included, while the extension comes from the path
  // alone: "a.png?v=1" and "a.png?v=2" get different names, both ending in ".png".
  std::string name = md5(url);
  // Without an extension the name is the bare hash, with no trailing dot.
  return extension.empty() ? name : name + "." + extension;
}

namespace {

// What the loaders collect; the collections are guarded by one lock per load.
struct Collector {
  std::mutex mu;
  // Stays nothing until the thumbnail has arrived; decide() takes nothing here as a failed load.
  std::optional<std::string> thumb;
  // Starts as an empty map, not as nothing, because nothing means that a file of this kind failed.
  // A design that lists no 2D files thus counts as complete in 2D.
  std::optional<std::map<std::string, std::string>> images2D = std::map<std::string, std::string>{};
  std::optional<std::map<std::string, std::string>> images3D = std::map<std::string, std::string>{};

  // One failure spoils its whole collection for good. If a arrives, b fails and c arrives, the map
  // holds a, is then dropped, and c finds no map to enter, so the order in which downloads end
  // does not change the verdict.
  void store(bool is2D, const std::string& url, std::optional<std::string> bytes) {
    std::lock_guard lock(mu);
    auto& collection = is2D ? images2D : images3D;
    if (!bytes) {
      collection.reset();
    } else if (collection) {
      (*collection)[url] = std::move(*bytes);
    }
  }
};

// Judges a finished load by the item's type: 2 needs the 2D files, 3 the 3D files, 1 both, each
// with the thumbnail; another type fails. A type 2 design still completes when one of its 3D files
// failed, as that collection is not consulted. It must run after the last result is stored.
void decide(int64_t type, Collector& c, const VZNailsDataBaseManager::LoadComplete& complete,
            const std::function<void()>& failed) {
  VZNailsDataBaseManager::DownloadResult result;
  {
    // The results are copied under the lock and the callback runs after its release, so the disk
    // and database work of install() does not happen with the lock held.
    std::lock_guard lock(c.mu);
    result.thumb = c.thumb;
    if (type == 2 && c.images2D && c.thumb) {
      result.images2D = c.images2D;
    } else if (type == 3 && c.images3D && c.thumb) {
      result.images3D = c.images3D;
    } else if (type == 1 && c.images2D && c.images3D && c.thumb) {
      result.images2D = c.images2D;
      result.images3D = c.images3D;
    } else {
      // The cleared thumbnail is the failure mark tested below.
      result.thumb.reset();
    }
  }
  if (result.thumb)
    complete(result);
  else
    failed();
}

}  // namespace

void VZNailsDataBaseManager::loadWithNailItem(std::shared_ptr<VZNailItem> item, LoadComplete completeBlock,
                                              std::function<void()> failedBlock) {
  auto collector = std::make_shared<Collector>();
  auto client = std::make_shared<lq::HTTPClient>();
  auto group = std::make_shared<kit::DispatchGroup>();
  const int64_t type = item->nailType;
  // The references captured here are used only while this method runs; the response block, which
  // outlives it, takes its own copies of done and group.
  auto fetch = [&](const std::string& url, std::function<void(std::optional<std::string>)> done) {
    // Entered before the request is sent, so a quick response cannot leave a group it has not yet
    // joined.
    group->enter();
    lq::HTTPRequest request;
    request.url = url;
    client->send(request, lq::ResponseReader::raw(), [done, group](const lq::HTTPResult& r) {
      // Only an error counts as failure here; an empty body is kept as the file's bytes, unlike in
      // loadDataWithNailItem.
      done(r.error ? std::nullopt : std::optional<std::string>(r.response.body));
      group->leave();
    });
  };
  fetch(item->thumb.value_or(""), [collector](std::optional<std::string> bytes) {
    std::lock_guard lock(collector->mu);
    collector->thumb = std::move(bytes);
  });
  for (const auto& url : item->pathArray_2D.value_or(std::vector<std::string>{}))
    fetch(url, [collector, url](std::optional<std::string> bytes) { collector->store(true, url, std::move(bytes)); });
  for (const auto& url : item->pathArray_3D.value_or(std::vector<std::string>{}))
    fetch(url, [collector, url](std::optional<std::string> bytes) { collector->store(false, url, std::move(bytes)); });
  // Registered after all the fetches have entered the group, so it cannot fire between two of
  // them. Capturing the client keeps it alive until the last response, and the verdict is moved to
  // the global queue, away from the thread that notifies.
  group->notify([collector, client, type, completeBlock, failedBlock] {
    kit::Queue::global().async(
        [collector, type, completeBlock, failedBlock] { decide(type, *collector, completeBlock, failedBlock); });
  });
}

void VZNailsDataBaseManager::loadDataWithNailItem(std::shared_ptr<VZNailItem> item, LoadComplete completeBlock,
                                                  std::function<void()> failedBlock) {
  auto collector = std::make_shared<Collector>();
  const int64_t type = item->nailType;
  struct Job {
    std::string url;
    int kind;  // 0 thumbnail, 1 2D, 2 3D
  };
  // The thumbnail is a job in every load, so the list is never empty and a design without images
  // still reaches decide().
  std::vector<Job> jobs{{item->thumb.value_or(""), 0}};
  for (const auto& url : item->pathArray_2D.value_or(std::vector<std::string>{})) jobs.push_back({url, 1});
  for (const auto& url : item->pathArray_3D.value_or(std::vector<std::string>{})) jobs.push_back({url, 2});
  // Set to the full count before any job is queued, so an early finisher cannot bring it to zero.
  // fetch_sub returns the value before the subtraction: three jobs see 3, 2 and 1, and the one
  // that sees 1 decides. Each stores its bytes before counting down, so by then all the results
  // are in.
  auto remaining = std::make_shared<std::atomic<size_t>>(jobs.size());
  for (const auto& job : jobs) {
    kit::Queue::global().async([job, collector, remaining, type, completeBlock, failedBlock] {
      lq::HTTPRequest request;
      request.url = job.url;
      auto r = lq::HTTPClient::sendSynchronously(request, lq::ResponseReader::raw());
      std::optional<std::string> bytes;
      // An empty body is treated like an error and leaves bytes as nothing, which fails the
      // collection or the thumbnail it belongs to.
      if (!r.error && !r.response.body.empty()) bytes = std::move(r.response.body);
      if (job.kind == 0) {
        std::lock_guard lock(collector->mu);
        collector->thumb = std::move(bytes);
      } else {
        collector->store(job.kind == 1, job.url, std::move(bytes));
      }
      // The last read to end decides.
      if (remaining->fetch_sub(1) == 1) decide(type, *collector, completeBlock, failedBlock);
    });
  }
}

// Writes the thumbnail, then the images the type calls for, and only then changes the item and
// records it. After a disk failure the item still holds its download addresses, so the same item
// can be loaded again; files already written stay in the folder.
void VZNailsDataBaseManager::install(std::shared_ptr<VZNailItem> item, const DownloadResult& result,
                                     const InstallComplete& completeBlock, const InstallFailed& failedBlock) {
  const std::string kDiskFailure = "未能完成的磁盘本地化任务！";
  const std::string serviceID = item->serviceID.value_or("");
  // The service id becomes the folder name, so an item without one is refused here before anything
  // is written.
  if (!pathForNailsDir_ || !isSafeFolderName(serviceID)) {
    failedBlock(item, kDiskFailure);
    return;
  }
  // The design's files go where the reader looks for a downloaded design: Nails/<serviceID>/.
  const std::string folder = kit::fs::join(*pathForNailsDir_, serviceID);
  const std::string thumbName = storedFileName(item->thumb.value_or(""));
  if (!kit::fs::writeFileAtomic(kit::fs::join(folder, thumbName), result.thumb.value_or(""))) {
    failedBlock(item, kDiskFailure);
    return;
  }
  bool ok = true;
  // Writes the files of one list and returns their stored names in the list's order. It does not
  // stop at a failed write but clears ok, which is checked once both lists are done. An address
  // listed twice is written twice to the same file and keeps both places in the names.
  auto store = [&](const VZNailItem::Names& urls, const std::optional<std::map<std::string, std::string>>& bytes) {
    std::vector<std::string> names;
    for (const auto& url : urls.value_or(std::vector<std::string>{})) {
      std::string name = storedFileName(url);
      names.push_back(name);
      std::string data;
      if (bytes) {
        auto it = bytes->find(url);
        if (it != bytes->end()) data = it->second;
      }
      if (!kit::fs::writeFileAtomic(kit::fs::join(folder, name), data)) ok = false;
    }
    return names;
  };
  const int64_t type = item->nailType;
  std::vector<std::string> names2D, names3D;
  // The same types as in decide(): type 1 stores both lists, 2 and 3 one each.
  if (type == 1 || type == 2) names2D = store(item->pathArray_2D, result.images2D);
  if (type == 1 || type == 3) names3D = store(item->pathArray_3D, result.images3D);
  if (!ok) {
    failedBlock(item, kDiskFailure);
    return;
  }
  // Every file is written: now the item names them.
  item->thumb = thumbName;
  // A list the type does not cover was not stored, so it keeps its former entries.
  if (type == 1 || type == 2) item->pathArray_2D = names2D;
  if (type == 1 || type == 3) item->pathArray_3D = names3D;
  item->sourceType = 1;
  // Set together with the names, which are now bare file names and no longer addresses, and before
  // the insert, which is given the item as it stands.
  item->basePath = pathForNailsDir_;
  if (writeToDataBaseWithItem(*item))
    completeBlock(item);
  else
    failedBlock(item, "未能完成的数据库插入任务！");
}

void VZNailsDataBaseManager::loadAndWriteToDBWithItem(std::shared_ptr<VZNailItem> item, InstallComplete completeBlock,
                                                      InstallFailed failedBlock) {
  auto self = std::static_pointer_cast<VZNailsDataBaseManager>(shared_from_this());
  // The blocks hold the manager and the item, so both last until the load has ended, even if the
  // caller lets go of them.
  loadWithNailItem(
      item,
      [self, item, completeBlock, failedBlock](const DownloadResult& r) {
        self->install(item, r, completeBlock, failedBlock);
      },
      [item, failedBlock] { failedBlock(item, "未能完成的网络下载任务！"); });
}

void VZNailsDataBaseManager::loadDataAndWriteToDBWithItem(std::shared_ptr<VZNailItem> item,
                                                          InstallComplete completeBlock, InstallFailed failedBlock) {
  auto self = std::static_pointer_cast<VZNailsDataBaseManager>(shared_from_this());
  // Differs from loadAndWriteToDBWithItem only in the loader, which reads each file in a blocking
  // call on the global queue and rejects empty bodies; storing and recording are the same.
  loadDataWithNailItem(
      item,
      [self, item, completeBlock, failedBlock](const DownloadResult& r) {
        self->install(item, r, completeBlock, failedBlock);
      },
      [item, failedBlock] { failedBlock(item, "未能完成的网络下载任务！"); });
}
