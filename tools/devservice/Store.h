#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace devservice {

// One SQLite file behind a lock. Values are always bound, never spliced into the statement.
class Store {
 public:
  using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // False (and `error()` says why) when the file cannot be opened.
  bool open(const std::string& path);
  void close();
  const std::string& error() const { return error_; }

  // Runs a statement (or several, without values). Throws std::runtime_error on an SQL failure.
  void exec(const std::string& sql, const std::vector<Value>& values = {});
  // Rows as JSON objects, columns by name (integers, reals, texts, nulls).
  nlohmann::json rows(const std::string& sql, const std::vector<Value>& values = {});
  // The first row, or null.
  nlohmann::json row(const std::string& sql, const std::vector<Value>& values = {});
  // The first column of the first row as an integer (0 when there is none).
  int64_t integer(const std::string& sql, const std::vector<Value>& values = {});
  // Runs an INSERT and answers the new row's id (under the same lock, so no other insert slips in).
  int64_t insert(const std::string& sql, const std::vector<Value>& values);
  // Runs a statement and answers how many rows it changed.
  int64_t change(const std::string& sql, const std::vector<Value>& values);

  // Adds a column to a table made before the column was (nothing when it has the column).
  void addColumn(const std::string& table, const std::string& column, const std::string& declaration);

  // Runs `work` inside one transaction, under the lock; rolled back when it throws.
  template <typename F>
  void transaction(F&& work) {
    std::lock_guard lock(mu_);
    execLocked("BEGIN");
    try {
      work();
      execLocked("COMMIT");
    } catch (...) {
      execLocked("ROLLBACK");
      throw;
    }
  }

 private:
  nlohmann::json query(const std::string& sql, const std::vector<Value>& values, bool firstOnly);
  void execLocked(const std::string& sql);

  std::recursive_mutex mu_;
  sqlite3* db_ = nullptr;
  std::string error_;
};

}  // namespace devservice
