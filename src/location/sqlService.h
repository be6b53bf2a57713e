#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

struct sqlite3;

// One row of the scratch table.
class sqlTestList : public kit::Object {
 public:
  int32_t sqlID = 0;
  std::string sqlText;
};

// A small reader of the city database among the resources (City.s3db, table tCity): the places
// that belong to a province. Each query opens the database and closes it again. The resource is
// opened read-only, as the bundle is on the phone.
class sqlService : public kit::Object {
 public:
  using Row = std::map<std::string, std::string>;
  ~sqlService() override;

  // The resource database's path, or none when it is missing.
  std::optional<std::string> dataFilePath() const;
  bool openDB();
  // "sCode" and "sName" of every place whose sBelongCode is the code; empty when the database
  // cannot be opened, none when the query cannot be prepared.
  std::optional<std::vector<Row>> getCityListByProvinceCode(const std::string& provinceCode);
  // Creates the scratch table on the open connection (the argument is not used).
  bool createTestList(sqlite3* db);
  // Inserts a row into the scratch table; YES only when the insert completed.
  bool insertTestList(const sqlTestList& row);

  sqlite3* database() const { return _database; }
  // A writable database in place of the resource, opened for reading and writing.
  void setWritableDatabaseForTests(std::optional<std::string> path) { writablePath_ = std::move(path); }

 private:
  void closeDB();

  sqlite3* _database = nullptr;
  std::optional<std::string> writablePath_;
};
