// The sample data as a person reads it: each post shows the design its text names, painted by the
// try-on on photos spread over the posts, and the painted pictures have no seams between tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kit/stores/FileSystem.h"

namespace {

using nlohmann::json;

const std::string kSeed = std::string(LACQUER_SOURCE_DIR) + "/tools/devservice/seed";

// The designs the try-on draws on photos and camera frames: those with flat (2D) nail pictures,
// flag 1 or 2 in the design catalogue.
std::set<std::string> flatDesigns() {
  std::set<std::string> keys;
  const std::string xml = kit::fs::readFile(std::string(LACQUER_SOURCE_DIR) + "/resources/lacquers.xml").value_or("");
  const std::regex nail(R"re(<flag data="(\d)"/>[\s\S]*?<textureName data="([^"]+)"/>)re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), nail), end; it != end; ++it)
    if ((*it)[1] != "3") keys.insert((*it)[2]);
  return keys;
}

json seed() {
  auto text = kit::fs::readFile(kSeed + "/seed.json");
  return text ? json::parse(*text, nullptr, false) : json();
}

TEST(DevServiceSeed, EachPostNamesTheOnePaintableDesignItsPicturesShowOnPhotosDealtEvenly) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::map<std::string, std::string> files;  // picture id -> file
  for (const auto& p : data["pictures"]) files[p["id"].get<std::string>()] = p["file"].get<std::string>();
  std::map<std::string, std::map<std::string, int>> shown;  // design key -> picture id -> posts
  const auto flat = flatDesigns();
  ASSERT_FALSE(flat.empty());
  for (const auto& post : data["posts"]) {
    const std::string content = post["content"];
    std::vector<json> named;
    for (const auto& d : data["designs"])
      if (content.find(d["style_name"].get<std::string>()) != std::string::npos) named.push_back(d);
    ASSERT_EQ(named.size(), 1u) << "post " << post["id"] << " \"" << content << "\" names one design";
    const std::string key = named[0]["key"];
    EXPECT_TRUE(flat.count(key)) << "post " << post["id"] << " names " << key << ", which the try-on cannot paint";
    std::set<std::string> own;
    for (const auto& picture : post["pictures"]) {
      const std::string id = picture;
      ASSERT_TRUE(files.count(id)) << "post " << post["id"] << ": picture " << id;
      const std::string file = kit::fs::lastPathComponent(files[id]);
      EXPECT_EQ(file.rfind(key + "-", 0), 0u) << "post " << post["id"] << " \"" << content << "\" shows " << file;
      EXPECT_TRUE(own.insert(id).second) << "post " << post["id"] << " shows " << file << " twice";
      ++shown[key][id];
    }
  }
  for (const auto& [key, counts] : shown) {
    auto [least, most] = std::minmax_element(counts.begin(), counts.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(most->second - least->second, 1) << key << ": its photos are dealt in turn";
  }
}

// The largest share of a row (or column) that differs sharply from the next one. A seam between
// tiles runs across most of the picture; a pattern's own edges (dots, a tip's curve, diagonal
// stripes) take a small share of any one row.
double seamShare(const cv::Mat& picture, bool rows) {
  cv::Mat p = rows ? picture : cv::Mat(picture.t());
  double most = 0;
  for (int y = 0; y + 1 < p.rows; ++y) {
    int sharp = 0;
    for (int x = 0; x < p.cols; ++x) {
      const cv::Vec3b a = p.at<cv::Vec3b>(y, x), b = p.at<cv::Vec3b>(y + 1, x);
      sharp += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
    }
    most = std::max(most, static_cast<double>(sharp) / p.cols);
  }
  return most;
}

TEST(DevServiceSeed, ChannelTopicAndBannerPicturesHaveNoSeams) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::vector<std::string> pictures;
  for (const auto& c : data["channels"]) pictures.push_back(c["picture"]);
  for (const auto& t : data["topics"]) pictures.push_back(t["picture"]);
  for (const auto& b : data["banners"])
    if (b["banner_type"] != "slide") pictures.push_back(b["picture"]);
  ASSERT_FALSE(pictures.empty());
  for (const auto& p : data["pictures"]) {
    if (std::find(pictures.begin(), pictures.end(), p["id"].get<std::string>()) == pictures.end()) continue;
    const std::string file = p["file"];
    cv::Mat picture = cv::imread(kSeed + "/" + file, cv::IMREAD_COLOR);
    ASSERT_FALSE(picture.empty()) << file;
    for (bool rows : {true, false}) EXPECT_LT(seamShare(picture, rows), 0.4) << file << (rows ? " rows" : " columns");
  }
}

}  // namespace
