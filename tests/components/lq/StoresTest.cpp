/*
 * Exercises the JSON disk cache, the SQLite record mapper and the device identifier through their
 * public calls. The cache is one process-wide instance, so a restart is imitated by resetting the
 * singletons and fetching the instance again, and expiry is reached by advancing the test clock
 * instead of waiting. The mapper tests describe rows with small DBRecord structs, whose table
 * name, columns and keys feed insert, update and delete.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/Limits.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Keychain.h"
#include "kit/stores/Sandbox.h"
#include "lq/DeviceIdentifier.h"
#include "lq/data/DiskCache.h"
#include "lq/data/SQLiteMapper.h"
#include "support/TestEnvironment.h"

namespace {

using nlohmann::json;

TEST(DiskCache, EntriesSurviveARestartAndExpire) {
  const json value = {{"code", "1"}, {"content", {{"list", {1, 2.5, "三", nullptr}}}}};
  lq::DiskCache::globalCache()->setObject(value, "k1");
  lq::DiskCache::globalCache()->setObject(json(7), "short", 10);
  kit::resetSingletonsForTests();  // a restart: a new instance reads the same folder
  // Fetched after the reset on purpose: a pointer taken earlier would still be the old instance
  // and would prove nothing about what reached the folder.
  auto cache = lq::DiskCache::globalCache();
  EXPECT_EQ(cache->objectForKey("k1"), value);
  EXPECT_EQ(cache->objectForKey("short"), json(7));
  EXPECT_FALSE(cache->objectForKey("nothing").has_value());

  lqtest::clock().advance(10.5);
  EXPECT_FALSE(cache->objectForKey("short").has_value());
  // Together with the 10.5 above this brings the clock to exactly kDefaultLifetime after the
  // store, so an entry still counts as alive at the boundary itself and is gone one step later.
  lqtest::clock().advance(lq::DiskCache::kDefaultLifetime - 10.5);
  EXPECT_TRUE(cache->objectForKey("k1").has_value()) << "alive until its lifetime has passed";
  lqtest::clock().advance(1);
  EXPECT_FALSE(cache->objectForKey("k1").has_value());
}

TEST(DiskCache, CorruptEntryReadsAsMissingAndIsRemoved) {
  auto cache = lq::DiskCache::globalCache();
  cache->setObject(json{{"a", 1}}, "k");
  // The text breaks off inside a member name, so it cannot parse as JSON. Reading it must give
  // "missing" rather than an error, and must delete the file too.
  ASSERT_TRUE(kit::fs::writeFileAtomic(cache->pathForKey("k"), "{\"key\":\"k\",\"exp"));
  EXPECT_FALSE(cache->objectForKey("k").has_value());
  EXPECT_FALSE(kit::fs::exists(cache->pathForKey("k")));
  cache->setObject(json{{"a", 1}}, "k");
  cache->setObject(json{{"b", 2}}, "other");
  cache->removeAllObjects();
  EXPECT_FALSE(cache->objectForKey("k").has_value());
  EXPECT_FALSE(cache->objectForKey("other").has_value());
}

TEST(DiskCache, StoredEntryNestedPastTheLimitReadsAsMissing) {
  auto cache = lq::DiskCache::globalCache();
  const int depth = 5000;
  // The brackets balance, so the text is well-formed JSON and its depth is the reason for the
  // refusal, not its syntax.
  const std::string deep = std::string(depth, '[') + std::string(depth, ']');
  // Nothing has been stored through the cache in this test, so its folder may not exist yet when
  // the file is written directly.
  ASSERT_TRUE(kit::fs::createDirectory(cache->folder()));
  ASSERT_TRUE(
      kit::fs::writeFileAtomic(cache->pathForKey("k"), "{\"key\":\"k\",\"expires\":1e12,\"value\":" + deep + "}"));
  EXPECT_FALSE(cache->objectForKey("k").has_value());
  EXPECT_FALSE(kit::fs::exists(cache->pathForKey("k")));
  // A value at the limit itself is kept and read back.
  json limit = json::array();
  // The loop starts at 1 because the empty array already counts as one level: a limit of 3 would
  // give [[[]]].
  for (int i = 1; i < kit::limits::kJsonDepth; ++i) limit = json::array({limit});
  cache->setObject(limit, "limit");
  EXPECT_EQ(cache->objectForKey("limit"), limit);
}

// The table name is a field, not a constant, so that a test can hand the mapper a name that is no
// plain identifier.
struct Row : lq::DBRecord {
  std::string table = "Sync";
  std::string name;
  int64_t time = 0;
  std::string dbTableName() const override { return table; }
  std::vector<lq::DBColumn> columns() const override { return {{"tableName", name}, {"updateTime", time}}; }
  std::vector<std::string> primaryKeys() const override { return {"tableName"}; }
};

TEST(SQLiteMapper, InsertsUpdatesAndDeletesWithBoundValues) {
  lq::SQLiteMapper db("test.db");
  EXPECT_EQ(db.path(), kit::fs::join(kit::Sandbox::documents(), "db/test.db"));
  Row a;
  // Pasted into SQL text, the quote and bracket would end the value early; bound as a parameter,
  // it is found again by an exact match.
  a.name = "x'); DROP TABLE Sync; --";
  a.time = 5;
  Row b;
  b.name = "posts";
  b.time = 6;
  ASSERT_TRUE(db.insertToDB(a));
  ASSERT_TRUE(db.insertToDB(b));
  EXPECT_EQ(db.rowCount("Sync"), 2);
  EXPECT_EQ(db.rowCount("Sync", {{"tableName", a.name}}), 1) << "the odd text is a value, not SQL";

  b.time = 9;
  EXPECT_TRUE(db.updateToDB(b, {{"tableName", std::string("posts")}}));
  // An update whose condition matches no row reports false, as does the second delete of the same
  // record below.
  EXPECT_FALSE(db.updateToDB(b, {{"tableName", std::string("none")}}));
  auto rows = db.search("Sync", {{"tableName", std::string("posts")}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<int64_t>(rows[0]["updateTime"]), 9);

  EXPECT_TRUE(db.deleteToDB(a));
  EXPECT_FALSE(db.deleteToDB(a));
  EXPECT_EQ(db.rowCount("Sync"), 1);

  Row bad;
  bad.table = "Sync; DROP";
  EXPECT_FALSE(db.insertToDB(bad));
  // SQL can bind values but not column names, so a condition's column has to be checked by the
  // mapper itself before it goes into the statement.
  EXPECT_FALSE(db.updateToDB(b, {{"x = 1 OR 1", int64_t(1)}}));
  EXPECT_EQ(db.rowCount("Sync"), 1);
}

// Names no primary keys of its own, and two records with the same value are stored as two rows.
// The column name is a field so that its spelling can vary.
struct Named : lq::DBRecord {
  std::string column;
  std::string dbTableName() const override { return "People"; }
  std::vector<lq::DBColumn> columns() const override { return {{column, std::string("Ann")}}; }
};

TEST(SQLiteMapper, ColumnNamesMatchWithoutRegardToCase) {
  lq::SQLiteMapper db("case.db");
  Named lower, upper;
  lower.column = "name";
  upper.column = "NAME";
  ASSERT_TRUE(db.insertToDB(lower));
  EXPECT_TRUE(db.insertToDB(upper)) << "the table's \"name\" column is the record's NAME";
  EXPECT_TRUE(db.updateToDB(upper, {{"Name", std::string("Ann")}}));
  auto rows = db.search("PEOPLE");
  ASSERT_EQ(rows.size(), 2u);
  // Result rows ignore case as well: "NAME" here and "name" below both reach the column that was
  // created as "name".
  EXPECT_EQ(std::get<std::string>(rows[0]["NAME"]), "Ann");
  EXPECT_EQ(rows[1].count("name"), 1u);
}

TEST(DeviceIdentifier, StableAndKeptInTheKeychain) {
  const std::string id = lq::DeviceIdentifier::value();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(lq::DeviceIdentifier::value(), id);
  kit::resetSingletonsForTests();
  kit::Keychain::shared().reloadForTests();
  EXPECT_EQ(lq::DeviceIdentifier::value(), id) << "same after a restart";
}

}  // namespace
