/*
 * Passes record changes on to an SQLite mapper set from outside, describes the row of the sync
 * table, and copies files into the app's folders. Until setDbHelper has been called, the three
 * record operations return false.
 */
#include "service/session/DBModel.h"

#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

std::shared_ptr<DBModel> DBModel::sharedDBManager() {
  return kit::Singleton<DBModel>::get();
}

bool DBModel::insertToDB(const lq::DBRecord& record) {
  return dbHelper_ && dbHelper_->insertToDB(record);
}

bool DBModel::updateToDB(const lq::DBRecord& record, const lq::DBWhere& where) {
  return dbHelper_ && dbHelper_->updateToDB(record, where);
}

bool DBModel::deleteToDB(const lq::DBRecord& record) {
  return dbHelper_ && dbHelper_->deleteToDB(record);
}

bool DBModel::isExistsDB(const std::string& fileName) {
  const std::string folder = lq::SQLiteMapper::databaseFolder();
  // Only a bare file name is looked up: an empty name, one with a slash or ".." counts as not
  // existing.
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "..") return false;
  return kit::fs::exists(kit::fs::join(folder, fileName));
}

std::vector<lq::DBColumn> PVSync::columns() const {
  // A missing table name becomes a default DBValue, so the row still has both columns.
  return {{"tableName", tableName ? lq::DBValue(*tableName) : lq::DBValue()}, {"updateTime", updateTime}};
}

bool fileOperate::coypfile(const std::string& source, const std::string& folder, bool replace) const {
  const std::string destination = kit::fs::join(folder, kit::fs::lastPathComponent(source));
  if (kit::fs::exists(destination)) {
    // An existing file counts as success, although nothing is copied and its content may differ
    // from the source.
    if (!replace) return true;
    if (!kit::fs::remove(destination)) return false;
  }
  return kit::fs::copy(source, destination);
}

bool fileOperate::coypFileToIphoneDoc(const std::string& source, bool replace) const {
  return coypfile(source, kit::Sandbox::documents(), replace);
}

// Returns only the path under Documents; the file is neither opened nor checked for existence.
std::string fileOperate::readFileFromIphoneDoc(const std::string& fileName) const {
  return kit::fs::join(kit::Sandbox::documents(), fileName);
}
