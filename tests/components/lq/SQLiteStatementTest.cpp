/*
 * Runs SQLiteStatement against a fresh in-memory database for each test, through the whole path of
 * prepare, bind, step, read, reset and finalize. Calls that can fail return an optional error, so
 * EXPECT_FALSE on them means success. Binding returns the statement and can be chained; a failure
 * on the way is kept and comes out of the later run(), reset() or finalize(). The error cases
 * check the text as well as the code, because bound values must stay out of it.
 */
#include "lq/data/SQLiteStatement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

namespace {

using lq::SQLiteStatement;

// A database in memory with one table whose name is unique and required.
class SQLiteStatementTest : public ::testing::Test {
 protected:
  // The id is an INTEGER PRIMARY KEY that SQLite fills in itself, so ordering by it gives the
  // order of insertion.
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_FALSE(SQLiteStatement::exec(db,
                                       "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
                                       "score REAL, data BLOB)"));
  }
  // sqlite3_close refuses to close while a statement is not finalized. The statements are locals
  // of the test bodies, gone before this runs.
  void TearDown() override { sqlite3_close(db); }
  // A failed count gives -1, which cannot be mistaken for an empty table.
  int64_t rows() {
    SQLiteStatement count(db, "SELECT count(*) FROM t");
    return count.step() ? count.integer(0) : -1;
  }
  sqlite3* db = nullptr;
};

TEST_F(SQLiteStatementTest, RunsWithBoundValuesAndReadsThemBack) {
  // The length is needed: without it the string would end at the zero byte and hold only "a".
  const std::string bytes("a\0b", 3);
  SQLiteStatement insert(db, "INSERT INTO t(name, score, data) VALUES(?, ?, ?)");
  // Parameters are numbered from 1. The quote and the SQL in the name are stored as plain text
  // because they are bound, not pasted into the statement.
  EXPECT_FALSE(insert.bind(1, std::string("x'); DROP TABLE t; --")).bind(2, 2.5).bind(3, bytes).run());
  EXPECT_EQ(insert.changes(), 1);
  // Reset keeps the statement for the next row.
  EXPECT_FALSE(insert.reset());
  // A reset in SQLite leaves old bindings in place, so all three are set again. The BLOB column
  // converts nothing, so the integer 7 comes back as an integer.
  EXPECT_FALSE(insert.bind(1, std::string("二")).bindNull(2).bind(3, lq::DBValue(int64_t(7))).run());
  EXPECT_FALSE(insert.finalize());

  SQLiteStatement select(db, "SELECT name, score, data FROM t ORDER BY id");
  ASSERT_TRUE(select.step());
  EXPECT_EQ(select.columnCount(), 3);
  // Columns count from 0, unlike parameters, so 1 is the second one.
  EXPECT_EQ(select.columnName(1), "score");
  EXPECT_EQ(select.text(0), "x'); DROP TABLE t; --");
  EXPECT_EQ(select.real(1), 2.5);
  EXPECT_EQ(select.value(2), lq::DBValue(bytes)) << "a blob keeps its bytes";
  ASSERT_TRUE(select.step());
  EXPECT_EQ(select.text(1), std::nullopt);
  EXPECT_EQ(select.value(1), lq::DBValue());
  EXPECT_EQ(select.value(2), lq::DBValue(int64_t(7)));
  EXPECT_FALSE(select.step());
  // sqlite3_step on a finished query would start it over, so the wrapper has to remember that it
  // is done. Reaching the end is not an error.
  EXPECT_FALSE(select.step()) << "done stays done";
  EXPECT_TRUE(select.ok());
}

// Each failure names its step, SQLite's message and the statement's first words, never a bound
// value; after it the statement does nothing more.
TEST_F(SQLiteStatementTest, AFailureNamesItsStepAndKeepsTheValuesOut) {
  const std::string secret = "密码 hunter2";
  // This row makes the "unique name twice" case collide, and it is the one row counted at the end.
  ASSERT_FALSE(SQLiteStatement(db, "INSERT INTO t(name) VALUES(?)").bind(1, secret).run());
  // `step` must begin the message, while `message` and `head` may stand anywhere in it. The head
  // holds at most three words, with an ellipsis only when more follow: "DROP TABLE nope" is shown
  // whole.
  struct Case {
    const char* what;
    std::function<std::optional<kit::Error>(sqlite3*)> run;
    const char* step;
    int code;
    const char* message;
    const char* head;
  } cases[] = {
      {"bad SQL", [](sqlite3* db) { return SQLiteStatement(db, "SELEC name FROM t").error(); },
       "prepare:", SQLITE_ERROR, "syntax error", "[SELEC name FROM"},
      {"no such table",
       [](sqlite3* db) { return SQLiteStatement(db, "SELECT * FROM nope WHERE name = 'spliced'").error(); },
       "prepare:", SQLITE_ERROR, "no such table: nope", "[SELECT * FROM …]"},
      {"no database", [](sqlite3*) { return SQLiteStatement(nullptr, "SELECT 1").run(); }, "prepare:", SQLITE_MISUSE,
       "no open database", "[SELECT 1]"},
      {"unique name twice",
       [&](sqlite3* db) { return SQLiteStatement(db, "INSERT INTO t(name) VALUES(?)").bind(1, secret).run(); },
       "step:", SQLITE_CONSTRAINT, "UNIQUE constraint failed: t.name", "[INSERT INTO t(name) …]"},
      {"required name missing",
       [](sqlite3* db) { return SQLiteStatement(db, "INSERT INTO t(score) VALUES(?)").bind(1, 1.0).run(); },
       "step:", SQLITE_CONSTRAINT, "NOT NULL constraint failed: t.name", "[INSERT INTO t(score) …]"},
      {"bind index past the parameters",
       [&](sqlite3* db) {
         // The second bind is valid and the row could be inserted without a score, so only the
         // remembered failure of bind 3 stops it.
         return SQLiteStatement(db, "INSERT INTO t(name, score) VALUES(?, ?)")
             .bind(3, secret)
             .bind(1, std::string("x"))
             .run();
       },
       "bind:", SQLITE_RANGE, "column index out of range", "[INSERT INTO t(name, …]"},
      {"bind index 0",
       [](sqlite3* db) { return SQLiteStatement(db, "SELECT * FROM t WHERE id = ?").bind(0, int64_t(1)).run(); },
       "bind:", SQLITE_RANGE, "column index out of range", "[SELECT * FROM …]"},
      {"exec", [](sqlite3* db) { return SQLiteStatement::exec(db, "DROP TABLE nope"); }, "exec:", SQLITE_ERROR,
       "no such table: nope", "[DROP TABLE nope]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto error = c.run(db);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, lq::kSQLiteErrorDomain);
    // The low byte of an extended SQLite code is its primary code: a unique violation, 2067, is 8
    // * 256 + 19, and 19 is SQLITE_CONSTRAINT.
    EXPECT_EQ(error->code & 0xFF, c.code);
    const std::string& text = error->localizedDescription;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(c.step, 0), 0u) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_NE(text.find(c.head), std::string::npos) << text;
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_EQ(text.find("spliced"), std::string::npos) << text;
  }
  EXPECT_EQ(rows(), 1) << "a statement whose bind failed never ran";
}

TEST_F(SQLiteStatementTest, TheFirstFailureIsKept) {
  SQLiteStatement insert(db, "INSERT INTO t(name) VALUES(?)");
  // The statement has a single parameter, so index 2 is out of range.
  insert.bind(2, std::string("x"));
  ASSERT_FALSE(insert.ok());
  EXPECT_FALSE(insert.bind(1, std::string("y")).step());
  // Neither the valid bind nor the reset clears the first error, and finalize still returns it.
  EXPECT_EQ(insert.reset()->localizedDescription.rfind("bind:", 0), 0u);
  EXPECT_EQ(insert.finalize()->localizedDescription.rfind("bind:", 0), 0u);
  EXPECT_EQ(rows(), 0);
  // A long first word is cut on a character, not inside one.
  const auto error = SQLiteStatement(db, std::string(38, 'x') + "表表表 1").error();
  // Each 表 takes three bytes in UTF-8, so the first fills bytes 39 to 41. A cut at 39 or 40 would
  // split it; the text has to stop after the 38 letters.
  ASSERT_TRUE(error);
  EXPECT_NE(error->localizedDescription.find("[" + std::string(38, 'x') + "…]"), std::string::npos)
      << error->localizedDescription;
}

}  // namespace
