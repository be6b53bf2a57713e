/*
 * Checks the texts and addresses that go into a share, and how a stored account record is read.
 * The content tests feed one text through two cutting methods with different limits and compare
 * the defaults used when there is no content. The address tests build page and picture addresses
 * from the configured hosts, which the fixture sets before each test so that the results can be
 * written out in full. The record test stands apart from the fixture and reads JSON into the
 * account object, including no record at all.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/values/NSString+NSStringEx.h"
#include "kit/stores/Settings.h"
#include "kit/text/Text.h"
#include "share/VZShareContentUtl.h"
#include "share/VZShareData.h"
#include "share/VZSnsData.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"

namespace {

// Ends in "id=", so an address for an empty post id is exactly this text.
constexpr const char* kPage = "https://m.example/detail.html?from_share=1&id=";
constexpr const char* kImages = "https://img.example/image/getimage/";

class ShareTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    lqtest::useEnvironment({{"onLineShare", kPage}, {"onLineImageApi", kImages}});
    kit::Settings::shared().setForTests("web_site", "https://www.example");
  }
  // Takes an optional so that absent and empty content can both be tried.
  static VZShareData withContent(std::optional<std::string> content) {
    VZShareData data;
    data.content = std::move(content);
    return data;
  }
};

// Repeats a whole unit, so the count equals the length only for one-byte units such as the letters
// used here.
std::string repeat(const char* unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

TEST_F(ShareTexts, ContentOperationsCutAtTheirLimits) {
  const std::string browse = VZShareContentUtl::browseText();
  const std::string like = VZShareContentUtl::likeText();
  const std::string longText = VZShareContentUtl::longShareText();
  EXPECT_TRUE(longText.ends_with("\n微信号:ilacquer\n链接:www.example")) << longText;
  // Lengths are counted in UTF-16 units, so this one character takes up two of them.
  const std::string emoji = "💅";  // two UTF-16 units

  struct Case {
    const char* name;
    std::optional<std::string> content;
    int64_t size;
    // Content longer than size - 3 is cut to size - 3 and gets "...". Under 10 the limit is 7:
    // seven letters stay whole, eight become seven plus the dots. A size of 3 leaves no room for
    // text, and the content is not cut at all.
    std::string ellipsis;  // getShareContent
    // Content longer than size is cut to size - 1, without dots: 80 under 80 stays whole, 81 keeps
    // 79.
    std::string cut;       // getContent
  };
  // In the first emoji row the text has 6 + 2 + 1 = 9 units. The ellipsis cut at 7 would fall
  // inside the emoji, so only the six letters before it stay, while the plain cut leaves 9 under
  // 10 whole. In the second row the text has 81 units, and a cut at 79 would again split the
  // emoji, so 78 letters remain.
  const std::vector<Case> cases = {
      {"n of 3 never cuts", repeat("a", 8), 3, repeat("a", 8), repeat("a", 2)},
      {"7 under 10 stays whole", repeat("a", 7), 10, repeat("a", 7), repeat("a", 7)},
      {"8 under 10 gets the ellipsis", repeat("a", 8), 10, repeat("a", 7) + "...", repeat("a", 8)},
      {"80 under 80 stays whole", repeat("b", 80), 80, repeat("b", 77) + "...", repeat("b", 80)},
      {"81 under 80 keeps 79", repeat("b", 81), 80, repeat("b", 77) + "...", repeat("b", 79)},
      {"150 under 140 keeps 139", repeat("c", 150), 140, repeat("c", 137) + "...", repeat("c", 139)},
      {"a blank is content", " ", 140, " ", " "},
      {"empty takes the defaults", "", 1000, longText, browse},
      {"absent takes the defaults", std::nullopt, 1000, longText, browse},
      // An emoji across the cut is kept out whole rather than split.
      {"emoji at the cut", repeat("d", 6) + emoji + "e", 10, repeat("d", 6) + "...", repeat("d", 6) + emoji + "e"},
      {"emoji at the cut, content cut", repeat("d", 78) + emoji + "e", 80, repeat("d", 77) + "...", repeat("d", 78)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data = withContent(c.content);
    EXPECT_EQ(VZShareContentUtl::getShareContent(data, c.size), c.ellipsis);
    EXPECT_EQ(VZShareContentUtl::getContent(data, std::nullopt, c.size), c.cut);
    // Half an emoji would not be valid UTF-8, so this catches a cut through one in any row.
    EXPECT_TRUE(kit::text::isValidUtf8(VZShareContentUtl::getContent(data, std::nullopt, c.size)));
  }
  EXPECT_EQ(VZShareContentUtl::getContentWithData(withContent(" ")), " ");
  // The default here is the "like" text, not the "browse" text that getContent falls back to. The
  // single blank above counts as content and is not trimmed.
  EXPECT_EQ(VZShareContentUtl::getContentWithData(withContent("")), like);
  EXPECT_EQ(VZShareContentUtl::getContentWithData(withContent(std::nullopt)), like);
}

TEST_F(ShareTexts, PostPageAddressNeedsAnIdButNotAFilledOne) {
  VZShareData data;
  // An absent id gives no address at all, whereas an empty one gives the page address with nothing
  // after "id=".
  EXPECT_FALSE(VZShareContentUtl::getQQZoneContentUR(data));
  EXPECT_FALSE(VZShareContentUtl::getShareContentURL(data, 10));
  data.postId = "";
  EXPECT_EQ(VZShareContentUtl::getQQZoneContentUR(data), kPage);
  // The other method answers with the site's address instead of the post page.
  EXPECT_EQ(VZShareContentUtl::getShareContentURL(data, 10), "https://www.example");
}

TEST_F(ShareTexts, PictureAddressesPutTheWidthFirst) {
  const std::string api = kImages;
  // With a width alone the picture is asked for as a square, 600 giving "_600_600".
  EXPECT_EQ(VZShareContentUtl::getImageSaveId("abc", "600"), api + "abc_600_600");
  EXPECT_EQ(VZShareContentUtl::getImageSaveId("abc", "300", "200"), api + "abc_300_200");
  EXPECT_EQ(VZShareContentUtl::getImageURL("abc"), api + "abc");
  EXPECT_FALSE(VZShareContentUtl::getImageURL(""));
  EXPECT_FALSE(VZShareContentUtl::getImageURL(std::nullopt));

  auto image = [](const char* id, const char* w, const char* h) {
    auto item = std::make_shared<VZShareImageUtl>();
    item->imageId = id;
    item->imageWidth = w;
    item->imageHeight = h;
    return item;
  };
  const std::vector<std::shared_ptr<VZShareImageUtl>> two = {image("a1", "300", "400"), image("b2", "50", "60")};
  struct Case {
    bool multi;
    bool path;
    std::optional<std::string> expected;
  };
  // Without multi only the first picture is used. With path, the address is replaced by the MD5 of
  // the picture's 600 square address, and the picture's own width and height follow it: a1 at 300
  // by 400 ends in "_300_400", not "_600_600".
  const std::vector<Case> cases = {
      {true, false, api + "a1_300_400," + api + "b2_50_60"},
      {false, false, api + "a1_300_400"},
      {true, true, md5(api + "a1_600_600") + "_300_400," + md5(api + "b2_600_600") + "_50_60"},
      {false, true, md5(api + "a1_600_600") + "_300_400"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.multi) + std::to_string(c.path));
    EXPECT_EQ(VZShareContentUtl::getImageURLWithImageId(two, c.multi, ",", c.path), c.expected);
  }
  // An empty list gives no value rather than an empty text.
  EXPECT_FALSE(VZShareContentUtl::getImageURLWithImageId({}, true, ",", false));
}

TEST(SnsDataRecord, ReadsTheServicesRecord) {
  struct Case {
    const char* name;
    nlohmann::json record;
    std::optional<double> expTime;
    int64_t site;
  };
  // Expiry and site are accepted both as numbers and as text. A missing expiry reads as 0 and
  // therefore counts as expired. The site 16 is not one the record knows and becomes 0.
  const std::vector<Case> cases = {
      {"expiry 0", {{"exp_time", 0}, {"third_type", "64"}}, 0.0, 64},
      {"no expiry", {{"third_type", "2"}}, 0.0, 2},
      {"expiry as text", {{"exp_time", "1700000000"}, {"third_type", 8}}, 1700000000.0, 8},
      {"unknown site", {{"exp_time", 5}, {"third_type", "16"}}, 5.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VZSnsData data;
    data.initWithNSDictionary(&c.record);
    EXPECT_EQ(data.expTime, c.expTime);
    EXPECT_EQ(data.site, c.site);
    if (c.expTime == 0.0) {
      EXPECT_TRUE(data.isExpired()) << "1970-01-01 has passed";
    }
  }

  // The numeric flag is expected back as the text "1". Some keys have other names in the object:
  // "third_key" fills thirdUid and "userid" fills uid.
  const nlohmann::json full = {{"flag", 1},           {"status", "ok"},        {"third_key", "tk"},
                               {"userid", "u9"},      {"refresh_token", "rt"}, {"modify_time", "2016-01-02"},
                               {"access_token", "at"}};
  VZSnsData data;
  // Set to true beforehand, so that false afterwards shows that reading a record resets it.
  data.isSync = true;
  data.initWithNSDictionary(&full);
  EXPECT_EQ(data.flag, "1");
  EXPECT_EQ(data.status, "ok");
  EXPECT_EQ(data.thirdUid, "tk");
  EXPECT_EQ(data.uid, "u9");
  EXPECT_EQ(data.reFreshToken, "rt");
  EXPECT_EQ(data.modifyTime, "2016-01-02");
  EXPECT_EQ(data.accessToken, "at");
  EXPECT_FALSE(data.tokenSecret);
  EXPECT_FALSE(data.isSync) << "the sync switch is not read from the record";

  VZSnsData empty;
  // Filled beforehand to show that reading no record clears the old site. The expiry is then
  // absent, unlike the 0 that a record without "exp_time" gives.
  empty.site = 8;
  empty.initWithNSDictionary(nullptr);
  EXPECT_EQ(empty.site, 0);
  EXPECT_FALSE(empty.expTime);
}

}  // namespace
