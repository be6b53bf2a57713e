/*
 * Checks that an object sent through the archiver to a file comes back with the same fields, and
 * that undecodable input or unencodable text is reported as a plain failure. City supplies both
 * directions of the coding, and the tests keep their files in the sandbox's documents folder.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/stores/Archiver.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

namespace {

struct City : kit::Archivable {
  std::string name;
  int64_t geoID = 0;
  void encodeWithCoder(nlohmann::json& c) const override {
    c["name"] = name;
    c["geoID"] = geoID;
  }
  void initWithCoder(const nlohmann::json& c) override {
    // value() fills in the default when a key is absent, but it throws when c is not a JSON object
    // at all, as with an array.
    name = c.value("name", "");
    geoID = c.value("geoID", int64_t{0});
  }
};

TEST(Archiver, ObjectsRoundTripThroughFilesAndGarbageReadsAsNothing) {
  City city;
  city.name = "上海";
  city.geoID = 310100;
  std::string path = kit::fs::join(kit::Sandbox::documents(), "city.archive");
  ASSERT_TRUE(kit::Archiver::archiveRootObject(city, path));
  City back;
  ASSERT_TRUE(kit::Archiver::unarchiveInto(*kit::fs::readFile(path), back));
  EXPECT_EQ(back.name, "上海");
  EXPECT_EQ(back.geoID, 310100);

  EXPECT_FALSE(kit::Archiver::unarchive("\x01garbage").has_value());
  City untouched;
  EXPECT_FALSE(kit::Archiver::unarchiveInto("[1,2]", untouched));
  EXPECT_FALSE(kit::Archiver::unarchiveObjectWithFile(path + ".missing").has_value());
}

TEST(Archiver, TextThatIsNotUtf8IsNotArchivedAndTheFileStays) {
  std::string path = kit::fs::join(kit::Sandbox::documents(), "bad.archive");
  // A good archive goes in first, so that the two refused writes below can be seen to leave its
  // bytes alone.
  ASSERT_TRUE(kit::Archiver::archiveRootObject(nlohmann::json{{"name", "上海"}}, path));
  City bad;
  bad.name = "\xff\xfe";
  EXPECT_EQ(kit::Archiver::archivedData(bad), "");
  EXPECT_FALSE(kit::Archiver::archiveRootObject(bad, path));
  EXPECT_FALSE(kit::Archiver::archiveRootObject(nlohmann::json::array({"\xc3"}), path));
  City back;
  ASSERT_TRUE(kit::Archiver::unarchiveInto(*kit::fs::readFile(path), back));
  EXPECT_EQ(back.name, "上海");
}

}  // namespace
