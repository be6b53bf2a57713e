#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace devservice {

// One SQLite file. Writes go through one connection behind a lock; reads outside a transaction
// run in parallel on a small pool of read-only connections (the file is in WAL mode, so they see
// every committed write and never wait for a writer). Values are always bound, never spliced
// into the statement.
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

  // Runs `work` inside one transaction, under the lock; rolled back when it throws. The
  // transaction takes the write lock of the file at once (BEGIN IMMEDIATE), so whatever `work`
  // reads is what it writes over: a check made inside holds until the commit. Inside another
  // transaction of the same thread, `work` is part of that one.
  template <typename F>
  void transaction(F&& work) {
    std::lock_guard lock(mu_);
    if (inTransaction()) {
      work();
      return;
    }
    transactionThread_ = std::this_thread::get_id();
    try {
      execLocked("BEGIN IMMEDIATE");
      work();
      execLocked("COMMIT");
    } catch (...) {
      if (!autoCommit()) execLocked("ROLLBACK");
      transactionThread_ = std::thread::id();
      throw;
    }
    transactionThread_ = std::thread::id();
  }

 private:
  nlohmann::json query(const std::string& sql, const std::vector<Value>& values, bool firstOnly);
  nlohmann::json read(const std::string& sql, const std::vector<Value>& values, bool firstOnly);
  void execLocked(const std::string& sql);
  // True when no transaction is open on the writer's connection.
  bool autoCommit() const;
  // True on the thread that runs a transaction: its reads must see its own writes.
  bool inTransaction() const { return transactionThread_.load() == std::this_thread::get_id(); }

  // The statements prepared on one connection, kept for its next queries of the same text.
  struct Statements;
  struct Connection {
    sqlite3* db = nullptr;
    Statements* statements = nullptr;
  };
  static Connection opened(sqlite3* db);
  static void closeConnection(Connection& c);

  std::recursive_mutex mu_;
  sqlite3* db_ = nullptr;
  Statements* statements_ = nullptr;  // the writer's
  std::string path_;
  std::string error_;
  std::atomic<std::thread::id> transactionThread_{};
  std::mutex readersMu_;
  std::vector<Connection> readers_;  // idle read connections
  size_t readersOpen_ = 0;
};

}  // namespace devservice
