// The JSON nail catalogue: listings by presence of files, downloads of the missing ones, clean-up
// and the saved update.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "tryon/designs/VZNailManager.h"

namespace {

using json = nlohmann::json;
using Response = lqtest::LoopbackService::Response;

// Returns a one-entry object keyed by the design, which is the form the catalogue's styles take.
// Key "a" gives name "na", style name "sa", thumbnail "a_t.png" and images "a_2d0.png" to
// "a_2d4.png", with the same for 3D: 11 files in all.
json design(const std::string& key) {
  json r = {{"thumb", key + "_t.png"}, {"name", "n" + key}, {"style_name", "s" + key}};
  for (int i = 0; i < 5; ++i) {
    // The lists need no setup: the first access creates a null value, and push_back turns null
    // into an array.
    r["2D_images"].push_back(key + "_2d" + std::to_string(i) + ".png");
    r["3D_images"].push_back(key + "_3d" + std::to_string(i) + ".png");
  }
  return json{{key, r}};
}

// Gives each test a manager whose image address points at a local service, so the tests can see
// which files are asked for and decide what is answered.
class NailManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    lqtest::useSigningKey();
    manager = VZNailManager::defaultManager();
    // "contents" is the keep list for clean-up and names a and b, whereas category c1 lists a to
    // d. Category c2 has neither a name nor designs.
    manager->setNailsDictionary(
        json{{"version", 3},
             {"base_url", service.baseUrl() + "img"},
             {"contents", {{"a", 1}, {"b", 1}}},
             {"content",
              {{"c1", {{"category_name", "纯色"}, {"styles", {design("a"), design("b"), design("c"), design("d")}}}},
               {"c2", {{"styles", json::array()}}}}}});
  }
  // Puts every file of a design into its folder (or all but one).
  void place(const std::string& key, const std::string& except = "") {
    // With except naming one file, the design is complete but for that file. An empty except
    // matches no name, so all 11 are written.
    std::string folder = kit::fs::join(*manager->nailsDirectoryPath(), key);
    std::vector<std::string> names{key + "_t.png"};
    for (int i = 0; i < 5; ++i) {
      names.push_back(key + "_2d" + std::to_string(i) + ".png");
      names.push_back(key + "_3d" + std::to_string(i) + ".png");
    }
    for (const auto& n : names) {
      if (n != except) {
        ASSERT_TRUE(kit::fs::writeFileAtomic(kit::fs::join(folder, n), "x"));
      }
    }
  }
  // Each thumbnail entry is a pair with the shown name second. The listing must contain "thumb",
  // since reading a missing key of a const object is not allowed.
  static std::vector<std::string> names(const json& listing) {
    std::vector<std::string> out;
    for (const auto& pair : listing["thumb"]) out.push_back(pair[1]);
    return out;
  }

  lqtest::LoopbackService service;
  std::shared_ptr<VZNailManager> manager;
};

TEST_F(NailManagerTest, ListsOnlyCompleteDesignsUpToTheCount) {
  place("a", "a_t.png");  // everything but the thumbnail
  place("b");
  place("c");
  auto listing = manager->getNailsArrayWithCount(1, "c1");
  EXPECT_EQ(names(listing), std::vector<std::string>{"nb"});
  ASSERT_EQ(listing["2D"].size(), 1u);
  EXPECT_EQ(listing["2D"][0].size(), 5u);
  EXPECT_EQ(listing["3D"][0][4], kit::fs::join(*manager->nailsDirectoryPath(), "b/b_3d4.png"));
  // The missing thumbnail of a is requested; c and d, after the count was reached, are not.
  ASSERT_TRUE(service.waitForRequests(1));
  auto requests = service.requests();
  // Exactly one request, because the other ten files of a are in place.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/img/a_t.png");

  EXPECT_EQ(names(manager->getNailsArrayWithCount(10, "c1")), (std::vector<std::string>{"nb", "nc"}));
  // The last argument selects the kind of listing. Kind 1 shows style names, "sb" instead of "nb",
  // and carries no 2D lists; kind 2 gives null.
  auto one = manager->getNailsArrayWithCount(10, "c1", 1);
  EXPECT_EQ(names(one), (std::vector<std::string>{"sb", "sc"}));
  EXPECT_FALSE(one.contains("2D"));
  EXPECT_TRUE(manager->getNailsArrayWithCount(10, "c1", 2).is_null());

  // Zero and negative counts give a listing whose lists are empty, not a null result.
  for (int64_t count : {0, -1}) {
    service.clearRequests();
    auto none = manager->getNailsArrayWithCount(count, "c1");
    EXPECT_TRUE(none["2D"].empty() && none["3D"].empty() && none["thumb"].empty());
  }
  auto unknown = manager->getNailsArrayWithCount(5, "nope");
  EXPECT_TRUE(unknown["thumb"].empty());
}

TEST_F(NailManagerTest, MissingImagesAreFetchedIntoTheDesignFolder) {
  service.on("/img/d_t.png", Response{200, "thumb", "image/png"});
  for (int i = 0; i < 5; ++i) service.on("/img/d_2d" + std::to_string(i) + ".png", Response{200, "2d", "image/png"});
  // The first listing finds nothing on disk and returns empty, but it is also what starts the
  // downloads awaited below.
  EXPECT_TRUE(names(manager->getNailsArrayWithCount(10, "c1", 0)).empty());
  std::string folder = kit::fs::join(*manager->nailsDirectoryPath(), "d");
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::fs::exists(kit::fs::join(folder, "d_2d4.png")); }, 10));
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::fs::exists(kit::fs::join(folder, "d_t.png")); }, 10));
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(folder, "d_t.png")), "thumb");
  // Polled because the waits above cover just two of the six files. No 3D image is answered by the
  // service, so d counts as complete for kind 0 with its thumbnail and 2D images alone.
  ASSERT_TRUE(lqtest::runUntil([&] { return names(manager->getNailsArrayWithCount(10, "c1", 0)).size() == 1; }, 10));
  EXPECT_EQ(names(manager->getNailsArrayWithCount(10, "c1", 0)), std::vector<std::string>{"sd"});
}

TEST_F(NailManagerTest, ImageNamesLeavingTheDesignFolderAreNeverFetched) {
  json e = design("e");
  e["e"]["thumb"] = "../../../escaped_t.png";
  // Starts by stepping back into e, so a check of the beginning alone would pass it, yet it ends
  // one level above the folder that holds the designs. The next name resolves to that folder
  // itself.
  e["e"]["2D_images"][1] = "../e/../../escaped_2d.png";
  e["e"]["2D_images"][2] = "sub/../..";
  json catalogue = manager->nailsDictionary();
  catalogue["content"]["c3"] = {{"styles", {e}}};
  manager->setNailsDictionary(catalogue);
  service.on("/img/e_2d0.png", Response{200, "2d", "image/png"});
  EXPECT_TRUE(names(manager->getNailsArrayWithCount(10, "c3")).empty());
  // The good names are fetched into the design's folder; the others are not asked for at all.
  const std::string folder = kit::fs::join(*manager->nailsDirectoryPath(), "e");
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::fs::exists(kit::fs::join(folder, "e_2d0.png")); }, 10));
  // The eight are the three remaining 2D names and the five 3D ones. Waiting for them first means
  // that the exact count below is not taken too early.
  ASSERT_TRUE(service.waitForRequests(8));
  EXPECT_EQ(service.requestCount(), 8u);  // the 11 missing names less the 3 that leave the folder
  for (const auto& request : service.requests()) EXPECT_EQ(request.path.find(".."), std::string::npos) << request.path;
  for (const auto& path :
       {kit::fs::join(kit::Sandbox::home(), "escaped_t.png"), kit::fs::join(kit::Sandbox::documents(), "escaped_t.png"),
        kit::fs::join(kit::Sandbox::documents(), "escaped_2d.png")}) {
    EXPECT_FALSE(kit::fs::exists(path)) << path;
  }
}

TEST_F(NailManagerTest, CategoriesAndCleanUp) {
  // Category c2 is left out because it has no category name.
  EXPECT_EQ(manager->getAllCategory(), (json{{"c1", "纯色"}}));
  place("a");
  place("z");
  manager->clearNouseDataInDocuments();
  // z is not on the keep list and goes. b is on the list but has no folder, and clean-up does not
  // create one.
  EXPECT_EQ(kit::fs::list(*manager->nailsDirectoryPath()), std::vector<std::string>{"a"});

  // No keep list: nothing is removed.
  place("z");
  // This dictionary has no "contents" at all. A missing list must not be taken for an empty one,
  // or clean-up would delete every design; the null dictionary below is held to the same rule.
  manager->setNailsDictionary(json{{"content", json::object()}});
  manager->clearNouseDataInDocuments();
  EXPECT_EQ(kit::fs::list(*manager->nailsDirectoryPath()), (std::vector<std::string>{"a", "z"}));
  manager->setNailsDictionary(nullptr);
  manager->clearNouseDataInDocuments();
  EXPECT_EQ(kit::fs::list(*manager->nailsDirectoryPath()).size(), 2u);
  EXPECT_TRUE(manager->getAllCategory().empty());
}

TEST_F(NailManagerTest, UpdateIsSavedAsJsonAndReadBackAtTheNextLoad) {
  service.onJson("/mapi/check_style_update", R"({"code":"1","msg":"","content":{"version":9,"base_url":"u"}})");
  manager->checkNailInfo();
  ASSERT_TRUE(service.waitForRequests(1));
  EXPECT_TRUE(service.requests()[0].hasField("version"));
  ASSERT_TRUE(lqtest::runUntil([&] { return manager->nailsDictionary().value("version", 0) == 9; }, 10));
  // The file is read without further waiting, so it has to be written by the time version 9 can be
  // seen in memory.
  auto saved = json::parse(*kit::fs::readFile(*manager->nailsInfoFilePath()));
  EXPECT_EQ(saved["version"], 9);

  // Drops the manager that holds version 9 in memory, so the next one can get it just from the
  // saved file.
  kit::resetSingletonsForTests();
  service.onJson("/mapi/check_style_update", R"({"code":"0","msg":"no","content":{}})");
  auto next = VZNailManager::defaultManager();
  next->checkNailInfo();
  // Checked before waiting for the service: the saved file is loaded within checkNailInfo itself.
  // The reply set up above has code "0" and empty content, so it cannot supply the 9.
  EXPECT_EQ(next->nailsDictionary().value("version", 0), 9);
  ASSERT_TRUE(service.waitForRequests(2));
  // The request carries the version that was loaded, as text, which shows that loading comes
  // before asking.
  EXPECT_EQ(service.requests()[1].field("version"), "9");
}

}  // namespace
