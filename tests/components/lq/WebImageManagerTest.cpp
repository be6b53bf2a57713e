/*
 * Runs the image manager, downloader and cache against a loopback HTTP service and counts the
 * requests that arrive there, which tells a cache hit from a download. A load tries memory, then
 * the disk, then the network, and its completion names the cache that answered, or None for a
 * download. Disk and network results arrive while runUntil is running, so tests wait on flags set
 * by callbacks; memory hits and remembered failures complete within the call. Other tests use the
 * cache alone or watch the process-wide count of requests in flight.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/core/Notification.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Application.h"
#include "lq/Requests.h"
#include "lq/images/ImageCache.h"
#include "lq/images/ImageDownloader.h"
#include "lq/images/WebImageManager.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"

namespace {

using lq::ImageCacheType;

// Encodes a picture of one colour. The channels are in the order blue, green, red, alpha, so {0,
// 0, 255, 255} is opaque red. Both the image and its PNG form are dereferenced unchecked, so the
// size must be one that can be encoded.
std::string pngOf(int w, int h, cv::Scalar bgra) {
  auto image = kit::imageFromMat(cv::Mat(h, w, CV_8UC4, bgra));
  return *kit::pngRepresentation(*image);
}

// What a completion delivered. The done flag tells "not called yet" from a call that brought no
// image.
struct Outcome {
  bool done = false;
  kit::ImagePtr image;
  std::optional<kit::Error> error;
  ImageCacheType type = ImageCacheType::None;
};

// Each test gets its own service, cache, downloader and manager, so remembered failures and
// request counts start afresh, while the cache folder has the same name each time.
class WebImage : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_shared<lq::ImageCache>(kit::fs::join(kit::Sandbox::caches(), "images-test"));
    downloader = std::make_shared<lq::ImageDownloader>();
    downloader->setUserAgentProvider([] { return std::string("lacquer-test-agent"); });
    manager = std::make_shared<lq::WebImageManager>(cache, downloader);
    service.on("/a.png", {200, pngOf(6, 4, {0, 0, 255, 255}), "image/png"});
    service.on("/b.png", {200, pngOf(3, 3, {255, 0, 0, 255}), "image/png"});
    // Status and content type claim a good picture, so the failure has to come from decoding the
    // bytes.
    service.on("/broken.png", {200, "not a picture", "image/png"});
  }
  // Lets queued disk work finish before the objects go away, so that no late write lands in the
  // folder the next test also uses.
  void TearDown() override { cache->waitForDisk(); }

  // Starts a load and returns at once; a caller can look at done right away to see whether it
  // completed within the call. The completion holds the outcome by shared pointer, so it may
  // safely arrive after the caller has dropped its own.
  std::shared_ptr<Outcome> load(const std::string& path, unsigned options = 0) {
    auto out = std::make_shared<Outcome>();
    manager->downloadImageWithURL(
        service.baseUrl() + path.substr(1), options, nullptr,
        [out](kit::ImagePtr image, std::optional<kit::Error> error, ImageCacheType type, bool, const std::string&) {
          *out = Outcome{true, image, error, type};
        });
    return out;
  }
  // A timeout is recorded as a failure but does not end the test. The outcome then comes back with
  // done still false and no image, which is why callers assert on the image or error before using
  // it.
  std::shared_ptr<Outcome> loadAndWait(const std::string& path, unsigned options = 0) {
    auto out = load(path, options);
    EXPECT_TRUE(lqtest::runUntil([&] { return out->done; }, 10)) << path;
    return out;
  }

  // Members are destroyed in reverse order, so the service declared first outlives the manager,
  // downloader and cache that talk to it.
  lqtest::LoopbackService service;
  std::shared_ptr<lq::ImageCache> cache;
  std::shared_ptr<lq::ImageDownloader> downloader;
  std::shared_ptr<lq::WebImageManager> manager;
};

TEST_F(WebImage, DownloadsOnceThenServesFromMemoryAndDisk) {
  auto first = loadAndWait("/a.png");
  ASSERT_TRUE(first->image);
  EXPECT_EQ(first->image->pixelWidth(), 6);
  EXPECT_EQ(first->type, ImageCacheType::None);
  ASSERT_EQ(service.requestCount("/a.png"), 1u);
  EXPECT_EQ(service.requests()[0].header("User-Agent"), "lacquer-test-agent");
  EXPECT_TRUE(manager->cachedImageExistsForURL(service.baseUrl() + "a.png"));

  auto second = load("/a.png");
  EXPECT_TRUE(second->done) << "a picture in memory is handed over at once";
  EXPECT_EQ(second->type, ImageCacheType::Memory);

  // Both steps are needed to force a disk hit: clearing memory removes the faster answer, and
  // waiting makes sure the first load's file has been written.
  cache->clearMemory();
  cache->waitForDisk();
  auto third = loadAndWait("/a.png");
  EXPECT_EQ(third->type, ImageCacheType::Disk);
  ASSERT_TRUE(third->image);
  EXPECT_EQ(third->image->pixelHeight(), 4);
  EXPECT_EQ(service.requestCount("/a.png"), 1u) << "cache hits send no second request";

  // The picture is in memory and on disk by now, yet the refresh option goes to the network and
  // reports None.
  auto refreshed = loadAndWait("/a.png", lq::WebImageRefreshCached);
  EXPECT_EQ(refreshed->type, ImageCacheType::None);
  EXPECT_EQ(service.requestCount("/a.png"), 2u) << "refresh asks the service again";
}

TEST_F(WebImage, CorruptDiskEntryReadsAsMissingAndIsRefetched) {
  std::string url = service.baseUrl() + "a.png";
  ASSERT_TRUE(kit::fs::writeFileAtomic(cache->defaultCachePathForKey(url), "garbage bytes"));
  // The existence check does not decode, so it says true for garbage. The load below does decode,
  // finds no picture and falls through to the network.
  EXPECT_TRUE(manager->diskImageExistsForURL(url));
  auto out = loadAndWait("/a.png");
  ASSERT_TRUE(out->image);
  EXPECT_FALSE(out->error);
  EXPECT_EQ(service.requestCount("/a.png"), 1u);
  // Wait first, so that the new file is in place; then clear memory, so that the picture read next
  // can come from nowhere but the disk.
  cache->waitForDisk();
  cache->clearMemory();
  auto stored = cache->imageFromDiskCacheForKey(url);
  ASSERT_TRUE(stored) << "the good picture replaced the corrupt file";
  EXPECT_EQ(stored->pixelWidth(), 6);
}

TEST_F(WebImage, FailedUrlIsNotAskedAgainUnlessRetryIsAsked) {
  // No answer is registered for this path, so the load ends in an error and the manager remembers
  // the URL as failed.
  auto first = loadAndWait("/missing.png");
  ASSERT_TRUE(first->error);
  EXPECT_FALSE(first->image);
  EXPECT_EQ(service.requestCount("/missing.png"), 1u);

  auto second = load("/missing.png");
  EXPECT_TRUE(second->done);
  ASSERT_TRUE(second->error);
  EXPECT_EQ(second->error->code, -1100);
  EXPECT_EQ(service.requestCount("/missing.png"), 1u);

  // From here on the service would answer well, so the remembered failure is the one thing in the
  // way. The retry option steps over it, and the success takes the URL off the failed list.
  service.on("/missing.png", {200, pngOf(2, 2, {1, 2, 3, 255}), "image/png"});
  auto retried = loadAndWait("/missing.png", lq::WebImageRetryFailed | lq::WebImageLowPriority);
  ASSERT_TRUE(retried->image);
  EXPECT_EQ(service.requestCount("/missing.png"), 2u);
  EXPECT_FALSE(manager->isFailedURL(service.baseUrl() + "missing.png"));

  auto broken = loadAndWait("/broken.png");
  ASSERT_TRUE(broken->error) << "bytes that are no picture fail the load";
  EXPECT_EQ(broken->error->code, kit::url_error::kCannotDecodeContentData);
  EXPECT_TRUE(manager->isFailedURL(service.baseUrl() + "broken.png"));
}

TEST_F(WebImage, ConcurrentLoadsShareOneDownloadAndCancelDropsOnlyItsCompletion) {
  int cancelledCalls = 0;
  // The first load is cancelled before the loop runs, so neither completion can have fired yet.
  // The second has joined the same download, which must therefore go on for its sake.
  auto op =
      manager->downloadImageWithURL(service.baseUrl() + "b.png", 0, nullptr, [&](auto&&...) { ++cancelledCalls; });
  auto other = load("/b.png");
  op->cancel();
  EXPECT_TRUE(op->isCancelled());
  ASSERT_TRUE(lqtest::runUntil([&] { return other->done; }, 10));
  EXPECT_TRUE(other->image);
  EXPECT_EQ(cancelledCalls, 0);
  EXPECT_EQ(service.requestCount("/b.png"), 1u);
  // Checks that the cancelled operation is not left registered as running.
  EXPECT_FALSE(manager->isRunning());
}

TEST_F(WebImage, WaitingDownloadsStartByPriority) {
  // With one slot, a.png starts at once while b.png and c.png wait. The high priority lets c.png
  // overtake b.png although it was queued later.
  downloader->setMaxConcurrentDownloads(1);
  service.on("/c.png", {200, pngOf(1, 1, {0, 0, 0, 255}), "image/png"});
  int done = 0;
  auto count = [&](auto&&...) { ++done; };
  downloader->downloadImageWithURL(service.baseUrl() + "a.png", 0, nullptr, count);
  downloader->downloadImageWithURL(service.baseUrl() + "b.png", lq::WebImageLowPriority, nullptr, count);
  downloader->downloadImageWithURL(service.baseUrl() + "c.png", lq::WebImageHighPriority, nullptr, count);
  // Waiting downloads are part of the count, not just the one that is running.
  EXPECT_EQ(downloader->currentDownloadCount(), 3u);
  ASSERT_TRUE(lqtest::runUntil([&] { return done == 3; }, 10));
  auto requests = service.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "/a.png");
  EXPECT_EQ(requests[1].path, "/c.png");
  EXPECT_EQ(requests[2].path, "/b.png");
}

TEST(ImageCacheStore, KeyedStoreReadRemoveAndMemoryWarning) {
  lq::ImageCache cache(kit::fs::join(kit::Sandbox::caches(), "store-test"));
  auto image = kit::imageFromMat(cv::Mat(5, 7, CV_8UC4, cv::Scalar(10, 20, 30, 255)));
  cache.storeImage(image, "adImage");
  EXPECT_TRUE(cache.diskImageExistsWithKey("adImage")) << "a stored key exists at once";
  EXPECT_EQ(cache.imageFromMemoryCacheForKey("adImage"), image);

  kit::NotificationCenter::defaultCenter().post(kit::kApplicationDidReceiveMemoryWarningNotification);
  EXPECT_FALSE(cache.imageFromMemoryCacheForKey("adImage")) << "a memory warning frees memory";
  // This read comes before waitForDisk, so the picture must be found even if its write is still
  // queued.
  auto fromDisk = cache.imageFromDiskCacheForKey("adImage");
  ASSERT_TRUE(fromDisk) << "and keeps the disk";
  EXPECT_EQ(fromDisk->pixelWidth(), 7);
  // The count and size are taken from the disk, so the queued write has to be finished first.
  cache.waitForDisk();
  EXPECT_EQ(cache.getDiskCount(), 1u);
  EXPECT_GT(cache.getSize(), 0u);

  cache.removeImageForKey("adImage");
  EXPECT_FALSE(cache.diskImageExistsWithKey("adImage"));
  EXPECT_FALSE(cache.imageFromDiskCacheForKey("adImage"));

  ASSERT_TRUE(kit::fs::writeFileAtomic(cache.defaultCachePathForKey("bad"), "\x89PNG broken"));
  EXPECT_FALSE(cache.imageFromDiskCacheForKey("bad"));
  EXPECT_FALSE(cache.diskImageExistsWithKey("bad")) << "a file that does not decode is removed";

  cache.storeImage(image, "x");
  cache.storeImage(image, "y");
  // No wait separates the stores from the clearing, so their writes may still be queued. The count
  // is checked before and after waiting, because a late write would show up only in the second
  // check.
  cache.clearDisk();
  EXPECT_EQ(cache.getDiskCount(), 0u);
  cache.waitForDisk();
  EXPECT_EQ(cache.getDiskCount(), 0u) << "writes waiting when the disk was cleared are dropped";

  // The scale is read from the @2x or @3x mark, whether an extension, a query or nothing follows
  // it; without a mark it is 1.
  EXPECT_EQ(lq::ImageCache::scaleForKey("http://h/p/a@2x.png?x=1"), 2);
  EXPECT_EQ(lq::ImageCache::scaleForKey("http://h/p/a@3x"), 3);
  EXPECT_EQ(lq::ImageCache::scaleForKey("http://h/p/a.png"), 1);
}

TEST(ImageCacheStore, MemoryIsBoundedByPixelBytes) {
  lq::ImageCache cache(kit::fs::join(kit::Sandbox::caches(), "bounded"));
  // Room for two pictures: 10 x 10 pixels at 4 bytes make 400, so the limit is 800. The third
  // store would reach 1200 and pushes out "a".
  cache.setMaxMemoryCost(2 * 10 * 10 * 4);
  for (const char* key : {"a", "b", "c"}) {
    // The last argument keeps the pictures off the disk, so this test is about memory alone.
    cache.storeImage(kit::imageFromMat(cv::Mat(10, 10, CV_8UC4, cv::Scalar::all(0))), key, false);
  }
  EXPECT_FALSE(cache.imageFromMemoryCacheForKey("a")) << "the least recently used goes first";
  EXPECT_TRUE(cache.imageFromMemoryCacheForKey("b"));
  EXPECT_TRUE(cache.imageFromMemoryCacheForKey("c"));
  EXPECT_LE(cache.memoryCost(), cache.maxMemoryCost());
}

}  // namespace

namespace {

// A host calls the screen settled only when no request is left in the whole process.
TEST_F(WebImage, DownloadsAndDiskReadsCountAsInFlightUntilDecodedOrCancelled) {
  // The count belongs to the whole process, so the numbers below hold only if earlier work has
  // been counted out completely.
  ASSERT_EQ(lq::requests::inFlight(), 0u);
  bool done = false;
  downloader->downloadImageWithURL(service.baseUrl() + "a.png", 0, nullptr,
                                   [&](kit::ImagePtr, const std::string&, std::optional<kit::Error>, bool) {
                                     EXPECT_EQ(lq::requests::inFlight(), 0u) << "counted out before its callbacks";
                                     done = true;
                                   });
  EXPECT_EQ(lq::requests::inFlight(), 2u) << "the download and its HTTP request";
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  EXPECT_EQ(lq::requests::inFlight(), 0u);

  // Read back from the disk, a picture is in flight until it is handed on.
  bool fromDisk = false;
  lq::ImageCache disk(kit::fs::join(kit::Sandbox::caches(), "read-back"));
  disk.storeImage(kit::imageFromMat(cv::Mat(4, 4, CV_8UC4, cv::Scalar(0, 0, 255, 255))), "k", true);
  // Without this the query would be answered from memory and never become a disk read.
  disk.clearMemory();
  disk.queryDiskCacheForKey("k", [&](kit::ImagePtr image, lq::ImageCacheType type) {
    EXPECT_TRUE(image);
    EXPECT_EQ(type, lq::ImageCacheType::Disk);
    EXPECT_EQ(lq::requests::inFlight(), 0u) << "counted out before its callback";
    fromDisk = true;
  });
  // One and not two as for the download, since a disk read has no HTTP request beneath it.
  EXPECT_EQ(lq::requests::inFlight(), 1u);
  ASSERT_TRUE(lqtest::runUntil([&] { return fromDisk; }, 10));
  EXPECT_EQ(lq::requests::inFlight(), 0u);

  // The 0.5 delays the answer, so the cancel below meets a download that is still under way. The
  // missing completion shows that a download may be started without one.
  service.on("/slow.png", {200, pngOf(2, 2, {0, 255, 0, 255}), "image/png", {}, 0.5});
  auto token = downloader->downloadImageWithURL(service.baseUrl() + "slow.png", 0, nullptr, nullptr);
  EXPECT_EQ(lq::requests::inFlight(), 2u);
  downloader->cancel(token);
  // Both the download and its HTTP request are counted out inside cancel itself; the loop does not
  // run in between.
  EXPECT_EQ(lq::requests::inFlight(), 0u);
}

}  // namespace
