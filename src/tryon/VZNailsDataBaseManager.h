#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/Error.h"
#include "kit/Make.h"
#include "tryon/VZNailItem.h"

struct sqlite3;
namespace kit {
class Queue;
}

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

  // Path of the database file, seeding it from the resources when no file is there; nothing when
  // the copy fails.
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

  const std::optional<std::string>& pathForNailsDB() const { return pathForNailsDB_; }
  void setPathForNailsDB(std::optional<std::string> p) { pathForNailsDB_ = std::move(p); }
  const std::string& pathForBundle() const { return pathForBundle_; }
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

  std::mutex lock_;
  sqlite3* nailsDB = nullptr;
  std::optional<std::string> pathForNailsDB_;
  std::string pathForBundle_;
  std::optional<std::string> pathForNailsDir_;
  std::string pathForZipCacheDir_;
};
