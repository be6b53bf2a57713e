#include "tryon/designs/VZNailsDataBaseManager.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/HTTPClient.h"
#include "lq/data/SQLiteStatement.h"

namespace {

using json = nlohmann::json;

constexpr const char* kDataBaseName = "nailsDateBase.sqlite";
// Far past what rows of designs take (their pictures live in the Nails folder): a larger file is
// no library of ours.
constexpr uint64_t kDataBaseBytes = uint64_t{64} * 1024 * 1024;

using Statement = lq::SQLiteStatement;

// Tells the console which step of which statement failed; true when one did.
bool logged(const std::optional<kit::Error>& error) {
  if (error) kit::logWarning("nails database: " + error->localizedDescription);
  return error.has_value();
}

// A list of file names is stored as a JSON array of texts, which keeps any character in a name.
// Lists written before are names joined by ",", and read that way.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  if (!text.empty() && text.front() == '[') {
    auto list = kit::parseJsonLimited(text);
    if (list.is_array() && std::all_of(list.begin(), list.end(), [](const json& v) { return v.is_string(); })) {
      for (const auto& name : list) parts.push_back(name.get<std::string>());
      return parts;
    }
  }
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

std::string joined(const VZNailItem::Names& names) {
  if (!names || names->empty()) return {};
  return json(*names).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A stored list as one text, the names joined by "," (for the row dump).
std::string listText(const std::string& stored) {
  const auto names = split(stored);
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i];
  return out;
}

}  // namespace

std::shared_ptr<VZNailsDataBaseManager> VZNailsDataBaseManager::defaultManager() {
  return kit::Singleton<VZNailsDataBaseManager>::get([] {
    auto manager = kit::make<VZNailsDataBaseManager>();
    manager->init();
    return manager;
  });
}

VZNailsDataBaseManager::~VZNailsDataBaseManager() = default;

void VZNailsDataBaseManager::init() {
  pathForBundle_ = kit::Bundle::main().resourcePath();
  pathForZipCacheDir_ = kit::Sandbox::caches();
  pathForNailsDB_ = pathForNailsDataBase();
  pathForNailsDir_ = pathForNailsDirectory();
  loadOperationQueue_ = std::make_shared<lq::HTTPClient>();
}

namespace {

// Whether the file is a library the queries can read: a file of a sane size that opens as a
// database whose table holds the columns read and whose every row can be stepped through.
bool readableLibrary(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kDataBaseBytes)
    return false;
  sqlite3* db = nullptr;
  // Read-write, as the queries open it: a write cut short by the end of the process is rolled
  // back from its journal, and the library is sound again.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return false;
  }
  bool ok = false;
  {
    // The pages' structure first: a file cut short reads as pages of zeros, not as an error.
    Statement check(db, "pragma quick_check");
    ok = check.step() && check.text(0) == std::optional<std::string>("ok") && !check.step() && !logged(check.error()) &&
         !logged(check.finalize());
  }
  if (ok) {
    Statement st(db,
                 "select ID,Service_ID,NailName,StoreID,Category,Tags,NailType,SourceType,FileNameStr_2D,"
                 "FileNameStr_3D,ThumbStr,AllExit,FileBackground,FileGifBackground,FileNameStr_GIF from nails");
    while (st.step()) {
    }
    ok = !logged(st.error()) && !logged(st.finalize());
  } else {
    kit::logWarning("nails database: the file is damaged");
  }
  sqlite3_close_v2(db);
  return ok;
}

}  // namespace

std::optional<std::string> VZNailsDataBaseManager::pathForNailsDataBase() {
  std::string path = kit::fs::join(kit::Sandbox::library(), kDataBaseName);
  if (kit::fs::exists(path)) {
    if (readableLibrary(path)) return path;
    // A damaged library is kept aside, with its journal, and the seed takes its place: a journal
    // left beside the new copy would be rolled back into it.
    const auto kept = kit::fs::setAside(path);
    if (!kept) {
      kit::logWarning("nails database cannot be read and cannot be moved aside: " + path);
      return std::nullopt;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"})
      if (kit::fs::exists(path + suffix)) kit::fs::move(path + suffix, *kept + suffix);
    kit::logWarning("nails database could not be read; kept as " + *kept + " and copied again from the resources");
  }
  auto resource = kit::Bundle::main().pathForResource("nailsDateBase", "sqlite");
  if (!resource) return std::nullopt;
  kit::fs::createDirectory(kit::Sandbox::library());
  if (!kit::fs::copy(*resource, path)) return std::nullopt;
  return path;
}

std::optional<std::string> VZNailsDataBaseManager::pathForNailsDirectory() {
  std::string path = kit::fs::join(kit::Sandbox::library(), "Nails");
  if (kit::fs::isDirectory(path)) return path;
  if (!kit::fs::createDirectory(path, true) || !kit::fs::isDirectory(path)) return std::nullopt;
  return path;
}

bool VZNailsDataBaseManager::openDB() {
  if (!pathForNailsDB_) return false;
  // The file must exist: a missing seed is not replaced by an empty database.
  int rc = sqlite3_open_v2(pathForNailsDB_->c_str(), &nailsDB, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    closeDB();
    return false;
  }
  sqlite3_busy_timeout(nailsDB, 5000);
  return true;
}

void VZNailsDataBaseManager::closeDB() {
  if (nailsDB) sqlite3_close_v2(nailsDB);
  nailsDB = nullptr;
}

std::optional<VZNailsDataBaseManager::Items> VZNailsDataBaseManager::getAllNailsWithType(int64_t type) {
  std::lock_guard lock(lock_);
  const char* sql =
      type == 2   ? "select NailName,SourceType,Service_ID,ThumbStr,FileBackground,FileGifBackground,FileNameStr_2D,"
                    "FileNameStr_GIF from nails where NailType in (1,2) order by ID desc"
      : type == 3 ? "select NailName,SourceType,Service_ID,ThumbStr,FileBackground,FileGifBackground,FileNameStr_3D,"
                    "FileNameStr_GIF from nails where NailType in (1,3) order by ID desc"
                  : "select NailName,SourceType,Service_ID,ThumbStr,FileBackground,FileGifBackground,FileNameStr_2D,"
                    "FileNameStr_3D,FileNameStr_GIF from nails order by ID desc";
  openDB();
  Items items;
  {
    Statement st(nailsDB, sql);
    kit::logInfo("--" + std::to_string(st.error() ? st.error()->code : 0));
    if (logged(st.error())) {
      closeDB();
      return std::nullopt;
    }
    while (st.step()) {
      auto item = std::make_shared<VZNailItem>();
      item->name = st.text(0);
      item->sourceType = static_cast<int32_t>(st.integer(1));
      item->serviceID = st.text(2);
      item->thumb = st.text(3);
      item->fileBackground = st.text(4);
      item->fileGifBackground = st.text(5);
      item->basePath = item->sourceType != 0 ? pathForNailsDir_ : std::optional<std::string>(pathForBundle_);
      if (type == 2) {
        item->pathArray_2D = split(st.text(6).value_or(""));
        item->pathArray_3D = std::nullopt;
        item->pathArray_GIF = split(st.text(7).value_or(""));
      } else if (type == 3) {
        item->pathArray_2D = std::nullopt;
        item->pathArray_3D = split(st.text(6).value_or(""));
        item->pathArray_GIF = split(st.text(7).value_or(""));
      } else {
        item->pathArray_2D = split(st.text(6).value_or(""));
        auto names3D = st.text(7);
        item->pathArray_3D = names3D && !names3D->empty() ? VZNailItem::Names(split(*names3D)) : std::nullopt;
        item->pathArray_GIF = split(st.text(8).value_or(""));
      }
      items.push_back(std::move(item));
    }
    logged(st.finalize());
  }
  closeDB();
  return items;
}

json VZNailsDataBaseManager::getAllInfo() {
  std::lock_guard lock(lock_);
  if (!openDB()) return nullptr;
  json rows = json::array();
  {
    Statement st(nailsDB, "select * from nails");
    if (logged(st.error())) {
      closeDB();
      return nullptr;
    }
    while (st.step()) {
      rows.push_back({{"ID", st.integer(0)},
                      {"Service_ID", st.text(1).value_or("")},
                      {"NailName", st.text(2).value_or("")},
                      {"StoreID", st.text(3).value_or("")},
                      {"Category", st.text(4).value_or("")},
                      {"Tags", st.text(5).value_or("")},
                      {"NailTye", st.integer(6)},
                      {"SourceType", st.integer(7)},
                      {"2Ds", listText(st.text(8).value_or(""))},
                      {"3Ds", listText(st.text(9).value_or(""))},
                      {"thumb", st.text(10).value_or("")},
                      {"AllExit", st.integer(11)}});
    }
    logged(st.finalize());
  }
  closeDB();
  return rows;
}

std::optional<std::vector<std::string>> VZNailsDataBaseManager::getAllServiceID() {
  std::lock_guard lock(lock_);
  if (!openDB()) return std::nullopt;
  std::vector<std::string> ids;
  {
    Statement st(nailsDB, "select Service_ID from nails");
    if (logged(st.error())) {
      closeDB();
      return std::nullopt;
    }
    while (st.step()) ids.push_back(st.text(0).value_or(""));
    logged(st.finalize());
  }
  closeDB();
  return ids;
}

bool VZNailsDataBaseManager::insertItem(const VZNailItem& item) {
  const std::string serviceID = item.serviceID.value_or("未知的服务器标识");
  // One transaction: the old row of a reinstalled design goes only when the new one is in.
  if (logged(Statement::exec(nailsDB, "begin immediate"))) return false;
  std::optional<kit::Error> error;
  if (item.serviceID) {
    Statement del(nailsDB, "delete from nails where Service_ID = ?");
    error = del.bind(1, serviceID).run();
  }
  if (!error) {
    Statement st(nailsDB,
                 "insert into nails (Service_ID,NailName,StoreID,Category,Tags,NailType,SourceType,FileNameStr_2D,"
                 "FileNameStr_3D,ThumbStr,AllExit) values (?,?,?,?,?,?,?,?,?,?,?)");
    st.bind(1, serviceID)
        .bind(2, item.name.value_or("未命名的甲型"))
        .bind(3, item.storeID.value_or("来自未知的美甲店"))
        .bind(4, item.category.value_or("默认分类"))
        .bind(5, item.tags.value_or("1"))
        .bind(6, static_cast<int64_t>(static_cast<int32_t>(item.nailType)))
        .bind(7, static_cast<int64_t>(item.sourceType != 0 ? 1 : 0))
        .bind(8, joined(item.pathArray_2D))
        .bind(9, joined(item.pathArray_3D))
        .bind(10, item.thumb.value_or(""))
        .bind(11, static_cast<int64_t>(1));
    error = st.run();
  }
  const bool ok = !logged(error);
  logged(Statement::exec(nailsDB, ok ? "commit" : "rollback"));
  return ok;
}

bool VZNailsDataBaseManager::writeToDataBaseWithItem(const VZNailItem& item) {
  std::lock_guard lock(lock_);
  if (!openDB()) return false;
  bool ok = insertItem(item);
  closeDB();
  return ok;
}

bool VZNailsDataBaseManager::writeToDataBaseWithArray(const Items& items) {
  std::lock_guard lock(lock_);
  if (!openDB()) return false;
  bool ok = true;
  for (const auto& item : items)
    if (!item || !insertItem(*item)) ok = false;
  closeDB();
  return ok;
}

bool VZNailsDataBaseManager::deleteWithLineName(const std::string& lineName, const std::string& value) {
  std::lock_guard lock(lock_);
  if (!openDB()) return false;
  std::set<std::string> columns;
  {
    Statement info(nailsDB, "pragma table_info(nails)");
    while (info.step())
      if (auto name = info.text(1)) columns.insert(*name);
    logged(info.finalize());
  }
  bool ok = false;
  if (columns.count(lineName)) {
    // The name is one of the table's own columns; the value is bound.
    std::string sql = "delete from nails where \"" + lineName + "\" = ?";
    Statement st(nailsDB, sql);
    ok = !logged(st.bind(1, value).run());
  }
  closeDB();
  return ok;
}

bool VZNailsDataBaseManager::execSqlString(const std::string& sql) {
  std::lock_guard lock(lock_);
  if (!openDB()) return false;
  bool ok = !logged(Statement::exec(nailsDB, sql));
  closeDB();
  return ok;
}

void VZNailsDataBaseManager::saveLocalNailAndWriteToDBWithDictionary(
    const json& dictionary, const std::function<void(std::shared_ptr<VZNailItem>)>& success,
    const std::function<void(const std::string&)>& failure) {
  auto item = VZNailItem::vzNailItemWithDictionary(dictionary, pathForNailsDir_);
  if (writeToDataBaseWithItem(*item))
    success(item);
  else
    failure("甲型写入数据库失败!");
}
