#include "location/sqlService.h"

#include <sqlite3.h>

#include "kit/core/Log.h"
#include "kit/stores/Bundle.h"

sqlService::~sqlService() {
  closeDB();
}

std::optional<std::string> sqlService::dataFilePath() const {
  if (writablePath_) return writablePath_;
  return kit::Bundle::main().pathForResource("City", "s3db");
}

void sqlService::closeDB() {
  if (_database) sqlite3_close(_database);
  _database = nullptr;
}

bool sqlService::openDB() {
  closeDB();
  auto path = dataFilePath();
  const int flags = writablePath_ ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (!path || sqlite3_open_v2(path->c_str(), &_database, flags, nullptr) != SQLITE_OK) {
    closeDB();
    kit::logWarning("Error: open database file.");
    return false;
  }
  return true;
}

std::optional<std::vector<sqlService::Row>> sqlService::getCityListByProvinceCode(const std::string& provinceCode) {
  std::vector<Row> rows;
  rows.reserve(10);
  if (!openDB()) return rows;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(_database, "SELECT sCode, sName FROM tCity  WHERE sBelongCode = ?", -1, &statement, nullptr) !=
      SQLITE_OK) {
    kit::logWarning("Error: failed to prepare statement with message:search testValue.");
    closeDB();
    return std::nullopt;
  }
  sqlite3_bind_text(statement, 1, provinceCode.c_str(), static_cast<int>(provinceCode.size()), SQLITE_TRANSIENT);
  auto text = [&](int column) {
    const unsigned char* value = sqlite3_column_text(statement, column);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back({{"sCode", text(0)}, {"sName", text(1)}});
  sqlite3_finalize(statement);
  closeDB();
  return rows;
}

bool sqlService::createTestList(sqlite3*) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(_database,
                         "create table if not exists testTable(ID INTEGER PRIMARY KEY AUTOINCREMENT, testID "
                         "int,testValue text)",
                         -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    kit::logWarning("Error: failed to prepare statement:create test table");
    return false;
  }
  const int result = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (result == SQLITE_DONE) {
    kit::logInfo("Create table 'testTable' successed.");
    return true;
  }
  kit::logWarning("Error: failed to dehydrate:create table test");
  return false;
}

bool sqlService::insertTestList(const sqlTestList& row) {
  if (!openDB()) return false;
  sqlite3_stmt* statement = nullptr;
  bool done = false;
  if (sqlite3_prepare_v2(_database, "INSERT INTO testTable(testID, testValue) VALUES(?, ?)", -1, &statement, nullptr) !=
      SQLITE_OK) {
    kit::logWarning("Error: failed to insert:testTable");
  } else {
    sqlite3_bind_int(statement, 1, row.sqlID);
    sqlite3_bind_text(statement, 2, row.sqlText.c_str(), static_cast<int>(row.sqlText.size()), SQLITE_TRANSIENT);
    // Only a completed step is a written row; a read-only or busy database is a failure too.
    done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) kit::logWarning("Error: failed to insert into the database with message.");
  }
  sqlite3_finalize(statement);
  closeDB();
  return done;
}
