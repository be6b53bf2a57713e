#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lq/data/SQLiteMapper.h"

// The process-wide facade over the SQLite object mapper.
class DBModel {
 public:
  static std::shared_ptr<DBModel> sharedDBManager();
  bool setupDB() { return true; }
  // Forwarded to the mapper; false while none is set.
  bool insertToDB(const lq::DBRecord& record);
  bool updateToDB(const lq::DBRecord& record, const lq::DBWhere& where);
  bool deleteToDB(const lq::DBRecord& record);
  // True when a file of that name is in Documents/db (the folder is created when missing).
  static bool isExistsDB(const std::string& fileName);
  void setDbHelper(std::shared_ptr<lq::SQLiteMapper> helper) { dbHelper_ = std::move(helper); }

 private:
  std::shared_ptr<lq::SQLiteMapper> dbHelper_;
};

// One row of the table "Sync" per synchronised table, with the time of its last update.
class PVSync : public lq::DBRecord {
 public:
  std::optional<std::string> tableName;
  int64_t updateTime = 0;

  static std::string getTableName() { return "Sync"; }
  std::string dbTableName() const override { return getTableName(); }
  std::vector<lq::DBColumn> columns() const override;
};

// Copies a file into a folder (by default Documents) and builds paths there.
class fileOperate {
 public:
  bool coypfile(const std::string& source, const std::string& folder, bool replace) const;
  bool coypFileToIphoneDoc(const std::string& source, bool replace) const;
  std::string readFileFromIphoneDoc(const std::string& fileName) const;
};
