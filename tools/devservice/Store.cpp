/*
 * Runs SQL on a SQLite file and hands results back as JSON arrays of row objects. Writes go
 * through query on a single writer connection guarded by mu_; rows, row and integer go through
 * read, which borrows a read-only connection from a pool guarded by readersMu_ and falls back to
 * the writer. Both paths end in collect, which takes a prepared statement from the connection's
 * cache, binds, steps and gives it back. Several methods call query while already holding mu_, so
 * that mutex has to be recursive.
 */
#include "devservice/Store.h"

#include <sqlite3.h>

#include <stdexcept>
#include <unordered_map>

namespace devservice {

namespace {
// Statements kept prepared per connection at most (texts past them are prepared each time).
constexpr size_t kKeptStatements = 256;
}  // namespace

// The prepared statements of a connection by their text; a statement is taken out while it runs
// and put back after.
struct Store::Statements {
  std::unordered_map<std::string, sqlite3_stmt*> idle;
  ~Statements() {
    for (auto& [sql, stmt] : idle) sqlite3_finalize(stmt);
  }
};

Store::Connection Store::opened(sqlite3* db) {
  return Connection{db, new Statements};
}

// SQLite refuses to close a connection that still has unfinalized statements, hence the order.
// Clearing both pointers makes a second call do nothing.
void Store::closeConnection(Connection& c) {
  delete c.statements;  // finalizes them, before the connection closes
  c.statements = nullptr;
  if (c.db) sqlite3_close(c.db);
  c.db = nullptr;
}

namespace {
// A statement of a connection's cache (or prepared for this query alone), reset and given back
// when the query ends, however it ends.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*>* idle = nullptr;
  std::string sql;
  ~Statement() {
    if (!stmt) return;
    // Reset ends a query that stopped early or failed, so it no longer holds its read open;
    // clearing the bindings keeps old values out of the next use.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // With 255 idle statements this one is kept as the 256th; with 256 it is finalized. emplace
    // also fails when the same text was put back already, and then this duplicate is finalized.
    if (idle && idle->size() < kKeptStatements && idle->emplace(sql, stmt).second) return;
    sqlite3_finalize(stmt);
  }
};

// Read connections kept at most; more readers at once wait for the writer's connection.
constexpr size_t kReaders = 8;

nlohmann::json collect(sqlite3* db, std::unordered_map<std::string, sqlite3_stmt*>* idle, const std::string& sql,
                       const std::vector<Store::Value>& values, bool firstOnly);

void bind(sqlite3* db, sqlite3_stmt* stmt, const std::vector<Store::Value>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    // SQL parameters count from 1, so values[0] goes to the first one. More values than parameters
    // makes the bind fail and throws; parameters left over read as NULL.
    int at = static_cast<int>(i + 1);
    int rc = std::visit(
        [&](const auto& v) -> int {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return sqlite3_bind_null(stmt, at);
          } else if constexpr (std::is_same_v<T, int64_t>) {
            return sqlite3_bind_int64(stmt, at, v);
          } else if constexpr (std::is_same_v<T, double>) {
            return sqlite3_bind_double(stmt, at, v);
          } else {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the statement doesn't depend on the
            // caller's string.
            return sqlite3_bind_text(stmt, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
          }
        },
        values[i]);
    if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
}
}  // namespace

Store::~Store() {
  close();
}

bool Store::open(const std::string& path) {
  std::lock_guard lock(mu_);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the message and has to be closed.
    error_ = db_ ? sqlite3_errmsg(db_) : "cannot open " + path;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  statements_ = new Statements;
  path_ = path;
  try {
    // In WAL mode the pooled readers can go on reading while the writer commits.
    execLocked("PRAGMA journal_mode=WAL");
    // A commit is written to the log without waiting for the disk: a service killed at any point
    // keeps every write it acknowledged (the system holds them); only a crash of the system itself
    // may lose the last ones.
    execLocked("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so it has to be set at each open; the read-only
    // connections have no use for it.
    execLocked("PRAGMA foreign_keys=ON");
  } catch (const std::exception& e) {
    error_ = e.what();
    Connection writer{db_, statements_};
    closeConnection(writer);
    db_ = nullptr;
    statements_ = nullptr;
    return false;
  }
  return true;
}

void Store::close() {
  std::lock_guard lock(mu_);
  {
    // mu_ is taken before readersMu_. read lets go of readersMu_ before it calls query, so the two
    // are not taken in opposite order.
    std::lock_guard readersLock(readersMu_);
    for (Connection& r : readers_) closeConnection(r);
    readers_.clear();
    // readersOpen_ counts idle and borrowed readers. Zero tells a read still running that its
    // connection is to be closed, not returned to the pool.
    readersOpen_ = 0;
  }
  Connection writer{db_, statements_};
  closeConnection(writer);
  db_ = nullptr;
  statements_ = nullptr;
}

void Store::execLocked(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message belongs to SQLite, so it is copied before being freed and thrown.
    std::string text = message ? message : "SQL failure";
    sqlite3_free(message);
    throw std::runtime_error(text);
  }
}

bool Store::autoCommit() const {
  // SQLite leaves autocommit mode between BEGIN and COMMIT or ROLLBACK; a closed store counts as
  // having no transaction.
  return db_ == nullptr || sqlite3_get_autocommit(db_) != 0;
}

void Store::exec(const std::string& sql, const std::vector<Value>& values) {
  std::lock_guard lock(mu_);
  // Without values the text may hold several statements separated by semicolons. With values only
  // the first would be prepared and run.
  if (values.empty()) {
    execLocked(sql);
    return;
  }
  query(sql, values, false);
}

nlohmann::json Store::query(const std::string& sql, const std::vector<Value>& values, bool firstOnly) {
  std::lock_guard lock(mu_);
  if (!db_) throw std::runtime_error("the data file is closed");
  return collect(db_, statements_ ? &statements_->idle : nullptr, sql, values, firstOnly);
}

// A read on an idle read connection (one is opened while fewer than kReaders are); inside a
// transaction, or when none can be had, on the writer's connection.
nlohmann::json Store::read(const std::string& sql, const std::vector<Value>& values, bool firstOnly) {
  // Uncommitted changes are visible only on the writer's connection, so a read within the
  // transaction has to run there.
  if (inTransaction()) return query(sql, values, firstOnly);
  Connection reader;
  {
    std::lock_guard lock(readersMu_);
    if (!readers_.empty()) {
      reader = readers_.back();
      readers_.pop_back();
    } else if (readersOpen_ < kReaders && !path_.empty()) {
      sqlite3* db = nullptr;
      // SQLite's own locking can be left out because a reader is out of the pool while a thread
      // uses it.
      if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        reader = opened(db);
        ++readersOpen_;
      } else {
        sqlite3_close(db);
      }
    }
  }
  if (!reader.db) return query(sql, values, firstOnly);
  struct Return {
    Store& store;
    Connection reader;
    // Runs after collect has put its statement back, also when collect throws, so the next
    // borrower finds the connection idle.
    ~Return() {
      std::lock_guard lock(store.readersMu_);
      if (store.readersOpen_ == 0) {
        closeConnection(reader);  // the store was closed meanwhile
      } else {
        store.readers_.push_back(reader);
      }
    }
  } giveBack{*this, reader};
  return collect(reader.db, &reader.statements->idle, sql, values, firstOnly);
}

namespace {
nlohmann::json collect(sqlite3* db, std::unordered_map<std::string, sqlite3_stmt*>* idle, const std::string& sql,
                       const std::vector<Store::Value>& values, bool firstOnly) {
  Statement s;
  if (idle) {
    auto it = idle->find(sql);
    if (it != idle->end()) {
      s.stmt = it->second;
      // Taking the entry out hands the statement to s; a nested query with the same text prepares
      // its own instead of resetting this one.
      idle->erase(it);
    }
    s.idle = idle;
    s.sql = sql;
  }
  if (!s.stmt && sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s.stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  bind(db, s.stmt, values);
  nlohmann::json out = nlohmann::json::array();
  for (;;) {
    int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
    nlohmann::json row = nlohmann::json::object();
    int n = sqlite3_column_count(s.stmt);
    for (int c = 0; c < n; ++c) {
      const char* name = sqlite3_column_name(s.stmt, c);
      switch (sqlite3_column_type(s.stmt, c)) {
        case SQLITE_INTEGER:
          // Columns are stored by name, so of two with the same name the later one wins; an alias
          // keeps both.
          row[name] = static_cast<int64_t>(sqlite3_column_int64(s.stmt, c));
          break;
        case SQLITE_FLOAT:
          row[name] = sqlite3_column_double(s.stmt, c);
          break;
        case SQLITE_NULL:
          row[name] = nullptr;
          break;
        default: {
          auto text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, c));
          // Text and blobs both land here. The byte count is asked for after the text conversion,
          // so it fits the converted bytes and keeps embedded zeros.
          row[name] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, c)));
        }
      }
    }
    out.push_back(std::move(row));
    if (firstOnly) break;
  }
  return out;
}
}  // namespace

nlohmann::json Store::rows(const std::string& sql, const std::vector<Value>& values) {
  return read(sql, values, false);
}

nlohmann::json Store::row(const std::string& sql, const std::vector<Value>& values) {
  auto r = read(sql, values, true);
  // No match gives a JSON null, which callers can tell from a row object.
  return r.empty() ? nlohmann::json() : r[0];
}

int64_t Store::integer(const std::string& sql, const std::vector<Value>& values) {
  auto r = row(sql, values);
  if (!r.is_object() || r.empty()) return 0;
  // JSON objects are ordered by key, so this is the first column by name, not by position: "SELECT
  // 5 AS b, 3 AS a" gives 3. Queries should select a single column.
  const auto& v = r.begin().value();
  // NULL, as from SUM over no rows, and text count as 0; a fraction is cut, 2.9 to 2.
  return v.is_number() ? v.get<int64_t>() : 0;
}

int64_t Store::insert(const std::string& sql, const std::vector<Value>& values) {
  // Held across both calls so that no other thread's insert comes between and changes the row id.
  std::lock_guard lock(mu_);
  query(sql, values, false);
  return sqlite3_last_insert_rowid(db_);
}

int64_t Store::change(const std::string& sql, const std::vector<Value>& values) {
  std::lock_guard lock(mu_);
  query(sql, values, false);
  // Rows touched by the latest INSERT, UPDATE or DELETE on this connection, 0 when nothing
  // matched; the lock keeps other writes out until it is read.
  return sqlite3_changes(db_);
}

void Store::addColumn(const std::string& table, const std::string& column, const std::string& declaration) {
  std::lock_guard lock(mu_);
  // ALTER TABLE has no "if not exists" for columns, so the present ones are looked up first and a
  // repeated call changes nothing.
  for (const auto& c : query("SELECT name FROM pragma_table_info(?)", {table}, false))
    if (c["name"] == column) return;
  // Names and declarations can't be bound as parameters, so they become part of the SQL text and
  // have to come from the program itself.
  execLocked("ALTER TABLE \"" + table + "\" ADD COLUMN \"" + column + "\" " + declaration);
}

}  // namespace devservice
