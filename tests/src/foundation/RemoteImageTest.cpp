/*
 * Checks that a picture download identifies itself with the service's user agent, first by the
 * text built from a preset device model and system version, then by the header a loopback server
 * receives.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "foundation/ImageDownloader+UserAgent.h"
#include "foundation/VZStringUtil.h"
#include "kit/Device.h"
#include "kit/FileSystem.h"
#include "kit/ImageCV.h"
#include "kit/Sandbox.h"
#include "lq/ImageDownloader.h"
#include "lq/WebImageManager.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"

namespace {

TEST(ImageDownloaderUserAgent, ImageRequestsCarryTheServiceUserAgent) {
  installImageDownloaderUserAgent();
  kit::Device::current().setModelForTests("iPhone5,2");
  kit::Device::current().setSystemVersionForTests("9.3.2");
  auto downloader = std::make_shared<lq::ImageDownloader>();
  EXPECT_EQ(fetchUserAgent(*downloader), VZStringUtil::fetchUserAgent());
  EXPECT_EQ(fetchDevicePlatform(*downloader), "iPhone5,2");
  // The version is printed as a number with six decimals, so "9.3.2" appears as 9.300000.
  EXPECT_EQ(downloader->userAgent(), "lacquer 2.3.1;iOS(iPhone5,2 9.300000)");

  lqtest::LoopbackService service;
  auto png = kit::pngRepresentation(*kit::imageFromMat(cv::Mat(2, 2, CV_8UC4, cv::Scalar::all(255))));
  service.on("/p.png", {200, *png, "image/png"});
  // A header set by the caller before the download starts must not replace the service's own; the
  // request received below shows which one was sent.
  downloader->setValueForHTTPHeaderField("someone-else", "User-Agent");
  bool done = false;
  downloader->downloadImageWithURL(service.baseUrl() + "p.png", 0, nullptr, [&](auto&&...) { done = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  ASSERT_EQ(service.requestCount(), 1u);
  EXPECT_EQ(service.requests()[0].header("User-Agent"), VZStringUtil::fetchUserAgent()) << "set last, it wins";
}

}  // namespace
