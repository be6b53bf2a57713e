// The sample data as a person reads it: each post shows the design its text names, painted by the
// try-on on photos spread over the posts, no screen of a list shows one picture twice, the
// painted pictures have no seams between tiles, a picture of a thing is no swatch, the goods
// list's banner is drawn for its strip, and no photo carries a watermark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kit/stores/FileSystem.h"
#include "support/TestEnvironment.h"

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
      ++shown[key][files[id]];
    }
  }
  // Counted by photo (a photo shown mirrored or closer is the same photo).
  for (const auto& [key, counts] : shown) {
    auto [least, most] = std::minmax_element(counts.begin(), counts.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(most->second, 2 * least->second) << key << ": its photos are spread over its posts";
  }
}

// The lists of posts as the service orders them (the hot list by likes, the newest, the popular
// list by comments and the sample account's follow feed): a screen of cards never shows one
// picture twice, nor one photo twice in the same framing.
TEST(DevServiceSeed, NoScreenOfAListShowsAPictureTwice) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::map<std::string, std::string> framing;  // picture id -> photo, cut and mirroring
  for (const auto& p : data["pictures"]) {
    const std::string file = p["file"];
    framing[p["id"].get<std::string>()] = file.substr(file.find('-') + 1) + " " + p.value("cut", json()).dump() +
                                          (p.value("mirror", false) ? " mirrored" : "");
  }
  std::map<int64_t, int> likes, comments;
  for (const auto& l : data["likes"]) ++likes[l[0].get<int64_t>()];
  for (const auto& c : data["comments"]) ++comments[c["post"].get<int64_t>()];
  std::set<int64_t> followed;
  for (const auto& f : data["follows"])
    if (f[0] == 1) followed.insert(f[1].get<int64_t>());
  std::vector<json> entries;
  for (const auto& p : data["posts"]) entries.push_back(p);
  for (const auto& t : data["search"]["tutorials"]) entries.push_back(t);
  auto id = [](const json& e) { return e["id"].get<int64_t>(); };
  auto age = [](const json& e) { return e["age"].get<int64_t>(); };
  auto sorted = [&](auto before) {
    std::vector<json> list = entries;
    std::stable_sort(list.begin(), list.end(), before);
    return list;
  };
  std::map<std::string, std::vector<json>> lists = {
      {"hot", sorted([&](const json& a, const json& b) {
         return std::tuple(-likes[id(a)], age(a), -id(a)) < std::tuple(-likes[id(b)], age(b), -id(b));
       })},
      {"newest",
       sorted([&](const json& a, const json& b) { return std::pair(age(a), -id(a)) < std::pair(age(b), -id(b)); })},
      {"popular", sorted([&](const json& a, const json& b) {
         return std::pair(-comments[id(a)], -id(a)) < std::pair(-comments[id(b)], -id(b));
       })},
  };
  for (const auto& e : lists["newest"])
    if (followed.count(e["user"].get<int64_t>())) lists["follow"].push_back(e);
  constexpr size_t kScreen = 5;  // more cards than a screen of the two-column lists shows
  for (const auto& [name, list] : lists) {
    for (size_t i = 0; i < list.size(); ++i) {
      for (size_t j = i + 1; j < std::min(list.size(), i + kScreen); ++j) {
        const std::string a = list[i]["pictures"][0], b = list[j]["pictures"][0];
        EXPECT_NE(a, b) << name << ": entries " << id(list[i]) << " and " << id(list[j]);
        EXPECT_NE(framing[a], framing[b]) << name << ": entries " << id(list[i]) << " and " << id(list[j]);
      }
    }
  }
}

// A shop's technician tab shows its owner first and then its technicians: the owner is none of
// them, and nobody is listed twice.
TEST(DevServiceSeed, EachShopsTechniciansAreOthersThanItsOwnerAndListedOnce) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::map<int64_t, std::set<int64_t>> shown;  // shop -> the people of its technician tab
  for (const auto& d : data["shops"]["details"]) shown[d["store_id"].get<int64_t>()].insert(d["owner"].get<int64_t>());
  for (const auto& t : data["shops"]["technicians"]) {
    const int64_t shop = t["store_id"], user = t["user"];
    EXPECT_TRUE(shown[shop].insert(user).second) << "shop " << shop << " lists user " << user << " twice";
  }
}

// A Home banner or activity that opens the image-text page (any kind but a web page or a link)
// names one of the tutorials: a post without an article would open on an empty page.
TEST(DevServiceSeed, HomeImageTextBannersOpenTutorials) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::set<int64_t> articles;
  for (const auto& a : data["tutorials"]["articles"]) articles.insert(a["post_id"].get<int64_t>());
  int slides = 0;
  for (const char* list : {"banners", "activities"})
    for (const auto& b : data["home"][list]) {
      const std::string kind = b.value("banner_type", "");
      if (kind == "link_1" || kind == "link_2") continue;
      ++slides;
      EXPECT_TRUE(articles.count(b["jump_id"].get<int64_t>())) << list << " " << b["title"];
    }
  EXPECT_GT(slides, 0);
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

// What of a picture says whether it shows a thing: the colours that each cover a share of it (in
// steps of 32 a channel) and the share of its pixels on an edge (a sharp step to the next pixel
// across or down). A flat colour has one colour, a repeated pattern of a design two, and a smooth
// gradient no edge: swatches, not pictures of a nail, a hand or a shop.
struct Spread {
  int colours = 0;
  double edges = 0;
};

Spread spreadOf(const cv::Mat& picture) {
  std::vector<int> bins(8 * 8 * 8);
  int edges = 0;
  for (int y = 0; y < picture.rows; ++y)
    for (int x = 0; x < picture.cols; ++x) {
      const cv::Vec3b p = picture.at<cv::Vec3b>(y, x);
      ++bins[(p[0] / 32) * 64 + (p[1] / 32) * 8 + p[2] / 32];
      if (x + 1 < picture.cols && y + 1 < picture.rows) {
        const cv::Vec3b a = picture.at<cv::Vec3b>(y, x + 1), b = picture.at<cv::Vec3b>(y + 1, x);
        int step = 0;
        for (int c = 0; c < 3; ++c) step += std::abs(p[c] - a[c]) + std::abs(p[c] - b[c]);
        edges += step > 48;
      }
    }
  Spread s;
  const double pixels = static_cast<double>(picture.total());
  for (const int count : bins) s.colours += count >= 0.01 * pixels;
  s.edges = edges / pixels;
  return s;
}

// The pictures the screens show as pictures of a thing: the Find tab's channel tiles and topic
// icons, the banners and activities, the goods list's promotion banner, the shops' pictures and
// environment photos, the group deals' covers, the tutorials' goods and the start advertisement.
TEST(DevServiceSeed, PicturesOfThingsAreNoSwatches) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::map<std::string, std::string> shownBy;  // picture id -> where it is shown
  auto shown = [&](const json& list, const char* key, const std::string& where) {
    for (const auto& e : list)
      if (e.contains(key) && e[key].is_string()) shownBy.emplace(e[key].get<std::string>(), where);
  };
  shown(data["channels"], "picture", "channel tile");
  shown(data["topics"], "picture", "topic icon");
  shown(data["banners"], "picture", "banner");
  shown(data["home"]["banners"], "picture", "Home banner");
  shown(data["home"]["activities"], "picture", "activity");
  shown(data["goods"]["banners"], "picture", "goods list banner");
  shown(data["stores"], "picture", "shop picture");
  shown(data["shops"]["stores"], "picture", "shop picture");
  shown(data["shops"]["env"], "picture", "environment photo");
  shown(data["shops"]["deals"], "cover", "deal cover");
  shownBy.emplace(data["start_ad"].value("file_id", ""), "start advertisement");
  for (const auto& article : data["tutorials"]["articles"])
    for (const auto& block : article["slide"]) {
      if (block.value("type", "") == "url") shownBy.emplace(block.value("image_id", ""), "tutorial goods");
      for (const auto& inner : block.value("meta_list", json::array()))
        if (inner.value("type", "") == "url") shownBy.emplace(inner.value("image_id", ""), "tutorial goods");
    }
  size_t checked = 0;
  for (const auto& p : data["pictures"]) {
    const auto where = shownBy.find(p["id"].get<std::string>());
    if (where == shownBy.end()) continue;
    const std::string file = p["file"];
    const cv::Mat picture = cv::imread(kSeed + "/" + file, cv::IMREAD_COLOR);
    ASSERT_FALSE(picture.empty()) << file;
    const Spread s = spreadOf(picture);
    EXPECT_TRUE(s.colours >= 3 && s.edges >= 0.002)
        << where->second << " " << p["id"] << " (" << file << "): " << s.colours << " colours, " << s.edges * 100
        << " % of it on an edge: a swatch";
    ++checked;
  }
  EXPECT_GE(checked, 30u);
}

// Home's carousel is advertisements: each banner's picture is its own (no post's photo, no other
// banner's) and carries its words in the title pink on its left, beside the fingertips.
TEST(DevServiceSeed, HomeBannersAreAdvertisementsWithTheirWords) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::set<std::string> postPictures, seen;
  for (const auto& post : data["posts"])
    for (const auto& id : post.value("pictures", json::array())) postPictures.insert(id.get<std::string>());
  std::map<std::string, std::string> files;
  for (const auto& p : data["pictures"]) files[p["id"]] = p["file"];
  ASSERT_FALSE(data["home"]["banners"].empty());
  for (const auto& b : data["home"]["banners"]) {
    const std::string id = b.value("picture", ""), title = b.value("title", "");
    EXPECT_FALSE(postPictures.count(id)) << title << ": a post's photo, not an advertisement";
    EXPECT_TRUE(seen.insert(id).second) << title << ": the picture of another banner";
    const cv::Mat picture = cv::imread(kSeed + "/" + files[id], cv::IMREAD_COLOR);
    ASSERT_FALSE(picture.empty()) << title;
    const cv::Mat left = picture(cv::Rect(0, 0, picture.cols * 2 / 5, picture.rows));
    cv::Mat pink;
    cv::inRange(left, cv::Scalar(82, 41, 225), cv::Scalar(142, 101, 255), pink);  // about (255, 71, 112)
    EXPECT_GT(cv::countNonZero(pink), left.total() / 100) << title << ": no words in the title's pink";
  }
}

// A user's avatar is a portrait, as the Me page and the profile show it cut to a disc: within
// the disc a face's skin and darker hair (or eyes), and no two users share one; a swatch of a
// design, such as the sample account's plain pink, has neither.
TEST(DevServiceSeed, EachUsersAvatarIsAPortraitOfItsOwn) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::map<std::string, std::string> files;
  for (const auto& p : data["pictures"]) files[p["id"]] = p["file"];
  std::set<std::string> seen;
  ASSERT_GE(data["users"].size(), 2u);
  for (const auto& u : data["users"]) {
    const std::string nick = u.value("user_nick", ""), file = files[u.value("user_image", "")];
    EXPECT_TRUE(seen.insert(file).second) << nick << ": the avatar of another user";
    const cv::Mat picture = cv::imread(kSeed + "/" + file, cv::IMREAD_COLOR);
    ASSERT_FALSE(picture.empty()) << nick << " (" << file << ")";
    const double r = picture.cols / 2.0;
    int disc = 0, skin = 0, dark = 0;
    for (int y = 0; y < picture.rows; ++y)
      for (int x = 0; x < picture.cols; ++x) {
        if (std::hypot(x + 0.5 - r, y + 0.5 - r) > r) continue;
        ++disc;
        const cv::Vec3b p = picture.at<cv::Vec3b>(y, x);  // blue, green, red
        skin += p[2] >= 200 && p[2] > p[1] && p[1] > p[0] && p[2] - p[0] >= 25 && p[2] - p[0] <= 100;
        dark += 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2] < 100;
      }
    EXPECT_GT(skin, disc / 12) << nick << " (" << file << "): no face";
    EXPECT_GT(dark, disc / 40) << nick << " (" << file << "): no hair";
  }
}

// A goods page's pictures, swiped, show the style it is named after: every photo of a goods is of
// the design of its first, each of another hand.
TEST(DevServiceSeed, EachGoodsPicturesShowItsOwnDesign) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::map<std::string, std::string> files;
  for (const auto& p : data["pictures"]) files[p["id"]] = p["file"];
  const auto designOf = [&](const std::string& id) {
    const std::string name = files[id].substr(files[id].rfind('/') + 1);
    return name.substr(0, name.find("-hand-"));
  };
  size_t checked = 0;
  for (const auto* list : {&data["shops"]["goods"], &data["goods"]["more_goods"]})
    for (const auto& g : *list) {
      const auto& pictures = g["pictures"];
      ASSERT_FALSE(pictures.empty()) << g["title"];
      std::set<std::string> hands;
      for (const auto& id : pictures) {
        EXPECT_EQ(designOf(id), designOf(pictures[0])) << g["title"] << " (" << g["id"] << "): " << files[id];
        hands.insert(files[id]);
      }
      EXPECT_EQ(hands.size(), pictures.size()) << g["title"] << " (" << g["id"] << "): one photo twice";
      ++checked;
    }
  EXPECT_GE(checked, 70u);
}

// The goods list shows its promotion banner as the 640 x 100 picture it asks the image server
// for: a picture of other proportions is cut down to a strip of it, words and all.
TEST(DevServiceSeed, TheGoodsListBannerIsDrawnInTheStripsProportions) {
  const json data = seed();
  ASSERT_TRUE(data.is_object());
  std::map<std::string, json> pictures;
  for (const auto& p : data["pictures"]) pictures[p["id"].get<std::string>()] = p;
  ASSERT_FALSE(data["goods"]["banners"].empty());
  for (const auto& b : data["goods"]["banners"]) {
    const std::string id = b["picture"];
    ASSERT_TRUE(pictures.count(id)) << id;
    const json& p = pictures[id];
    EXPECT_EQ(p["width"].get<int64_t>() * 100, p["height"].get<int64_t>() * 640)
        << id << " is " << p["width"] << " x " << p["height"] << " (" << p["file"] << ")";
  }
}

// No sample photo carries a phone's watermark: neither the pictures the service serves nor the
// camera's sample photos show the stamp (cut from a photo that had it) anywhere.
TEST(DevServiceSeed, NoSamplePhotoCarriesAWatermark) {
  const cv::Mat stamp = cv::imread(lqtest::fixturePath("stamps/phone-watermark.png"), cv::IMREAD_GRAYSCALE);
  ASSERT_FALSE(stamp.empty());
  size_t checked = 0;
  for (const std::string& folder : {kSeed + "/pictures", std::string(LACQUER_SOURCE_DIR) + "/resources/samples"})
    for (const auto& name : kit::fs::list(folder)) {
      if (kit::fs::pathExtension(name) != "jpg") continue;
      const cv::Mat photo = cv::imread(kit::fs::join(folder, name), cv::IMREAD_GRAYSCALE);
      ASSERT_FALSE(photo.empty()) << name;
      if (photo.cols < stamp.cols || photo.rows < stamp.rows) continue;
      cv::Mat match;
      cv::matchTemplate(photo, stamp, match, cv::TM_CCOEFF_NORMED);
      double most = 0;
      cv::minMaxLoc(match, nullptr, &most);
      EXPECT_LT(most, 0.5) << kit::fs::join(folder, name) << " shows the watermark (match " << most << ")";
      ++checked;
    }
  EXPECT_GE(checked, 10u);
}

}  // namespace
