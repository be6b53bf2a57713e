// The design library on its seeded SQLite file, and the design item's dictionary and paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "tryon/designs/VZNailsDataBaseManager.h"

namespace {

using json = nlohmann::json;

// Keeps the order of the items, so one comparison checks both which rows came back and how they
// are sorted. An unset name becomes "(null)" and shows up as a mismatch instead of throwing.
std::vector<std::string> namesOf(const VZNailsDataBaseManager::Items& items) {
  std::vector<std::string> names;
  for (const auto& i : items) names.push_back(i->name.value_or("(null)"));
  return names;
}

// Builds an item with exactly five 2D and five 3D names, the count the full-path methods insist
// on. The source type and store are left unset, so a test that depends on them sets them itself.
std::shared_ptr<VZNailItem> downloaded(const std::string& id, const std::string& name) {
  auto item = std::make_shared<VZNailItem>();
  item->serviceID = id;
  item->name = name;
  item->nailType = 1;
  item->pathArray_2D = std::vector<std::string>{"a.png", "b.png", "c.png", "d.png", "e.png"};
  item->pathArray_3D = std::vector<std::string>{"f.png", "g.png", "h.png", "i.png", "j.png"};
  item->thumb = "t.png";
  return item;
}

// Removes one row so that the live file differs from the seed, then builds a second manager. A
// count one below the seeded one proves that the existing file was opened and not overwritten.
TEST(VZNailLibrary, SeedsTheLibraryOnceAndNeverReplacesIt) {
  auto lib = VZNailsDataBaseManager::defaultManager();
  std::string db = kit::fs::join(kit::Sandbox::library(), "nailsDateBase.sqlite");
  ASSERT_EQ(lib->pathForNailsDB(), db);
  EXPECT_TRUE(kit::fs::exists(db));
  EXPECT_EQ(lib->pathForNailsDir(), kit::fs::join(kit::Sandbox::library(), "Nails"));
  EXPECT_TRUE(kit::fs::isDirectory(*lib->pathForNailsDir()));
  auto seeded = lib->getAllServiceID();
  ASSERT_TRUE(seeded);
  ASSERT_GE(seeded->size(), 5u);

  ASSERT_TRUE(lib->deleteWithLineName("Service_ID", (*seeded)[0]));
  // The old manager is still held by lib, so the new one cannot reuse its address and the pointer
  // comparison below is meaningful.
  kit::resetSingletonsForTests();
  auto again = VZNailsDataBaseManager::defaultManager();
  EXPECT_NE(again.get(), lib.get());
  EXPECT_EQ(again->getAllServiceID()->size(), seeded->size() - 1) << "the existing file stays";
}

// Each case starts from a good copy of the seed, damages it, and lets a new manager find it. The
// manager has to restore the seed byte for byte, accept writes, and leave one renamed copy of what
// it found.
TEST(VZNailLibrary, ADamagedLibraryIsKeptAsideAndSeededAgain) {
  const std::string db = kit::fs::join(kit::Sandbox::library(), "nailsDateBase.sqlite");
  const auto seed = kit::fs::readFile(*kit::Bundle::main().pathForResource("nailsDateBase", "sqlite"));
  // The lower bound keeps the half-written case meaningful: at least 4096 bytes remain after the
  // cut.
  ASSERT_TRUE(seed && seed->size() >= 8192);
  std::string random(seed->size(), '\0');
  // A fixed formula rather than a random source, so a failure repeats. The first bytes are 13 and
  // 151, which already differ from the "SQLite format 3" text that opens a database file.
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"zero bytes", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(db, "")); }},
      {"half written", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(db, seed->substr(0, seed->size() / 2))); }},
      {"random bytes", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(db, random)); }},
      {"a folder",
       [&] {
         // The file has to go first, because a folder cannot be created under a name a file holds.
         // The inner folder makes the one at the database path non-empty.
         ASSERT_TRUE(kit::fs::remove(db));
         ASSERT_TRUE(kit::fs::createDirectory(kit::fs::join(db, "inside")));
       }},
      {"another table",
       [&] {
         // This leaves a well-formed SQLite file that merely lacks the nails table. The loop
         // resets the singletons just before, so the manager obtained here opens the freshly
         // written seed.
         auto lib = VZNailsDataBaseManager::defaultManager();
         ASSERT_TRUE(lib->execSqlString("drop table nails; create table other (a)"));
       }},
      {"oversized",
       [&] {
         ASSERT_TRUE(kit::fs::writeFileAtomic(db, *seed));
         // truncate also lengthens a file: the seed stays intact at the front and zero bytes fill
         // it up to 65 MiB, so the start of the file still looks right.
         ASSERT_EQ(::truncate(db.c_str(), 65 * 1024 * 1024), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::resetSingletonsForTests();
    // The result is ignored, since there may be no file yet when the first case runs.
    kit::fs::remove(db);
    ASSERT_TRUE(kit::fs::writeFileAtomic(db, *seed));
    c.damage();

    // Without this second reset the "another table" case would get back the manager it has just
    // used, and the damaged file would not be met by a new one.
    kit::resetSingletonsForTests();
    auto lib = VZNailsDataBaseManager::defaultManager();
    ASSERT_EQ(lib->pathForNailsDB(), db);
    // This comparison has to come before the insert below, which changes the file.
    EXPECT_EQ(kit::fs::readFile(db), *seed) << "the seed is copied again";
    const auto designs = lib->getAllNailsWithType(1);
    ASSERT_TRUE(designs);
    EXPECT_GE(designs->size(), 5u);
    EXPECT_TRUE(lib->writeToDataBaseWithItem(*downloaded("7", "new")));
    int kept = 0;
    for (const auto& name : kit::fs::list(kit::Sandbox::library())) {
      // rfind with position 0 tests for a prefix. Matching files are deleted as they are counted,
      // so every case starts from none and the expected count stays 1.
      if (name.rfind("nailsDateBase.sqlite.damaged-", 0) != 0) continue;
      kit::fs::remove(kit::fs::join(kit::Sandbox::library(), name));
      ++kept;
    }
    EXPECT_EQ(kept, 1) << "the damaged file is kept aside";
  }
}

TEST(VZNailLibrary, TypedQueriesReturnTheirRowsNewestFirst) {
  auto lib = VZNailsDataBaseManager::defaultManager();
  ASSERT_TRUE(lib->execSqlString("delete from nails"));
  // Inserts by plain SQL so that the GIF column and an empty 3D column can be set directly. The
  // arguments are pasted into the statement, so they must not contain quotes. Id "1" gets the name
  // "n1".
  auto add = [&](const std::string& id, int64_t type, const std::string& names3D) {
    std::string sql =
        "insert into nails (Service_ID,NailName,StoreID,Category,Tags,NailType,SourceType,FileNameStr_2D,"
        "FileNameStr_3D,ThumbStr,AllExit,FileNameStr_GIF) values ('" +
        id + "','n" + id + "','s','c','t'," + std::to_string(type) + ",1,'a,b,c,d,e','" + names3D +
        "','t.png',1,'g1,g2,g3,g4,g5')";
    ASSERT_TRUE(lib->execSqlString(sql));
  };
  add("1", 1, "f,g,h,i,j");
  add("2", 2, "");
  add("3", 3, "k,l,m,n,o");
  add("4", 1, "p,q,r,s,t");

  // Expected names and presence of 2D lists for one query type. Type 2 returns rows stored as 1 or
  // 2, and type 3 returns rows stored as 1 or 3. The other values tried, 1, 0 and 9, return all
  // four rows.
  struct Case {
    int64_t type;
    std::vector<std::string> names;
    bool has2D;
  };
  const Case cases[] = {{2, {"n4", "n2", "n1"}, true},
                        {3, {"n4", "n3", "n1"}, false},
                        {1, {"n4", "n3", "n2", "n1"}, true},
                        {0, {"n4", "n3", "n2", "n1"}, true},
                        {9, {"n4", "n3", "n2", "n1"}, true}};
  for (const auto& c : cases) {
    auto items = lib->getAllNailsWithType(c.type);
    ASSERT_TRUE(items) << "type " << c.type;
    EXPECT_EQ(namesOf(*items), c.names) << "type " << c.type;
    for (const auto& item : *items) {
      EXPECT_EQ(item->pathArray_2D.has_value(), c.has2D) << "type " << c.type;
      EXPECT_EQ(item->pathArray_GIF, (std::vector<std::string>{"g1", "g2", "g3", "g4", "g5"}));
      EXPECT_EQ(item->nailType, 2) << "the row's type is not read";
      EXPECT_EQ(item->basePath, lib->pathForNailsDir());
      // Rows n1 and n4 do have 3D names stored, yet a type 2 query leaves the list unset. The
      // query type decides here, not the row.
      if (c.type == 2) {
        EXPECT_FALSE(item->pathArray_3D.has_value());
      }
      if (c.type == 3) {
        EXPECT_TRUE(item->pathArray_3D.has_value());
      }
    }
  }
  // All designs: the 3D list only where FileNameStr_3D is not empty.
  auto all = *lib->getAllNailsWithType(1);
  // The order is n4, n3, n2, n1, so index 2 is the row inserted with an empty 3D column, and index
  // 3 is service id 1, whose first 3D name is "f".
  EXPECT_TRUE(all[0]->pathArray_3D.has_value());
  EXPECT_FALSE(all[2]->pathArray_3D.has_value());
  EXPECT_EQ(all[3]->fullPathFor3D()->at(0), kit::fs::join(*lib->pathForNailsDir(), "1/f"));

  ASSERT_TRUE(lib->execSqlString("delete from nails"));
  auto none = lib->getAllNailsWithType(1);
  // An empty table is a successful query with an empty list, distinct from the unset result that
  // stands for failure. Writing an empty array counts as success too.
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(lib->writeToDataBaseWithArray({}));
}

TEST(VZNailLibrary, ShippedDesignsResolveToTheResourcesAndOtherSourcesToTheNailsFolder) {
  auto lib = VZNailsDataBaseManager::defaultManager();
  auto items = lib->getAllNailsWithType(1);
  ASSERT_TRUE(items);
  for (const auto& item : *items) {
    ASSERT_EQ(item->sourceType, 0);
    EXPECT_EQ(item->basePath, kit::Bundle::main().resourcePath());
    EXPECT_TRUE(kit::fs::exists(item->fullPathForThumb())) << item->fullPathForThumb();
    // A design without one of the lists contributes an empty vector, so the loop checks just the
    // paths that exist.
    for (const auto& paths : {item->fullPathFor2D(), item->fullPathFor3D()}) {
      for (const auto& p : paths.value_or(std::vector<std::string>{})) {
        EXPECT_TRUE(kit::fs::exists(p)) << p;
      }
    }
  }
  // Moves every row to a source type that is neither 0 nor 1. The base path becomes the Nails
  // folder, but no service id is put between it and the file name.
  ASSERT_TRUE(lib->execSqlString("update nails set SourceType = 2"));
  auto other = (*lib->getAllNailsWithType(1))[0];
  EXPECT_EQ(other->basePath, lib->pathForNailsDir());
  EXPECT_EQ(other->fullPathForThumb(), kit::fs::join(*lib->pathForNailsDir(), *other->thumb))
      << "only source type 1 has a design folder";
}

TEST(VZNailLibrary, InsertsKeepPunctuationAndUseTheFallbacks) {
  auto lib = VZNailsDataBaseManager::defaultManager();
  ASSERT_TRUE(lib->execSqlString("delete from nails"));
  // The quotes, the bracket and the semicolon would end the value or the statement if the name
  // were pasted into SQL as it stands. It has to come back unchanged, with the table still there.
  auto quoted = downloaded("7", "O'Neil \"x\", y); drop table nails;--");
  // The insert does not keep this 7: the row is read back below with source type 1.
  quoted->sourceType = 7;
  quoted->storeID = "12";
  ASSERT_TRUE(lib->writeToDataBaseWithItem(*quoted));
  // An item with nothing set is still accepted, and each unset field checked below gets its stored
  // fallback.
  ASSERT_TRUE(lib->writeToDataBaseWithItem(VZNailItem{}));

  auto info = lib->getAllInfo();
  ASSERT_TRUE(info.is_array());
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[0]["NailName"], "O'Neil \"x\", y); drop table nails;--");
  EXPECT_EQ(info[0]["SourceType"], 1);
  EXPECT_EQ(info[0]["StoreID"], "12");
  EXPECT_EQ(info[0]["NailTye"], 1);
  EXPECT_EQ(info[0]["2Ds"], "a.png,b.png,c.png,d.png,e.png");
  EXPECT_EQ(info[0]["AllExit"], 1);
  EXPECT_EQ(info[1]["Service_ID"], "未知的服务器标识");
  EXPECT_EQ(info[1]["NailName"], "未命名的甲型");
  EXPECT_EQ(info[1]["StoreID"], "来自未知的美甲店");
  EXPECT_EQ(info[1]["Category"], "默认分类");
  EXPECT_EQ(info[1]["Tags"], "1");
  EXPECT_EQ(info[1]["NailTye"], 2);
  EXPECT_LT(info[0]["ID"].get<int64_t>(), info[1]["ID"].get<int64_t>());

  // The later design comes first; the insert leaves GIF and background names to the table.
  auto items = *lib->getAllNailsWithType(1);
  EXPECT_EQ(namesOf(items), (std::vector<std::string>{"未命名的甲型", "O'Neil \"x\", y); drop table nails;--"}));
  EXPECT_EQ(items[1]->fileBackground, "");
  // An empty GIF column reads back as a list with one empty string, not as an empty or unset list.
  EXPECT_EQ(items[1]->pathArray_GIF, std::vector<std::string>{""});

  // A reinstall under the same service id replaces the row.
  ASSERT_TRUE(lib->writeToDataBaseWithItem(*downloaded("7", "again")));
  // The replacement also counts as the newest row: "again" now precedes the unnamed design,
  // although service id 7 was first inserted before it.
  EXPECT_EQ(namesOf(*lib->getAllNailsWithType(1)), (std::vector<std::string>{"again", "未命名的甲型"}));
  // Several items in one opening.
  ASSERT_TRUE(lib->writeToDataBaseWithArray({downloaded("8", "eight"), downloaded("9", "nine")}));
  // The four ids are 7, the fallback id, 8 and 9. The reinstall of 7 added none.
  EXPECT_EQ(lib->getAllServiceID()->size(), 4u);
}

TEST(VZNailLibrary, FileNamesKeepEveryCharacter) {
  auto lib = VZNailsDataBaseManager::defaultManager();
  ASSERT_TRUE(lib->execSqlString("delete from nails"));
  auto item = downloaded("5", "commas");
  // Joined by plain commas, these three names would split into four pieces, and the single 3D name
  // below into two. Brackets and a quote are included because they could be mistaken for list
  // syntax.
  item->pathArray_2D = std::vector<std::string>{"a,b.png", "[c].png", "引号\".png"};
  item->pathArray_3D = std::vector<std::string>{"d,e.png"};
  ASSERT_TRUE(lib->writeToDataBaseWithItem(*item));
  auto items = *lib->getAllNailsWithType(1);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->pathArray_2D, item->pathArray_2D);
  EXPECT_EQ(items[0]->pathArray_3D, item->pathArray_3D);
}

TEST(VZNailLibrary, DeleteRefusesUnknownColumnsAndMatchesByValue) {
  auto lib = VZNailsDataBaseManager::defaultManager();
  ASSERT_TRUE(lib->execSqlString("delete from nails"));
  auto item = downloaded("1", "one");
  item->nailType = 3;
  ASSERT_TRUE(lib->writeToDataBaseWithItem(*item));
  ASSERT_TRUE(lib->writeToDataBaseWithItem(*downloaded("2", "two")));

  EXPECT_FALSE(lib->deleteWithLineName("NoSuchColumn", "1"));
  // Pasted into the statement, this text would turn the condition into one that matches every row.
  // It must be refused as a column name, with both rows left in place.
  EXPECT_FALSE(lib->deleteWithLineName("Service_ID = Service_ID or 1=1 --", "x"));
  EXPECT_EQ(lib->getAllServiceID()->size(), 2u);
  // Matching no row is still a success; false is returned for a column that does not exist.
  EXPECT_TRUE(lib->deleteWithLineName("Service_ID", "nothing"));
  EXPECT_EQ(lib->getAllServiceID()->size(), 2u);
  EXPECT_TRUE(lib->deleteWithLineName("NailType", "3")) << "a text that spells a number matches the integer";
  EXPECT_EQ(*lib->getAllServiceID(), std::vector<std::string>{"2"});
}

// Four threads write and read through one shared manager. Failures are gathered in an atomic
// counter and checked after the join, when no thread is running any more.
TEST(VZNailLibrary, OperationsFromSeveralThreadsDoNotOverlap) {
  auto lib = VZNailsDataBaseManager::defaultManager();
  ASSERT_TRUE(lib->execSqlString("delete from nails"));
  std::vector<std::thread> threads;
  std::atomic<int> failures = 0;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        // Ids must differ across threads because a repeated service id replaces its row. Thread 3
        // uses 300 to 319, for example, so 4 times 20 inserts leave 80 distinct rows.
        if (!lib->writeToDataBaseWithItem(*downloaded(std::to_string(t * 100 + i), "x"))) ++failures;
        if (!lib->getAllNailsWithType(2)) ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  auto ids = *lib->getAllServiceID();
  EXPECT_EQ(ids.size(), 80u);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 80u);
}

TEST(VZNailLibrary, AFileNamedNailsLeavesNoNailsFolder) {
  kit::fs::createDirectory(kit::Sandbox::library());
  // The plain file has to take the name before the manager is asked for, so that the folder cannot
  // be created and its path stays unset.
  ASSERT_TRUE(kit::fs::writeFileAtomic(kit::fs::join(kit::Sandbox::library(), "Nails"), "x"));
  auto lib = VZNailsDataBaseManager::defaultManager();
  EXPECT_FALSE(lib->pathForNailsDir().has_value());
}

TEST(VZNailLibrary, CatalogueSaveRecordsTheDesignInTheNailsFolder) {
  auto lib = VZNailsDataBaseManager::defaultManager();
  std::shared_ptr<VZNailItem> saved;
  lib->saveLocalNailAndWriteToDBWithDictionary(
      json{{"style_id", 31}, {"style_name", "新款"}, {"type", 2}, {"thumb", "t.png"}},
      [&](std::shared_ptr<VZNailItem> item) { saved = item; }, [](const std::string&) { FAIL(); });
  // Checked with no waiting, so the success callback has to run before the save call returns.
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->fullPathForThumb(), kit::fs::join(*lib->pathForNailsDir(), "31/t.png"));
  EXPECT_EQ(namesOf(*lib->getAllNailsWithType(2))[0], "新款");

  // With the table gone the insert must fail. The failure callback then gets the message, and the
  // success callback must not run at all.
  ASSERT_TRUE(lib->execSqlString("drop table nails"));
  std::string message;
  lib->saveLocalNailAndWriteToDBWithDictionary(
      json{{"style_id", 32}}, [](std::shared_ptr<VZNailItem>) { FAIL(); }, [&](const std::string& m) { message = m; });
  EXPECT_EQ(message, "甲型写入数据库失败!");
}

TEST(VZNailItem, DictionaryFallbacksAndKinds) {
  // Just the id is given, as a number, and it becomes the text "42". Missing image lists become
  // empty lists rather than unset ones.
  auto item = VZNailItem::vzNailItemWithDictionary(json{{"style_id", 42}});
  EXPECT_EQ(item->name, "debug name");
  EXPECT_EQ(item->nailType, 2);
  EXPECT_EQ(item->storeID, "debug stote_id");
  EXPECT_EQ(item->serviceID, "42");
  EXPECT_EQ(item->pathArray_2D, std::vector<std::string>{});
  EXPECT_EQ(item->pathArray_3D, std::vector<std::string>{});
  EXPECT_EQ(item->pathArray_GIF, std::vector<std::string>{});
  EXPECT_EQ(item->thumb, "");
  EXPECT_EQ(item->fileBackground, "");
  EXPECT_EQ(item->fileGifBackground, "");
  EXPECT_EQ(item->tags, "1");
  EXPECT_EQ(item->category, "默认分类");
  EXPECT_EQ(item->sourceType, 1);
  EXPECT_EQ(item->basePath, "");

  EXPECT_EQ(VZNailItem::vzNailItemWithDictionary(json{{"type", "3"}})->nailType, 3);
  EXPECT_EQ(VZNailItem::vzNailItemWithDictionary(json{{"type", 3}})->nailType, 3);
  // Unexpected kinds do not break the item.
  auto odd =
      VZNailItem::vzNailItemWithDictionary(json{{"2D_images", "a.png"}, {"style_name", nullptr}, {"store_id", 5}});
  // A string where a list is expected is dropped, a null name takes the fallback, and a numeric
  // store id is turned into text.
  EXPECT_EQ(odd->pathArray_2D, std::vector<std::string>{});
  EXPECT_EQ(odd->name, "debug name");
  EXPECT_EQ(odd->storeID, "5");
  auto notObject = VZNailItem::vzNailItemWithDictionary(json::array());
  EXPECT_EQ(notObject->serviceID, "debug service_id");
}

TEST(VZNailItem, FullPathsFollowTheFolderRule) {
  VZNailItem item;
  // Lists that were never set give no paths at all, rather than an empty list.
  EXPECT_FALSE(item.fullPathFor2D());
  EXPECT_FALSE(item.fullPathFor3D());
  EXPECT_FALSE(item.fullPathForGIF());

  item.serviceID = "12";
  item.thumb = "t.png";
  // Source type 1 puts the service id between base and file name, while 0 and 2 join the file name
  // straight to the base. With an empty base the result is relative, "12/t.png", without a leading
  // slash.
  struct Case {
    int64_t sourceType;
    std::optional<std::string> base;
    std::string thumb;
  };
  for (const auto& c : {Case{1, "/x/Nails", "/x/Nails/12/t.png"}, Case{0, "/app", "/app/t.png"},
                        Case{2, "/app", "/app/t.png"}, Case{1, "", "12/t.png"}}) {
    item.sourceType = c.sourceType;
    item.basePath = c.base;
    EXPECT_EQ(item.fullPathForThumb(), c.thumb) << c.sourceType;
  }
  item.sourceType = 1;
  item.basePath = "/x/Nails";
  // Any of these counts yields no result, even though the names themselves are fine: the list has
  // to hold exactly five.
  for (size_t n : {0u, 4u, 6u}) {
    item.pathArray_2D = std::vector<std::string>(n, "a.png");
    EXPECT_FALSE(item.fullPathFor2D()) << n;
  }
  item.pathArray_2D = std::vector<std::string>{"0.png", "1.png", "2.png", "3.png", "4.png"};
  EXPECT_EQ(item.fullPathFor2D()->at(4), "/x/Nails/12/4.png");
}

}  // namespace
