/*
 * Carries one SQLite statement from prepare through bind and step to finalize, and turns the first
 * bad result code into a kit::Error. The later calls check that kept error and the handle, so a
 * caller can chain binds, step through the rows and look at the error once at the end. The column
 * readers work on the row that the latest successful step made current. Plain SQL text without
 * parameters goes through exec, which needs no statement object.
 */
#include "lq/data/SQLiteStatement.h"

#include <sqlite3.h>

#include <cctype>

namespace lq {

namespace {

// The statement's first three words, at most 40 bytes: enough to tell it, too little to carry
// what a caller may have spliced further on.
std::string firstWords(const std::string& sql) {
  // Runs of white space shrink to one space: a SELECT with three words before its table name gives
  // "SELECT * FROM …".
  constexpr size_t kWords = 3, kBytes = 40;
  std::string out;
  size_t i = 0, words = 0;
  while (words < kWords) {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (i == sql.size()) break;
    if (words++) out += ' ';
    while (i < sql.size() && !std::isspace(static_cast<unsigned char>(sql[i]))) out += sql[i++];
  }
  if (out.size() > kBytes) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where a
    // character starts and splits none.
    size_t cut = kBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out = out.substr(0, cut) + "…";
  } else if (words == kWords && i < sql.size()) {
    out += " …";
  }
  return out;
}

// The connection's message belongs to its latest call, so it is used only when its primary code,
// the low 8 bits, agrees with rc. The extended code 2067, for example, has the primary code 19.
// Otherwise the general text for rc is used.
kit::Error errorOf(sqlite3* db, const char* step, int rc, const std::string& head, const char* message = nullptr) {
  std::string text;
  if (message) {
    text = message;
  } else if (db && (sqlite3_errcode(db) & 0xFF) == (rc & 0xFF)) {
    text = sqlite3_errmsg(db);
  } else {
    text = sqlite3_errstr(rc);
  }
  return kit::Error{kSQLiteErrorDomain, rc, std::string(step) + ": " + text + " [" + head + "]"};
}

}  // namespace

SQLiteStatement::SQLiteStatement(sqlite3* db, const std::string& sql) : db_(db), head_(firstWords(sql)) {
  if (!db) {
    error_ = errorOf(nullptr, "prepare", SQLITE_MISUSE, head_, "no open database");
    return;
  }
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
  // Text with nothing but blanks or comments prepares without error to a null handle, which is why
  // later calls test stmt_ as well as ok().
  if (rc != SQLITE_OK) {
    fail("prepare", rc);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

// Finalizing null does nothing, so an earlier finalize() does no harm here.
SQLiteStatement::~SQLiteStatement() {
  sqlite3_finalize(stmt_);
}

// Later failures are mostly consequences of the first, so they do not replace it.
void SQLiteStatement::fail(const char* step, int rc) {
  if (!error_) error_ = errorOf(db_, step, rc, head_);
}

// An index outside the statement's parameters is kept as a "bind" failure, and the rest of the
// chain then does nothing.
SQLiteStatement& SQLiteStatement::bind(int index, int64_t value) {
  if (ok() && stmt_) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) fail("bind", rc);
  }
  return *this;
}

SQLiteStatement& SQLiteStatement::bind(int index, double value) {
  if (ok() && stmt_) {
    const int rc = sqlite3_bind_double(stmt_, index, value);
    if (rc != SQLITE_OK) fail("bind", rc);
  }
  return *this;
}

SQLiteStatement& SQLiteStatement::bind(int index, const std::string& text) {
  if (ok() && stmt_) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text may go away before step. The
    // explicit length keeps zero bytes inside it.
    const int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail("bind", rc);
  }
  return *this;
}

SQLiteStatement& SQLiteStatement::bindNull(int index) {
  if (ok() && stmt_) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) fail("bind", rc);
  }
  return *this;
}

SQLiteStatement& SQLiteStatement::bind(int index, const DBValue& value) {
  if (auto i = std::get_if<int64_t>(&value)) return bind(index, *i);
  if (auto d = std::get_if<double>(&value)) return bind(index, *d);
  if (auto s = std::get_if<std::string>(&value)) return bind(index, *s);
  return bindNull(index);
}

bool SQLiteStatement::step() {
  // Without the done_ test, another sqlite3_step after the end would start the statement over and
  // could repeat a write.
  if (!ok() || !stmt_ || done_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) {
    done_ = true;
  } else {
    fail("step", rc);
  }
  return false;
}

std::optional<kit::Error> SQLiteStatement::run() {
  while (step()) {
  }
  return error_;
}

std::optional<kit::Error> SQLiteStatement::reset() {
  if (ok() && stmt_) {
    const int rc = sqlite3_reset(stmt_);
    if (rc != SQLITE_OK) fail("reset", rc);
    // Lets step run the statement again; a failed statement does not get here and stays failed.
    done_ = false;
  }
  return error_;
}

std::optional<kit::Error> SQLiteStatement::finalize() {
  if (stmt_) {
    // SQLite repeats the last step's failure here; fail ignores it when that step's error is
    // already kept.
    const int rc = sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (rc != SQLITE_OK) fail("finalize", rc);
  }
  return error_;
}

int SQLiteStatement::columnCount() const {
  return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

std::string SQLiteStatement::columnName(int column) const {
  const char* name = stmt_ ? sqlite3_column_name(stmt_, column) : nullptr;
  return name ? name : "";
}

DBValue SQLiteStatement::value(int column) const {
  if (!stmt_) return std::monostate{};
  // The type is asked before the value is read, because a converting read can make it unreliable.
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt_, column);
    case SQLITE_NULL:
      return std::monostate{};
    default: {
      // Text and blobs both arrive here. An empty blob gives a null pointer, which becomes an
      // empty string of length 0.
      auto p = reinterpret_cast<const char*>(sqlite3_column_blob(stmt_, column));
      return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }
  }
}

std::optional<std::string> SQLiteStatement::text(int column) const {
  if (!stmt_) return std::nullopt;
  // SQLite converts other types, so an integer 42 reads as "42". The length is asked after this
  // call, since the conversion sets it.
  auto p = sqlite3_column_text(stmt_, column);
  if (!p) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

// NULL reads as 0 here; value() tells the two apart.
int64_t SQLiteStatement::integer(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double SQLiteStatement::real(int column) const {
  return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

// The count lives on the connection, so it can be read after finalize, but another write on the
// same connection replaces it.
int64_t SQLiteStatement::changes() const {
  return db_ ? sqlite3_changes(db_) : 0;
}

std::optional<kit::Error> SQLiteStatement::exec(sqlite3* db, const std::string& sql) {
  const std::string head = firstWords(sql);
  if (!db) return errorOf(nullptr, "exec", SQLITE_MISUSE, head, "no open database");
  char* message = nullptr;
  // Execution stops at the first statement that fails; the ones before it have already run.
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::optional<kit::Error> error;
  if (rc != SQLITE_OK) error = errorOf(db, "exec", rc, head, message);
  // SQLite allocated the message, so it is freed only after the error has copied it; freeing null
  // does nothing.
  sqlite3_free(message);
  return error;
}

}  // namespace lq
