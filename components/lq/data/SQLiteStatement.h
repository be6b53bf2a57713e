#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "kit/core/Error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lq {

// A value of a column: NULL, integer, real or text (blobs are texts of bytes).
using DBValue = std::variant<std::monostate, int64_t, double, std::string>;

// The error domain of a failed database statement; the code is SQLite's result code.
inline constexpr const char* kSQLiteErrorDomain = "lq.SQLite";

// One prepared SQLite statement on an open connection, finalized when it goes. Values reach it
// only as bound parameters. The first failure is kept as a kit::Error whose description names the
// step that failed ("prepare", "bind", "step", "reset", "finalize"), SQLite's message and the
// statement's first words, never a bound value; once failed, binding and stepping do nothing.
class SQLiteStatement {
 public:
  SQLiteStatement(sqlite3* db, const std::string& sql);
  ~SQLiteStatement();
  SQLiteStatement(const SQLiteStatement&) = delete;
  SQLiteStatement& operator=(const SQLiteStatement&) = delete;

  bool ok() const { return !error_.has_value(); }
  // The first failure, or nothing.
  const std::optional<kit::Error>& error() const { return error_; }

  // Parameters count from 1.
  SQLiteStatement& bind(int index, int64_t value);
  SQLiteStatement& bind(int index, double value);
  SQLiteStatement& bind(int index, const std::string& text);
  SQLiteStatement& bindNull(int index);
  SQLiteStatement& bind(int index, const DBValue& value);

  // Steps once: true while a row is ready, false when the statement is done or has failed.
  bool step();
  // Steps to the end, rows and all; the first failure, or nothing.
  std::optional<kit::Error> run();
  // Back to the start, with the bindings kept; the failure, or nothing.
  std::optional<kit::Error> reset();
  // Finalizes now; the failure (one not already kept), or nothing.
  std::optional<kit::Error> finalize();

  // The current row's columns, counting from 0.
  int columnCount() const;
  std::string columnName(int column) const;
  // The column as it is stored (a blob as a text of bytes).
  DBValue value(int column) const;
  // The column's bytes; nothing for NULL.
  std::optional<std::string> text(int column) const;
  int64_t integer(int column) const;
  double real(int column) const;

  // Rows changed by the connection's last completed statement.
  int64_t changes() const;

  // Runs statement text without parameters (several statements separated by ";"); the failure,
  // named "exec", or nothing.
  static std::optional<kit::Error> exec(sqlite3* db, const std::string& sql);

 private:
  void fail(const char* step, int rc);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::string head_;
  bool done_ = false;
  std::optional<kit::Error> error_;
};

}  // namespace lq
