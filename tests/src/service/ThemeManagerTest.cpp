/*
 * Checks when a downloadable theme is shown and how its package is fetched and unpacked. A package
 * goes from the loopback server through downloadFileWithOption into the library folder as
 * zipfile.zip, and its ios_configFile entries are then unpacked there. The manager reads its dates
 * and images from that folder. The library also holds user data, so much of the code tests which
 * archive entries may be written.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/UserDefaults.h"
#include "lq/ZipArchive.h"
#include "service/session/VZThemeManager.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"

namespace {

using nlohmann::json;

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
// calling test.
void writeConfig(const std::string& text) {
  ASSERT_TRUE(kit::fs::writeFileAtomic(kit::fs::join(VZThemeManager::themePath(), "ios_configFile/config.json"), text));
}

// The same manager is used for all rows while the file changes beneath it, so showConfig() has to
// pick up the current file on each call. Both ends are exclusive: the theme is hidden at the very
// second of start or end.
TEST(ThemeManagerTest, PeriodHoldsStrictlyBetweenStartAndEnd) {
  auto theme = VZThemeManager::shareInstance();
  EXPECT_FALSE(theme->showConfig()) << "no config.json";

  // At +0800 the start is 1796054400 and the end 1798646400, thirty days later. 1797264000 lies
  // fourteen days after the start, so it falls inside.
  const std::string start = "2026-12-01 00:00:00+0800", end = "2026-12-31 00:00:00+0800";
  struct Row {
    std::string config;
    double now;
    bool shows;
  } rows[] = {
      {json{{"start_time", start}, {"end_time", end}}.dump(), 1797264000, true},      // the 15th
      {json{{"start_time", start}, {"end_time", end}}.dump(), 1798732800, false},     // first of next month
      {json{{"start_time", start}, {"end_time", end}}.dump(), 1796054400, false},     // exactly the start
      {json{{"start_time", start}, {"end_time", end}}.dump(), 1798646400, false},     // exactly the end
      {json{{"start_time", start}, {"end_time", end}}.dump(), 1796054399, false},     // before the start
      {json{{"start_time", ""}, {"end_time", end}}.dump(), 1797264000, false},        // empty start
      {json{{"start_time", start}, {"end_time", "null"}}.dump(), 1797264000, false},  // "null" end
      {json{{"start_time", "soon"}, {"end_time", end}}.dump(), 1797264000, true},     // unparsable start
      {json{{"start_time", start}, {"end_time", "later"}}.dump(), 1797264000, false}, {"not json", 1797264000, false},
  };
  for (const auto& row : rows) {
    writeConfig(row.config);
    // showConfig() takes the time from the test clock, so the results do not depend on the day the
    // tests run.
    lqtest::clock().setDate(row.now);
    EXPECT_EQ(theme->showConfig(), row.shows) << row.config << " at " << row.now;
  }
}

TEST(ThemeManagerTest, ClearDressEmptiesListsAndKeepsMissingOnesMissing) {
  auto theme = VZThemeManager::shareInstance();
  // Numeric ids are converted to text, so 12 becomes "12" beside "ab".
  theme->setTab_nor_array(VZThemeManager::idsFromJSON(json::array({12, "ab"})));
  ASSERT_TRUE(theme->tab_nor_array());
  EXPECT_EQ(*theme->tab_nor_array(), (std::vector<std::string>{"12", "ab"}));
  theme->clearDress();
  // A list that was set stays present but empty, while one that was never set stays null. Code
  // that tests only for presence therefore sees a difference after clearing.
  EXPECT_TRUE(theme->tab_nor_array() && theme->tab_nor_array()->empty());
  EXPECT_FALSE(theme->tab_bg());
  // Input that is not an array gives null, not an empty list.
  EXPECT_FALSE(VZThemeManager::idsFromJSON(json("not a list")));
}

class ThemePackageTest : public ::testing::Test {
 protected:
  struct Outcome {
    int successes = 0, failures = 0;
    kit::Error error;
  };
  // Starts a download and blocks until a callback has run, then returns a copy of the counts. The
  // callbacks share ownership of the outcome, so one that arrives after the wait has given up
  // still writes to live memory.
  Outcome download(const std::string& path) {
    auto outcome = std::make_shared<Outcome>();
    VZThemeManager::shareInstance()->downloadFileWithOption(
        json::object(), service.baseUrl() + path, "/ignored",
        [outcome](const lq::HTTPResponse&) { ++outcome->successes; },
        [outcome](const kit::Error& e) { ++outcome->failures, outcome->error = e; });
    EXPECT_TRUE(lqtest::runUntil([&] { return outcome->successes + outcome->failures > 0; }));
    return *outcome;
  }
  // Builds the archive in one fixed temporary file and returns its bytes, ready to be used as a
  // reply body.
  std::string zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    auto path = kit::fs::join(kit::Sandbox::tmp(), "package.zip");
    EXPECT_TRUE(lq::ZipArchive::createZipFile(path, entries));
    return *kit::fs::readFile(path);
  }
  std::string library() { return VZThemeManager::themePath(); }

  lqtest::LoopbackService service;
};

TEST_F(ThemePackageTest, PackageIsUnpackedIntoTheLibraryFolder) {
  auto png = kit::fs::readFile(std::string(LACQUER_SOURCE_DIR) + "/resources/images/tishi_chacha@2x.png");
  ASSERT_TRUE(png);
  service.on("theme.zip", {200,
                           zip({{"ios_configFile/config.json", R"({"start_time":"a","end_time":"b"})"},
                                {"ios_configFile/tabFile/home.png", *png}}),
                           "application/zip"});
  auto outcome = download("theme.zip");
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_EQ(outcome.failures, 0);
  // The downloaded archive stays in the library folder after unpacking, not at the path passed as
  // "/ignored".
  EXPECT_TRUE(kit::fs::exists(kit::fs::join(library(), "zipfile.zip")));
  EXPECT_EQ(VZThemeManager::shareInstance()->start_time(), "a");
  EXPECT_TRUE(VZThemeManager::shareInstance()->getTabbarImage("home.png"));
  EXPECT_FALSE(VZThemeManager::shareInstance()->getTabbarImage("missing.png"));
  // The image exists under tabFile, but a name that climbs out of the action folder must not reach
  // it.
  EXPECT_FALSE(VZThemeManager::shareInstance()->getActionImage("../tabFile/home.png"));
}

// Library also holds the user defaults and the design database: a package writes only its own folder.
TEST_F(ThemePackageTest, EntriesOutsideTheThemeFolderAreSkipped) {
  auto& defaults = kit::UserDefaults::standard();
  defaults.setString("userId", "1001");
  const std::string preferences = defaults.filePath();
  // Cutting off the library path and the slash after it gives the entry name that would land
  // exactly on the preferences file.
  const std::string relativePreferences = preferences.substr(library().size() + 1);
  const std::string database = kit::fs::join(library(), "nailsDateBase.sqlite");
  ASSERT_TRUE(kit::fs::writeFileAtomic(database, "the user's designs"));
  service.on("theme.zip", {200,
                           zip({{"ios_configFile/config.json", R"({"start_time":"a","end_time":"b"})"},
                                {relativePreferences, R"({"userId":"666"})"},
                                {"nailsDateBase.sqlite", "replaced"},
                                {"Caches/x", "x"}}),
                           "application/zip"});
  auto outcome = download("theme.zip");
  // Entries outside the theme folder do not fail the package: the three others are skipped and the
  // configuration is still applied.
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_EQ(VZThemeManager::shareInstance()->start_time(), "a");
  EXPECT_EQ(kit::fs::readFile(database), "the user's designs");
  EXPECT_EQ(kit::fs::readFile(preferences)->find("666"), std::string::npos);
  // Reloading from disk makes sure the value was not merely preserved in memory.
  defaults.reloadForTests();
  EXPECT_EQ(defaults.stringForKey("userId"), "1001");
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(library(), "Caches/x")));
}

// A path that leaves the library folder rejects the whole package, unlike an entry that is only
// outside the theme folder. For example, ios_configFile/../../x goes down one level and up two,
// ending beside the library folder.
TEST_F(ThemePackageTest, EntriesLeavingTheFolderWriteNothing) {
  const std::string absolute = kit::fs::join(kit::Sandbox::tmp(), "x");
  for (const std::string& bad : {std::string("../x"), std::string("ios_configFile/../../x"), absolute}) {
    service.on("theme.zip", {200, zip({{"ios_configFile/config.json", "{}"}, {bad, "escaped"}}), "application/zip"});
    auto outcome = download("theme.zip");
    EXPECT_EQ(outcome.successes, 0) << bad;
    EXPECT_EQ(outcome.failures, 1) << bad;
    EXPECT_EQ(outcome.error.domain, VZThemeManager::kErrorDomain);
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(kit::Sandbox::home(), "x"))) << bad;
    EXPECT_FALSE(kit::fs::exists(absolute)) << bad;
    // The configuration entry precedes the bad one and is valid by itself, yet it must not be left
    // behind either.
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(library(), "ios_configFile"))) << bad;
  }
}

TEST_F(ThemePackageTest, BodyThatIsNotAnArchiveReachesTheFailure) {
  service.on("theme.zip", {200, "<html>not here</html>", "text/html"});
  auto outcome = download("theme.zip");
  EXPECT_EQ(outcome.successes, 0);
  EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.error.code, VZThemeManager::kErrorNotAnArchive);
  // The body is saved before it is opened as an archive, so the file remains even though the
  // download is reported as failed.
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(library(), "zipfile.zip")), "<html>not here</html>");

  service.on("gone.zip", {404, "no", "text/plain"});
  outcome = download("gone.zip");
  EXPECT_EQ(outcome.failures, 1);
  // A 404 is reported with an error from outside the manager's own domain, which lets callers tell
  // a failed download from a bad package.
  EXPECT_NE(outcome.error.domain, VZThemeManager::kErrorDomain);
}

}  // namespace
