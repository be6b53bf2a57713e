/*
 * Stores records as rows of SQLite tables and reads rows back as maps from column name to value.
 * Insert, update, delete and search each take the one mutex, build SQL from checked names and "?"
 * marks, open the database if it is not open yet, and pass the values to Impl::run in the order of
 * the marks. The three writes first go through ensureTable, which brings the table up to the
 * record's columns; a search does not, so it creates no table.
 */
#include "lq/data/SQLiteMapper.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include "kit/core/Log.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/data/SQLiteStatement.h"

namespace lq {

namespace {

// Nothing inside the name is escaped, so a name must pass isIdentifier first, which admits no
// quote character. The quotes let an SQL keyword such as order serve as a name.
std::string quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// The leading space lets the result follow a column name directly. A NULL value gives no type, and
// SQLite then stores later values of that column as they come.
const char* typeOf(const DBValue& v) {
  if (std::holds_alternative<int64_t>(v)) return " INTEGER";
  if (std::holds_alternative<double>(v)) return " REAL";
  if (std::holds_alternative<std::string>(v)) return " TEXT";
  return "";
}

// "a" = ? AND "b" IS ? ... (IS matches NULL as well)
bool whereClause(const DBWhere& where, std::string& out) {
  // An empty condition leaves the clause empty, and the statement then covers the whole table. The
  // caller has to bind the values in the order of the pairs.
  out.clear();
  for (const auto& [name, value] : where) {
    if (!SQLiteMapper::isIdentifier(name)) return false;
    out += out.empty() ? " WHERE " : " AND ";
    out += quoted(name) + " IS ?";
  }
  return true;
}

}  // namespace

// The bytes go in as unsigned char because tolower is undefined for negative values. "Id" and "ID"
// are each not less than the other, so a map or set holds them as one key.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) < std::tolower(y);
  });
}

// The methods do not lock: the caller holds mu across open, ensureTable and run, so that the
// connection, the known columns and the change count belong to one operation.
struct SQLiteMapper::Impl {
  std::mutex mu;
  sqlite3* db = nullptr;
  // Known columns per table. SQLite matches names of tables and columns without regard to case.
  std::map<std::string, std::set<std::string, NoCaseLess>, NoCaseLess> columns;

  ~Impl() {
    if (db) sqlite3_close(db);
  }

  // A failed open leaves db null, so the next operation tries again.
  bool open(const std::string& path) {
    if (db) return true;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      kit::logWarning(std::string("database: cannot open: ") + (db ? sqlite3_errmsg(db) : "?"));
      // SQLite can hand out a connection even when opening fails, and it must be closed too.
      if (db) sqlite3_close(db);
      db = nullptr;
      return false;
    }
    return true;
  }

  // Runs a statement with bound values; the rows go to rows. Returns the changes, or -1 after
  // logging the failed step.
  int64_t run(const std::string& sql, const std::vector<DBValue>& values, std::vector<DBRow>* rows = nullptr) {
    SQLiteStatement st(db, sql);
    for (size_t i = 0; i < values.size(); ++i) st.bind(static_cast<int>(i + 1), values[i]);
    // A failed prepare or bind makes step return false at once, so the error of any stage surfaces
    // at the finalize below.
    while (st.step()) {
      if (rows) {
        DBRow row;
        for (int c = 0; c < st.columnCount(); ++c) row[st.columnName(c)] = st.value(c);
        rows->push_back(std::move(row));
      }
    }
    if (auto error = st.finalize()) {
      kit::logWarning("database: " + error->localizedDescription);
      return -1;
    }
    // For CREATE and ALTER this is the count of an earlier write, so ensureTable tests only for a
    // negative result.
    return st.changes();
  }

  bool ensureTable(const std::string& table, const std::vector<DBColumn>& cols) {
    if (!isIdentifier(table) || cols.empty()) return false;
    for (const auto& c : cols) {
      if (!isIdentifier(c.name)) return false;
    }
    // An empty set means the table has not been looked at yet, or that creating it failed; both
    // lead to the CREATE below.
    auto& known = columns[table];
    if (known.empty()) {
      std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(table) + " (";
      for (size_t i = 0; i < cols.size(); ++i) sql += (i ? ", " : "") + quoted(cols[i].name) + typeOf(cols[i].value);
      if (run(sql + ")", {}) < 0) return false;
      // CREATE leaves an existing table as it is, so the real columns are read back instead of
      // assumed from the record.
      std::vector<DBRow> info;
      run("PRAGMA table_info(" + quoted(table) + ")", {}, &info);
      for (auto& r : info) {
        if (auto n = std::get_if<std::string>(&r["name"])) known.insert(*n);
      }
    }
    // A table holding id and name that meets a record with id, name and age gets one ALTER, for
    // age. Columns the record lacks stay in the table.
    for (const auto& c : cols) {
      if (known.count(c.name)) continue;
      if (run("ALTER TABLE " + quoted(table) + " ADD COLUMN " + quoted(c.name) + typeOf(c.value), {}) < 0) return false;
      known.insert(c.name);
    }
    return true;
  }
};

std::string SQLiteMapper::databaseFolder() {
  std::string folder = kit::fs::join(kit::Sandbox::documents(), "db");
  kit::fs::createDirectory(folder);
  return folder;
}

// Only the last path component is kept, so "a/b.db" becomes "b.db" directly in the database
// folder. The file itself is not opened until the first operation.
SQLiteMapper::SQLiteMapper(const std::string& fileName)
    : impl_(std::make_unique<Impl>()), path_(kit::fs::join(databaseFolder(), kit::fs::lastPathComponent(fileName))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
SQLiteMapper::~SQLiteMapper() = default;

// Takes 1 to 128 bytes with no digit in front: "_a1" passes, "1a" and "a-b" do not.
bool SQLiteMapper::isIdentifier(const std::string& name) {
  if (name.empty() || name.size() > 128 || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_') return false;
  }
  return true;
}

bool SQLiteMapper::insertToDB(const DBRecord& record) {
  std::lock_guard lock(impl_->mu);
  // The columns are fetched once, so names, marks and values stay in step. Columns id and name
  // give ("id", "name") VALUES (?, ?).
  auto cols = record.columns();
  if (!impl_->open(path_) || !impl_->ensureTable(record.dbTableName(), cols)) return false;
  std::string names, marks;
  std::vector<DBValue> values;
  for (const auto& c : cols) {
    names += (names.empty() ? "" : ", ") + quoted(c.name);
    marks += marks.empty() ? "?" : ", ?";
    values.push_back(c.value);
  }
  return impl_->run("INSERT INTO " + quoted(record.dbTableName()) + " (" + names + ") VALUES (" + marks + ")", values) >
         0;
}

bool SQLiteMapper::updateToDB(const DBRecord& record, const DBWhere& where) {
  std::lock_guard lock(impl_->mu);
  auto cols = record.columns();
  std::string clause;
  // The condition is checked before the open, so a bad name there touches no file.
  if (!whereClause(where, clause) || !impl_->open(path_) || !impl_->ensureTable(record.dbTableName(), cols))
    return false;
  std::string sets;
  std::vector<DBValue> values;
  for (const auto& c : cols) {
    sets += (sets.empty() ? "" : ", ") + quoted(c.name) + " = ?";
    values.push_back(c.value);
  }
  // The condition's values come after the column values because the SET marks stand before the
  // WHERE marks.
  for (const auto& w : where) values.push_back(w.second);
  return impl_->run("UPDATE " + quoted(record.dbTableName()) + " SET " + sets + clause, values) > 0;
}

bool SQLiteMapper::deleteToDB(const DBRecord& record) {
  std::lock_guard lock(impl_->mu);
  auto cols = record.columns();
  auto keys = record.primaryKeys();
  DBWhere where;
  for (const auto& c : cols) {
    if (keys.empty() || std::find(keys.begin(), keys.end(), c.name) != keys.end()) where.emplace_back(c.name, c.value);
  }
  std::string clause;
  // An empty condition is refused here, since it would delete every row of the table.
  if (where.empty() || !whereClause(where, clause) || !impl_->open(path_) ||
      !impl_->ensureTable(record.dbTableName(), cols)) {
    return false;
  }
  std::vector<DBValue> values;
  for (const auto& w : where) values.push_back(w.second);
  return impl_->run("DELETE FROM " + quoted(record.dbTableName()) + clause, values) > 0;
}

// An empty result can mean no match, a refused name or a failed statement; run logs the last of
// these.
std::vector<DBRow> SQLiteMapper::search(const std::string& tableName, const DBWhere& where) {
  std::lock_guard lock(impl_->mu);
  std::vector<DBRow> rows;
  std::string clause;
  if (!isIdentifier(tableName) || !whereClause(where, clause) || !impl_->open(path_)) return rows;
  std::vector<DBValue> values;
  for (const auto& w : where) values.push_back(w.second);
  impl_->run("SELECT * FROM " + quoted(tableName) + clause, values, &rows);
  return rows;
}

// Loads all matching rows to count them, so the cost grows with the data. It must not lock, as
// search takes the same non-recursive mutex.
int64_t SQLiteMapper::rowCount(const std::string& tableName, const DBWhere& where) {
  return static_cast<int64_t>(search(tableName, where).size());
}

}  // namespace lq
