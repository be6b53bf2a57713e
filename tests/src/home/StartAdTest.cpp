/*
 * Runs the start-ad object against a loopback service that plays both the API and the image host,
 * to check what one launch leaves on disk for the next. A launch asks for an ad record, turns its
 * id and size into a picture address, stores the picture under that address and again under
 * kAdImageKey, and writes the address to a file. A later launch takes its readiness from that
 * stored copy, so a test sets the service's answer first, then launches, then polls until the
 * asynchronous work has landed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "home/VZStartAdObject.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Settings.h"
#include "kit/system/Reachability.h"
#include "lq/images/ImageCache.h"
#include "service/VZHomeService.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"

namespace {

using nlohmann::json;

// cv::Mat takes rows before columns, hence h before w, and the colour is in blue, green, red,
// alpha order: {0, 255, 0, 255} is opaque green.
std::string pngOf(int w, int h, cv::Scalar bgra) {
  return *kit::pngRepresentation(*kit::imageFromMat(cv::Mat(h, w, CV_8UC4, bgra)));
}

// Width and height are written as doubles on purpose: 750.0 has to come out as "750" in the
// picture address.
std::string record(const std::string& fileId) {
  return json{{"code", "1"},
              {"content",
               {{"ad_name", "spring"},
                {"file_id", fileId},
                {"url", "https://example.test/a"},
                {"width", 750.0},
                {"height", 1334.0}}}}
      .dump();
}

// Each launch is a fresh start-ad object and an empty memory cache over the same sandbox.
class StartAdTest : public ::testing::Test {
 protected:
  // The two pictures have the same size and differ in colour alone, red for abc and green for xyz,
  // so a pixel tells which one is shown. The 750_1334 in the path comes from the record, not from
  // the 4 by 6 picture.
  void SetUp() override {
    lqtest::useSigningKey();
    lqtest::useEnvironment({{"onLineApi", service.baseUrl()}, {"onLineImageApi", service.baseUrl() + "img/"}});
    service.on("img/abc_750_1334", {200, pngOf(4, 6, {0, 0, 255, 255}), "image/png"});
    service.on("img/xyz_750_1334", {200, pngOf(4, 6, {0, 255, 0, 255}), "image/png"});
  }

  // The old object and the memory cache go before defaultAdObject() builds the new one, so a
  // picture that is ready at once can only have come from disk. The request is merely started
  // here; its answer arrives while a later runUntil runs.
  std::shared_ptr<VZStartAdObject> launch() {
    kit::Singleton<VZStartAdObject>::reset();
    cache()->clearMemory();
    auto ad = VZStartAdObject::defaultAdObject();
    ad->requestNewStartAdImage();
    return ad;
  }
  // Runs until the record's answer was handled and the picture, if any, is stored.
  void settle(const std::shared_ptr<VZStartAdObject>& ad, const std::string& expectedKey) {
    // The ASSERT macros leave just this helper, so a timeout marks the test as failed but the
    // test's own lines still run.
    ASSERT_TRUE(lqtest::runUntil([&] { return ad->adInfoItem() && cache()->diskImageExistsWithKey(expectedKey); }, 10));
    ASSERT_TRUE(lqtest::runUntil([&] { return cache()->diskImageExistsWithKey(VZStartAdObject::kAdImageKey); }, 10));
  }
  void waitUntilAdImageRemoved() {
    ASSERT_TRUE(lqtest::runUntil([&] { return !cache()->diskImageExistsWithKey(VZStartAdObject::kAdImageKey); }, 10));
  }
  static std::shared_ptr<lq::ImageCache> cache() { return lq::ImageCache::sharedImageCache(); }
  // json::parse throws on text that is not JSON, so call this after a launch has written the file.
  static json addressFile() { return json::parse(*kit::fs::readFile(VZStartAdObject::addressFilePath())); }
  std::string address(const std::string& id) const { return service.baseUrl() + "img/" + id + "_750_1334"; }
  // The status belongs to a shared object, so a test that goes offline has to switch it back for
  // those that follow.
  static void setReachable(bool on) {
    kit::Reachability::shared().setStatusForTests(on ? kit::Reachability::Status::ReachableViaWiFi
                                                     : kit::Reachability::Status::NotReachable);
  }

  // gtest builds a new fixture for each test, so request counts start from zero.
  lqtest::LoopbackService service;
};

TEST_F(StartAdTest, AddressIsBaseIdWidthAndHeightAsWholeNumbers) {
  VZAdInfoItem item;
  item.file_id = "abc";
  item.width = 750.0;
  item.height = 1334.0;
  EXPECT_EQ(VZStartAdObject::imageAddressForItem(item), address("abc"));
  item.width = 0;
  EXPECT_EQ(VZStartAdObject::imageAddressForItem(item), std::nullopt);
  // The width is put back so that the missing id alone accounts for the empty result.
  item.width = 750;
  item.file_id.reset();
  EXPECT_EQ(VZStartAdObject::imageAddressForItem(item), std::nullopt);
}

TEST_F(StartAdTest, FirstLaunchStoresSecondShowsWithoutDownloadingNewIdReplaces) {
  service.onJson("mapi/get_start_ad_img", record("abc"));

  auto first = launch();
  EXPECT_FALSE(first->isFinished());  // nothing stored yet: the launch image shows
  settle(first, address("abc"));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(addressFile(), (json{{"adUrl", address("abc")}}));
  EXPECT_EQ(service.requestCount("/img/abc_750_1334"), 1u);
  // The record request has to come first, since the picture's address is known only from its
  // answer.
  EXPECT_EQ(service.requests()[0].method, "GET");
  EXPECT_EQ(first->adInfoItem()->ad_name, "spring");

  auto second = launch();
  ASSERT_TRUE(second->isFinished());  // ready at once, from the stored picture
  ASSERT_TRUE(second->adImage());
  EXPECT_EQ(second->adImage()->pixelWidth(), 4);
  // Waiting for the record matters: checked earlier, the count of 1 could hold merely because the
  // second launch had not got that far.
  ASSERT_TRUE(lqtest::runUntil([&] { return second->adInfoItem() != nullptr; }, 10));
  EXPECT_EQ(service.requestCount("/img/abc_750_1334"), 1u);  // no second download

  service.onJson("mapi/get_start_ad_img", record("xyz"));
  auto third = launch();
  settle(third, address("xyz"));
  ASSERT_TRUE(lqtest::runUntil([&] { return !cache()->diskImageExistsWithKey(address("abc")); }, 10));
  EXPECT_EQ(addressFile(), (json{{"adUrl", address("xyz")}}));
  // The picture of abc may still sit under kAdImageKey, in which case the second wait in settle()
  // passes at once. Waiting for the download and then for pending disk work makes sure the fourth
  // launch reads the new picture.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/img/xyz_750_1334") == 1; }, 10));
  cache()->waitForDisk();

  auto fourth = launch();  // the new picture shows from the following launch on
  ASSERT_TRUE(fourth->isFinished());
  cv::Mat shown = kit::matOf(*fourth->adImage());
  // Index 1 is the green channel; the red picture of abc would give 0 here.
  EXPECT_EQ(shown.at<cv::Vec4b>(0, 0)[1], 255);  // green: the picture of xyz
}

TEST_F(StartAdTest, OfflineLaunchShowsNoneAndDropsTheStoredPicture) {
  service.onJson("mapi/get_start_ad_img", record("abc"));
  settle(launch(), address("abc"));
  cache()->waitForDisk();

  setReachable(false);
  auto offline = launch();
  // The picture of abc is still stored when this launch begins, yet without a network it is not
  // offered.
  EXPECT_FALSE(offline->isFinished());
  waitUntilAdImageRemoved();
  EXPECT_EQ(service.requestCount("/mapi/get_start_ad_img"), 1u);  // nothing was sent

  setReachable(true);
  // The copy under kAdImageKey was removed while offline, so being online again does not help
  // until a new answer has been handled.
  auto back = launch();
  EXPECT_FALSE(back->isFinished());
}

TEST_F(StartAdTest, RefusedRecordDropsThePictureAndAnUnchangedAddressRestoresItWithoutDownloading) {
  service.onJson("mapi/get_start_ad_img", record("abc"));
  settle(launch(), address("abc"));

  service.onJson("mapi/get_start_ad_img", R"({"code":"0","msg":"off"})");
  auto refused = launch();
  // Readiness was settled from the disk before the refusal arrived, and the refusal does not take
  // it back.
  EXPECT_TRUE(refused->isFinished());  // this launch still shows what was stored
  waitUntilAdImageRemoved();
  EXPECT_FALSE(launch()->isFinished());

  // The record comes back with the same address: the picture kept for it is made ready again.
  service.onJson("mapi/get_start_ad_img", record("abc"));
  auto again = launch();
  // A refusal removes the copy under kAdImageKey but leaves the one under the picture's address,
  // which is enough to fill kAdImageKey again. That is why one download serves all four launches.
  settle(again, address("abc"));
  EXPECT_TRUE(again->isFinished());
  EXPECT_TRUE(again->adImage());
  EXPECT_EQ(service.requestCount("/img/abc_750_1334"), 1u);
}

TEST_F(StartAdTest, FailedDownloadDropsThePictureButNeverClearsReadiness) {
  service.onJson("mapi/get_start_ad_img", record("abc"));
  settle(launch(), address("abc"));

  service.onJson("mapi/get_start_ad_img", record("gone"));
  service.on("img/gone_750_1334", {404, "", "text/plain"});
  auto ad = launch();
  EXPECT_TRUE(ad->isFinished());
  // The 404 must have been asked for first; the stored copy is dropped as a result of it, while
  // the object keeps the picture it already holds in memory.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/img/gone_750_1334") == 1; }, 10));
  waitUntilAdImageRemoved();
  EXPECT_TRUE(ad->isFinished());
  EXPECT_TRUE(ad->adImage());
  // The address file follows the record, not the download: it names the new address although no
  // picture was stored for it.
  EXPECT_EQ(addressFile(), (json{{"adUrl", address("gone")}}));
}

TEST_F(StartAdTest, RecordWithoutPictureOrUnreadableAddressFileIsHandled) {
  kit::fs::writeFileAtomic(VZStartAdObject::addressFilePath(), "not a dictionary");
  service.onJson("mapi/get_start_ad_img", record("abc"));
  settle(launch(), address("abc"));
  EXPECT_EQ(addressFile(), (json{{"adUrl", address("abc")}}));

  // This record is accepted but has neither id nor size, so no address can be built from it.
  service.onJson("mapi/get_start_ad_img", R"({"code":"1","content":{"ad_name":"x"}})");
  auto ad = launch();
  ASSERT_TRUE(lqtest::runUntil([&] { return ad->adInfoItem() != nullptr; }, 10));
  waitUntilAdImageRemoved();
  EXPECT_EQ(addressFile(), (json{{"adUrl", address("abc")}}));  // untouched
}

TEST_F(StartAdTest, StoredPictureThatDoesNotDecodeIsNeverMarkedReady) {
  // The refusal keeps the service from supplying a good picture that would hide the result.
  service.onJson("mapi/get_start_ad_img", R"({"code":"0"})");
  const std::string file = cache()->defaultCachePathForKey(VZStartAdObject::kAdImageKey);
  kit::fs::createDirectory(kit::fs::deletingLastPathComponent(file));
  ASSERT_TRUE(kit::fs::writeFileAtomic(file, "not a picture"));
  // Proves that the cache finds the file, so the launch below is unready because decoding fails
  // and not because nothing is stored.
  ASSERT_TRUE(cache()->diskImageExistsWithKey(VZStartAdObject::kAdImageKey));
  auto ad = launch();
  EXPECT_FALSE(ad->isFinished());
  EXPECT_FALSE(ad->adImage());
}

TEST_F(StartAdTest, SwitchAndActivationRequestsCarryTheirFields) {
  service.onJson("adj/ad_switch", R"({"code":"1","content":{"show":1}})");
  service.onJson("adj/adactive", R"({"code":"1"})");
  auto user = kit::make<VZUserService>();
  user->init();
  json answer;
  user->checkShowAddsuccess([&](const std::string&, const json& r) { answer = r; }, nullptr);
  // The callback writes to a local by reference, so the test has to wait for it before going on.
  ASSERT_TRUE(lqtest::runUntil([&] { return !answer.is_null(); }, 10));
  EXPECT_EQ(answer["content"]["show"], 1);  // passed on unparsed
  EXPECT_EQ(service.requests().back().field("ver"), "3.1");

  auto home = kit::make<VZHomeService>();
  home->init();
  home->getAD(json::object(), nullptr, nullptr);  // nothing to report: nothing sent
  home->getAD(json{{"idfa", "A"}, {"other", "x"}}, nullptr, nullptr);
  // Two requests are the switch query and the one report that had an idfa; the empty call adds
  // none.
  ASSERT_TRUE(service.waitForRequests(2, 10));
  const auto report = service.requests().back();
  EXPECT_EQ(report.path, "/adj/adactive");
  EXPECT_EQ(report.field("idfa"), "A");
  EXPECT_FALSE(report.hasField("other"));
  EXPECT_FALSE(report.hasField("openudid"));
}

}  // namespace
