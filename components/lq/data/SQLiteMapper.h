#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lq/data/SQLiteStatement.h"

namespace lq {

struct DBColumn {
  std::string name;
  DBValue value;
};

// A record the SQLite object mapper can store: its table and its columns with their values.
class DBRecord {
 public:
  virtual ~DBRecord() = default;
  virtual std::string dbTableName() const = 0;
  virtual std::vector<DBColumn> columns() const = 0;
  // The columns that identify a row for delete (all columns when empty).
  virtual std::vector<std::string> primaryKeys() const { return {}; }
};

// A condition of column = value pairs joined by AND; values are always bound, never spliced.
using DBWhere = std::vector<std::pair<std::string, DBValue>>;
// Names of tables and columns compare without regard to (ASCII) case, as SQLite compares them.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using DBRow = std::map<std::string, DBValue, NoCaseLess>;

// The SQLite object mapper: one database file in Documents/db, tables created on first use
// from a record's columns. Names of tables and columns must be identifiers (letters, digits,
// "_"); anything else is refused. Every value travels as a bound parameter. Thread-safe.
class SQLiteMapper {
 public:
  // The folder of the databases (Documents/db), created when missing.
  static std::string databaseFolder();

  explicit SQLiteMapper(const std::string& fileName = "lq.db");
  ~SQLiteMapper();
  SQLiteMapper(const SQLiteMapper&) = delete;
  SQLiteMapper& operator=(const SQLiteMapper&) = delete;

  const std::string& path() const { return path_; }
  bool insertToDB(const DBRecord& record);
  // Sets the record's columns on the rows that match the condition; false when none matched.
  bool updateToDB(const DBRecord& record, const DBWhere& where);
  // Deletes the rows that match the record's key columns; false when none matched.
  bool deleteToDB(const DBRecord& record);
  std::vector<DBRow> search(const std::string& tableName, const DBWhere& where = {});
  int64_t rowCount(const std::string& tableName, const DBWhere& where = {});

  static bool isIdentifier(const std::string& name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace lq
