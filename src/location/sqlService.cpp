/*
 * Reads places from a SQLite city database and writes rows to a scratch table. The query and the
 * insert each open the connection, finalize their statement and close again, while createTestList
 * works on a connection the caller has opened with openDB.
 */
#include "location/sqlService.h"

#include <sqlite3.h>

#include "kit/core/Log.h"
#include "kit/stores/Bundle.h"
#include "lq/data/SQLiteStatement.h"

sqlService::~sqlService() {
  closeDB();
}

std::optional<std::string> sqlService::dataFilePath() const {
  if (writablePath_) return writablePath_;
  return kit::Bundle::main().pathForResource("City", "s3db");
}

void sqlService::closeDB() {
  // Clearing the pointer lets this run again without closing a handle twice, as openDB and the
  // destructor may do.
  if (_database) sqlite3_close(_database);
  _database = nullptr;
}

bool sqlService::openDB() {
  closeDB();
  auto path = dataFilePath();
  // Neither mode includes SQLITE_OPEN_CREATE, so a missing file is an error instead of a new empty
  // database.
  const int flags = writablePath_ ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (!path || sqlite3_open_v2(path->c_str(), &_database, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and that handle has to be closed
    // too.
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
  lq::SQLiteStatement statement(_database, "SELECT sCode, sName FROM tCity  WHERE sBelongCode = ?");
  if (!statement.ok()) {
    kit::logWarning("Error: failed to search the places of a province: " + statement.error()->localizedDescription);
    // sqlite3_close refuses a connection that still has unfinalized statements, so the statement
    // must go first; its own destructor would run only after closeDB.
    statement.finalize();
    closeDB();
    return std::nullopt;
  }
  statement.bind(1, provinceCode);
  while (statement.step()) {
    rows.push_back({{"sCode", statement.text(0).value_or("")}, {"sName", statement.text(1).value_or("")}});
  }
  // A query that fails on the way keeps the places it read.
  if (auto error = statement.finalize()) {
    kit::logWarning("Error: failed to search the places of a province: " + error->localizedDescription);
  }
  closeDB();
  return rows;
}

// Needs an earlier successful openDB and leaves the connection open.
bool sqlService::createTestList(sqlite3*) {
  lq::SQLiteStatement statement(_database,
                                "create table if not exists testTable(ID INTEGER PRIMARY KEY AUTOINCREMENT, testID "
                                "int,testValue text)");
  if (auto error = statement.run()) {
    kit::logWarning("Error: failed to create the test table: " + error->localizedDescription);
    return false;
  }
  kit::logInfo("Create table 'testTable' successed.");
  return true;
}

// Does not create testTable, so createTestList must have run on the same database file before.
bool sqlService::insertTestList(const sqlTestList& row) {
  if (!openDB()) return false;
  lq::SQLiteStatement statement(_database, "INSERT INTO testTable(testID, testValue) VALUES(?, ?)");
  statement.bind(1, static_cast<int64_t>(row.sqlID)).bind(2, row.sqlText);
  // Only a completed step is a written row; a read-only or busy database is a failure too.
  auto error = statement.run();
  statement.finalize();
  if (error) kit::logWarning("Error: failed to insert into testTable: " + error->localizedDescription);
  closeDB();
  return !error;
}
