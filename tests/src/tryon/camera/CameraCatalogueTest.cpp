// The try-on screen's catalogue, read from the design library and the stale-design defaults.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/stores/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "tryon/camera/VZCameraDesignLists.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/designs/VZNailsDataBaseManager.h"

namespace {

using json = nlohmann::json;

// Each test fills the emptied nails table through add, lets a new screen build its lists through
// read, and reduces those lists to plain strings with names and owners. Comparing whole string
// vectors checks content, order and length together, which matters because the 2D lists are read
// by a shared index.
class CameraCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = VZNailsDataBaseManager::defaultManager();
    // Clears rows left by an earlier test; a failed ASSERT in SetUp also keeps the test body from
    // running.
    ASSERT_TRUE(lib->execSqlString("delete from nails"));
  }

  // One row: `sets` says which of the 2D, 3D and GIF lists hold five names ("4" gives four 2D names).
  void add(int id, const std::string& serviceID, const std::string& sets) {
    // Builds the comma-joined file names of one column: kind "a", id 2 and count 4 give
    // "a2_0,a2_1,a2_2,a2_3". With `on` false the loop never starts and the column stays empty. The
    // one-letter kind matters, as owners skips exactly one character.
    auto names = [&](const char* kind, bool on, int count) {
      std::string s;
      for (int i = 0; on && i < count; ++i)
        s += (i ? "," : "") + std::string(kind) + std::to_string(id) + "_" + std::to_string(i);
      return s;
    };
    // "4" switches the 2D column on by itself, so "43g" means four 2D names, five 3D names and
    // five GIF names.
    const bool four = sets.find('4') != std::string::npos;
    // The values follow the order of the column list. serviceID goes between single quotes as it
    // is, so it must not contain one.
    std::string sql =
        "insert into nails (ID,Service_ID,NailName,NailType,SourceType,FileNameStr_2D,FileNameStr_3D,ThumbStr,"
        "AllExit,FileNameStr_GIF,FileBackground,FileGifBackground) values (" +
        std::to_string(id) + ",'" + serviceID + "','d" + std::to_string(id) + "',1,0,'" +
        names("a", sets.find('2') != std::string::npos || four, four ? 4 : 5) + "','" +
        names("b", sets.find('3') != std::string::npos, 5) + "','t" + std::to_string(id) + "',1,'" +
        names("g", sets.find('g') != std::string::npos, 5) + "','bg" + std::to_string(id) + "','gb" +
        std::to_string(id) + "')";
    // A failure here leaves only add; the calling test runs on.
    ASSERT_TRUE(lib->execSqlString(sql));
  }

  std::shared_ptr<VZCameraDesignLists> read() {
    // A new controller for each call, so the result reflects the rows and defaults as they are
    // now, not an earlier read.
    auto screen = kit::make<VZCameraMainViewController>();
    screen->readFile();
    return screen->designLists();
  }

  static std::vector<std::string> names(const std::vector<VZCameraDesignLists::Pair>& list) {
    std::vector<std::string> out;
    // p[1] is the design's name; p[0] holds its thumbnail path.
    for (const auto& p : list) out.push_back(p[1]);
    return out;
  }
  // The design number each texture list entry comes from ("" for an empty entry).
  static std::vector<std::string> owners(const std::vector<VZCameraDesignLists::Paths>& list) {
    std::vector<std::string> out;
    for (const auto& paths : list) {
      if (paths.empty()) {
        out.push_back("");
        continue;
      }
      // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
      // returns a value.
      EXPECT_EQ(paths.size(), 5u);
      const std::string& last = paths.back();
      const auto slash = last.rfind('/');
      // For a path ending in "/a12_4", slash + 2 steps over "/a" and the underscore lies four
      // places after the slash, so the length is 4 - 2 and the result is "12". Searching from the
      // slash keeps underscores in folder names out of it.
      out.push_back(last.substr(slash + 2, last.find('_', slash) - slash - 2));
    }
    return out;
  }

  std::shared_ptr<VZNailsDataBaseManager> lib;
};

// The row inserted last comes first in every list. Design 2 has both kinds of texture, so it
// appears in the 2D and the 3D lists, at a different index in each.
TEST_F(CameraCatalogueTest, ThreeDesignLibraryFillsTheListsInLibraryOrder) {
  add(1, "11", "2g");
  add(2, "12", "23g");
  add(3, "13", "3g");
  auto lists = read();
  using V = std::vector<std::string>;
  EXPECT_EQ(names(lists->NameArray_2d), (V{"d2", "d1"}));
  EXPECT_EQ(owners(lists->nailsTextureName_2d), (V{"2", "1"}));
  ASSERT_EQ(lists->backGdArray_Gif.size(), 2u);
  EXPECT_NE(lists->backGdArray_Gif[0][0].find("bg2"), std::string::npos);
  EXPECT_NE(lists->backGdArray_Gif[1][1].find("gb1"), std::string::npos);
  EXPECT_EQ(names(lists->NameArray_3d), (V{"d3", "d2"}));
  EXPECT_EQ(owners(lists->nailsTextureName_3d), (V{"3", "2"}));
  EXPECT_EQ(owners(lists->nailsTextureName_gif), (V{"2", "1"})) << "design 3's GIFs have no 2D design to follow";
  EXPECT_NE(lists->NameArray_2d[0][0].find("t2"), std::string::npos);
}

TEST_F(CameraCatalogueTest, ListsStayInStepWithTheTwoDimensionalIndex) {
  add(1, "21", "2");    // 2D without GIFs: an empty GIF entry keeps the index
  add(2, "22", "43g");  // four 2D names: 3D only
  add(3, "23", "2g");
  auto lists = read();
  using V = std::vector<std::string>;
  EXPECT_EQ(names(lists->NameArray_2d), (V{"d3", "d1"}));
  // Design 2 has GIFs but no place in the 2D list, so it gets no entry here, while design 1 keeps
  // an empty one.
  EXPECT_EQ(owners(lists->nailsTextureName_gif), (V{"3", ""}));
  EXPECT_EQ(lists->backGdArray_Gif.size(), 2u);
  EXPECT_EQ(names(lists->NameArray_3d), (V{"d2"}));
}

// Records are matched by Service_ID, not by ID: style_id 42 removes the row with ID 2, whose
// service ID is "42", although one is a number and the other text.
TEST_F(CameraCatalogueTest, StaleDesignsLeaveEveryList) {
  struct Case {
    const char* name;
    json localArray, localIdArray;
    std::vector<std::string> expected2d, expected3d;
  };
  // The nested braces make an array holding one object, since nlohmann reads a list of string-led
  // pairs as an object.
  const std::vector<Case> cases = {
      {"stale 42", json::array({{{"style_id", 42}}}), nullptr, {"d1"}, {}},
      {"kept by localIdArray", json::array({{{"style_id", 42}}}), json::array({"42"}), {"d2", "d1"}, {"d2"}},
      {"neither key", nullptr, nullptr, {"d2", "d1"}, {"d2"}},
      {"malformed records",
       json::array({"42", {{"id", 42}}, {{"style_id", nullptr}}}),
       json("42"),
       {"d2", "d1"},
       {"d2"}},
  };
  add(1, "41", "2g");
  add(2, "42", "23g");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both keys are written for every case, so no value carries over from the case before.
    kit::UserDefaults::standard().setObject("localArray", c.localArray);
    kit::UserDefaults::standard().setObject("localIdArray", c.localIdArray);
    auto lists = read();
    EXPECT_EQ(names(lists->NameArray_2d), c.expected2d);
    EXPECT_EQ(lists->nailsTextureName_2d.size(), c.expected2d.size());
    EXPECT_EQ(lists->backGdArray_Gif.size(), c.expected2d.size());
    EXPECT_EQ(lists->nailsTextureName_gif.size(), c.expected2d.size());
    EXPECT_EQ(names(lists->NameArray_3d), c.expected3d);
    EXPECT_EQ(lists->nailsTextureName_3d.size(), c.expected3d.size());
  }
}

TEST_F(CameraCatalogueTest, EmptyOrUnreadableLibraryGivesEmptyLists) {
  auto empty = read();
  EXPECT_TRUE(empty->NameArray_2d.empty() && empty->NameArray_3d.empty() && empty->nailsTextureName_gif.empty() &&
              empty->backGdArray_Gif.empty());
}

}  // namespace
