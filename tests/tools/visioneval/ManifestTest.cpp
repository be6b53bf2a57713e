/*
 * Pins how a JSON manifest of pictures becomes, by file name, the nails drawn on each picture and
 * the picture's kind. Manifest::parse keeps two grades of trouble apart: text that is not a list
 * sets the error, while a malformed entry adds a warning and the other entries are still read. The
 * last test runs the parser and the PictureKinds lookup on a fixture folder, so it depends on what
 * that folder's manifest lists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/TestEnvironment.h"
#include "vision-eval/Figures.h"
#include "vision-eval/Manifest.h"

namespace {

using visioneval::Manifest;

// Null, empty or absent annotations mean a picture without drawn nails, which is normal: it gets
// no entry in nails and no warning.
TEST(VisionEvalManifest, ReadsDrawnNailsAndSkipsPicturesWithoutThem) {
  const auto m = Manifest::parse(R"([
    {"file": "hand-002.jpg", "annotations": {"nail_centroids": [[62.3, 159.1], [139.5, 111.9]],
                                            "nail_areas_px": [457, 472]}},
    {"file": "sub/hand-001.jpg", "annotations": {"nail_centroids": null, "nail_areas_px": null}},
    {"file": "neg-009.jpg", "annotations": {}},
    {"file": "odd.jpg"}
  ])");
  EXPECT_TRUE(m.error.empty());
  EXPECT_TRUE(m.warnings.empty());
  ASSERT_EQ(m.nails.size(), 1u);
  const auto& nails = m.nails.at("hand-002.jpg");
  ASSERT_EQ(nails.size(), 2u);
  // Centroids and areas are parallel lists joined by index: the second nail takes [139.5, 111.9]
  // and 472.
  EXPECT_DOUBLE_EQ(nails[1].centroid.x, 139.5);
  EXPECT_DOUBLE_EQ(nails[1].centroid.y, 111.9);
  EXPECT_DOUBLE_EQ(nails[1].areaPx, 472);
}

TEST(VisionEvalManifest, MalformedNailsAreNamedAndLeftOut) {
  struct Row {
    const char* name;
    const char* annotations;
  } rows[] = {
      {"lengths differ", R"({"nail_centroids": [[1, 2]], "nail_areas_px": [3, 4]})"},
      {"a centroid with one number", R"({"nail_centroids": [[1]], "nail_areas_px": [3]})"},
      {"an area that is text", R"({"nail_centroids": [[1, 2]], "nail_areas_px": ["3"]})"},
      {"centroids missing", R"({"nail_areas_px": [3]})"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The good b.jpg follows the bad a.jpg, so a parser that gave up at the first malformed entry
    // would fail here.
    const auto m = Manifest::parse(std::string(R"([{"file": "a.jpg", "annotations": )") + r.annotations +
                                   R"(}, {"file": "b.jpg", "annotations": {"nail_centroids": [[1, 2]],
                                   "nail_areas_px": [5]}}])");
    EXPECT_TRUE(m.error.empty());
    EXPECT_EQ(m.nails.count("a.jpg"), 0u);
    EXPECT_EQ(m.nails.count("b.jpg"), 1u);
    // This must stop the test on a wrong count, as warnings[0] is read next.
    ASSERT_EQ(m.warnings.size(), 1u);
    EXPECT_NE(m.warnings[0].find("a.jpg"), std::string::npos);
  }
}

TEST(VisionEvalManifest, TextThatIsNoListOfPicturesIsAnError) {
  for (const char* text : {"", "{", R"({"file": "a.jpg"})", "42"}) {
    EXPECT_FALSE(Manifest::parse(text).error.empty()) << text;
  }
}

TEST(VisionEvalManifest, TheSmokeSetsManifestHasDrawnNailsAndKinds) {
  std::ifstream in(lqtest::fixturePath("hands/manifest.json"));
  // The extra parentheses round the first iterator keep this line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto m = Manifest::parse(text);
  EXPECT_TRUE(m.error.empty());
  EXPECT_TRUE(m.warnings.empty());
  EXPECT_EQ(m.nails.count("hand-002.jpg"), 1u);
  EXPECT_EQ(m.nails.count("hand-001.jpg"), 0u);
  // Each picture's kind, read through its folder's manifest as the evaluation's sets are.
  visioneval::PictureKinds kinds;
  const std::string folder = lqtest::fixturePath("hands");
  EXPECT_EQ(kinds.of(folder, "hand-002.jpg"), "dorsal");
  EXPECT_EQ(kinds.of(folder, "neg-005.jpg"), "palm");
  EXPECT_TRUE(visioneval::isPalmSide(kinds.of(folder, "neg-005.jpg")));
  EXPECT_FALSE(visioneval::isPalmSide(kinds.of(folder, "hand-002.jpg")));
  EXPECT_EQ(kinds.of(folder, "not-listed.jpg"), "");
  EXPECT_EQ(kinds.of(lqtest::fixturePath("tryon"), "two_frames.gif"), "");  // no manifest there
}

}  // namespace
