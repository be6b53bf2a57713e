#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Make.h"
#include "lq/Forward.h"
#include "tryon/designs/VZNailItem.h"

struct sqlite3;

// The local library of nail designs: the SQLite file "nailsDateBase.sqlite" in the Library
// folder (seeded from the resources when absent), its one table `nails`, the Nails folder of
// downloaded designs, and the requests and downloads that add designs.
//
// Every database operation opens the file, works and closes it, holding one lock from opening to
// closing, so operations from several threads never overlap. Values reach SQL only as bound
// parameters.
class VZNailsDataBaseManager : public kit::Object {
 public:
  using Items = std::vector<std::shared_ptr<VZNailItem>>;

  static std::shared_ptr<VZNailsDataBaseManager> defaultManager();
  ~VZNailsDataBaseManager() override;

  virtual void init();

  // Path of the database file, seeding it from the resources when no file is there or the one
  // there cannot be read (past 64 MB, no database, no table of designs, a damaged row), which is
  // kept aside under a dated name; nothing when the copy fails.
  std::optional<std::string> pathForNailsDataBase();
  // Path of the nails folder, created when needed; nothing when it cannot be created.
  std::optional<std::string> pathForNailsDirectory();

  // Designs newest first: 2 those drawable in 2D, 3 those drawable in 3D, others all of them.
  // Nothing when the query cannot be prepared.
  std::optional<Items> getAllNailsWithType(int64_t type);
  // Every row as a dictionary of twelve entries, in table order; null when it cannot be read.
  nlohmann::json getAllInfo();
  std::optional<std::vector<std::string>> getAllServiceID();
  // Inserts a row for the item. A design already recorded under the same service id has its row
  // replaced, so a reinstall never leaves a duplicate.
  bool writeToDataBaseWithItem(const VZNailItem& item);
  bool writeToDataBaseWithArray(const Items& items);
  // Deletes the rows whose column `lineName` equals value; false for a name that is no column.
  bool deleteWithLineName(const std::string& lineName, const std::string& value);
  // Runs the application's own statement text as it stands.
  bool execSqlString(const std::string& sql);
  void saveLocalNailAndWriteToDBWithDictionary(const nlohmann::json& dictionary,
                                               const std::function<void(std::shared_ptr<VZNailItem>)>& success,
                                               const std::function<void(const std::string&)>& failure);

  // Nail-style requests (blocks run on the main loop).
  void checkNewStyleWithTimestamp(int64_t timestamp, const std::function<void(bool hasNew, bool succeeded)>& block);
  void getAllStyleWithTimestamp(int64_t timestamp, const std::function<void(const nlohmann::json&)>& completeBlock,
                                const std::function<void(const std::optional<kit::Error>&)>& failedBlock);
  void getAllScrollViewListWithTimestamp(int64_t timestamp,
                                         const std::function<void(const nlohmann::json&)>& completeBlock,
                                         const std::function<void(const std::optional<kit::Error>&)>& failedBlock);

  // Design packages: the zip at baseURL/"image_zip" is fetched into the caches folder, unpacked
  // into the nails folder (entries reaching outside it refuse the package), deleted from the
  // caches, and the design recorded.
  // Progress: the design's id and the fraction so far, nothing while the length is unknown.
  using PackageProgress = std::function<void(const std::string& styleID, std::optional<float> fraction)>;
  // The HTTP client's error, or one of the messages.
  using PackageFailure = std::function<void(const std::variant<kit::Error, std::string>& reason)>;
  // Streamed through the download queue; every block runs on the main loop.
  void loadZipAndWriteToDBWithBaseURL(const std::string& baseURL, const nlohmann::json& dictionary,
                                      PackageProgress downloadprogress,
                                      std::function<void(std::shared_ptr<VZNailItem>)> completionSuccess,
                                      PackageFailure failure);
  // Read whole on a background queue: completeBlock on the main loop, failedBlock on the
  // background queue (its error is always nothing).
  void loadZipAndWriteToDBWithDictionary(
      const nlohmann::json& dictionary, std::function<void(std::shared_ptr<VZNailItem>)> completeBlock,
      std::function<void(const std::optional<kit::Error>&, const std::string&)> failedBlock);

  // Design files, one download per file. The loaders hand back the bytes; the installers store
  // them under Nails/<serviceID>/<md5 of the address>.<extension>, rewrite the item (only once
  // every file is written) and record it. Blocks run on a background queue.
  struct DownloadResult {
    std::optional<std::string> thumb;
    std::optional<std::map<std::string, std::string>> images2D;  // address -> bytes ("2D")
    std::optional<std::map<std::string, std::string>> images3D;  // "3D"
  };
  using LoadComplete = std::function<void(const DownloadResult&)>;
  using InstallComplete = std::function<void(std::shared_ptr<VZNailItem>)>;
  using InstallFailed = std::function<void(std::shared_ptr<VZNailItem>, const std::string&)>;
  void loadWithNailItem(std::shared_ptr<VZNailItem> item, LoadComplete completeBlock,
                        std::function<void()> failedBlock);
  void loadDataWithNailItem(std::shared_ptr<VZNailItem> item, LoadComplete completeBlock,
                            std::function<void()> failedBlock);
  void loadAndWriteToDBWithItem(std::shared_ptr<VZNailItem> item, InstallComplete completeBlock,
                                InstallFailed failedBlock);
  void loadDataAndWriteToDBWithItem(std::shared_ptr<VZNailItem> item, InstallComplete completeBlock,
                                    InstallFailed failedBlock);
  // The stored file name of an address: its MD5, "." and the extension of its last path component.
  static std::string storedFileName(const std::string& url);
  // baseURL and a package name with exactly one "/" between them.
  static std::string packageAddress(const std::string& baseURL, const std::string& zipName);

  // Unpacks a fetched package and records its design; the message of the failing step, or the item.
  // The step after a package download, reachable on its own for the tests and the fuzz target.
  std::variant<std::shared_ptr<VZNailItem>, std::string> installPackage(const std::string& packageFile,
                                                                        const nlohmann::json& dictionary,
                                                                        const std::optional<std::string>& basePath,
                                                                        bool queued);

  const std::optional<std::string>& pathForNailsDB() const { return pathForNailsDB_; }
  void setPathForNailsDB(std::optional<std::string> p) { pathForNailsDB_ = std::move(p); }
  void setPathForBundle(std::string p) { pathForBundle_ = std::move(p); }
  const std::optional<std::string>& pathForNailsDir() const { return pathForNailsDir_; }
  void setPathForNailsDir(std::optional<std::string> p) { pathForNailsDir_ = std::move(p); }
  const std::string& pathForZipCacheDir() const { return pathForZipCacheDir_; }
  void setPathForZipCacheDir(std::string p) { pathForZipCacheDir_ = std::move(p); }

 private:
  // Under lock_ only.
  bool openDB();
  void closeDB();
  bool insertItem(const VZNailItem& item);
  void install(std::shared_ptr<VZNailItem> item, const DownloadResult& result, const InstallComplete& completeBlock,
               const InstallFailed& failedBlock);

  std::mutex lock_;
  sqlite3* nailsDB = nullptr;
  std::optional<std::string> pathForNailsDB_;
  std::string pathForBundle_;
  std::optional<std::string> pathForNailsDir_;
  std::string pathForZipCacheDir_;
  std::shared_ptr<lq::HTTPClient> loadOperationQueue_;
};
