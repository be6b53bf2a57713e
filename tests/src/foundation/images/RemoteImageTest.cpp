/*
 * Checks pictures fetched by URL into image views and buttons, the user agent sent with them, and
 * the defaults of the widget factory. The RemoteImages fixture serves one 5 × 3 PNG from a
 * loopback server, and placeholders are 1 or 2 pixels wide, so a width of 5 means that the
 * download arrived. Downloads finish while runUntil runs the loop, so what a view shows at once is
 * checked before that call. Request counts show whether a picture came from the server or the
 * cache.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "foundation/images/ImageDownloader+UserAgent.h"
#include "foundation/images/UIButton+WebImage.h"
#include "foundation/images/UIImageView+Extensions.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/images/VZCustomImageView.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Device.h"
#include "lq/images/ImageDownloader.h"
#include "lq/images/WebImageManager.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"

namespace {

TEST(ImageDownloaderUserAgent, ImageRequestsCarryTheServiceUserAgent) {
  // Done before the downloader is created, so the new downloader already starts out with the
  // service's text.
  installImageDownloaderUserAgent();
  kit::Device::current().setModelForTests("iPhone5,2");
  kit::Device::current().setSystemVersionForTests("9.3.2");
  auto downloader = std::make_shared<lq::ImageDownloader>();
  EXPECT_EQ(fetchUserAgent(*downloader), VZStringUtil::fetchUserAgent());
  EXPECT_EQ(fetchDevicePlatform(*downloader), "iPhone5,2");
  // The model and version set above make this text predictable; of the version, 9.3 is kept and
  // printed with six decimals.
  EXPECT_EQ(downloader->userAgent(), "lacquer 2.3.1;iOS(iPhone5,2 9.300000)");

  lqtest::LoopbackService service;
  auto png = kit::pngRepresentation(*kit::imageFromMat(cv::Mat(2, 2, CV_8UC4, cv::Scalar::all(255))));
  service.on("/p.png", {200, *png, "image/png"});
  downloader->setValueForHTTPHeaderField("someone-else", "User-Agent");
  bool done = false;
  // The callback takes whatever arguments it is given, as the test needs to know just that the
  // download ended.
  downloader->downloadImageWithURL(service.baseUrl() + "p.png", 0, nullptr, [&](auto&&...) { done = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  // Exactly one request makes the first entry below the picture's own.
  ASSERT_EQ(service.requestCount(), 1u);
  EXPECT_EQ(service.requests()[0].header("User-Agent"), VZStringUtil::fetchUserAgent()) << "set last, it wins";
}

// The fixed colour does not matter; tests compare sizes and object identity.
kit::ImagePtr solid(int w, int h) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, cv::Scalar(1, 2, 3, 255)));
}

// A new fixture object is built for each test, so the service's request count starts afresh every
// time.
class RemoteImages : public ::testing::Test {
 protected:
  void SetUp() override {
    service.on("/p.png", {200, *kit::pngRepresentation(*solid(5, 3)), "image/png"});
    // The base URL ends with a slash, so "p.png" is joined to it without one and meets the
    // "/p.png" route.
    url = service.baseUrl() + "p.png";
  }
  lqtest::LoopbackService service;
  std::string url;
};

TEST_F(RemoteImages, ImageViewShowsThePlaceholderThenThePicture) {
  auto view = kit::make<kit::ImageView>();
  view->initWithFrame({0, 0, 50, 50});
  auto current = solid(1, 1);
  view->setImage(current);
  // Without a URL even the placeholder is not used.
  imageWithUrlStr(view, std::nullopt, solid(2, 2));
  EXPECT_EQ(view->image(), current) << "no URL: the view keeps its image, nothing is asked";

  auto placeholder = solid(2, 2);
  imageWithUrlStr(view, url, placeholder);
  // Has to come before the wait below, during which the picture replaces the placeholder.
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(lqtest::runUntil([&] { return view->image() != placeholder; }, 10));
  EXPECT_EQ(view->image()->pixelWidth(), 5);
  ASSERT_EQ(service.requestCount(), 1u);
  EXPECT_EQ(service.requests()[0].header("User-Agent"), VZStringUtil::fetchUserAgent());

  int64_t received = -1;
  bool completed = false;
  // A second view asks for the same URL, relying on the download above having filled the cache.
  // There is no wait before the check, so the completion block must have run before the call
  // returned, and the count stays at one request.
  auto second = kit::make<kit::ImageView>();
  second->initWithFrame({});
  imageWithUrlStr(
      second, url, nullptr, [&](int64_t got, int64_t) { received = got; },
      [&](kit::ImagePtr image, auto&&...) { completed = image != nullptr; });
  EXPECT_TRUE(completed) << "a cached picture arrives at once";
  EXPECT_EQ(service.requestCount(), 1u);
  (void)received;
}

TEST_F(RemoteImages, ButtonsGetTheirStatesImage) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // As with image views, no URL means that the placeholder is not set either.
  imageWithUrlStr(button, std::nullopt, solid(2, 2));
  EXPECT_FALSE(button->imageForState(kit::ControlStateNormal));
  imageWithUrlStr(button, url, solid(2, 2));
  // The condition reads the image without a null check. That relies on the placeholder, 2 pixels
  // wide, being in place from the call on.
  ASSERT_TRUE(lqtest::runUntil([&] { return button->imageForState(kit::ControlStateNormal)->pixelWidth() == 5; }, 10));
  bool done = false;
  // Images are held per state: this call is for the selected state and is checked there. No
  // placeholder is given, so the test waits for the completion block.
  imageWithUrlStr(button, url, nullptr, kit::ControlStateSelected, [&](auto&&...) { done = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  EXPECT_EQ(button->imageForState(kit::ControlStateSelected)->pixelWidth(), 5);
}

TEST(ImageViewExtensions, SetImageGraduallyEndsOpaque) {
  auto view = kit::make<kit::ImageView>();
  view->initWithFrame({0, 0, 10, 10});
  // Starts below 1 so that the final value must come from the fade and not from the view's
  // default.
  view->setAlpha(0.3);
  auto image = solid(3, 3);
  setImageGradually(view, image);
  EXPECT_EQ(view->image(), image);
  // The fade follows the test clock; no real time passes.
  lqtest::clock().advance(0.1);
  EXPECT_EQ(view->alpha(), 1);
}

TEST(Widgets, FactoryDefaultsAndCustomImageView) {
  // With both optional arguments left out, the label falls back to a clear background and black
  // text.
  auto label = CreateWidget::createLabelWith({1, 2, 3, 4}, 13, std::nullopt, std::nullopt);
  EXPECT_EQ(label->frame(), (kit::Rect{1, 2, 3, 4}));
  EXPECT_EQ(label->font(), kit::Font::named("FZLanTingHeiS-EL-GB", 13));
  EXPECT_EQ(label->backgroundColor(), kit::Color::clearColor());
  EXPECT_EQ(label->textColor(), kit::Color::blackColor());

  int taps = 0;
  // A missing, blank or literal "null" title counts as no title, while colour, corner radius and
  // clipping are set regardless.
  for (std::optional<std::string> title : {std::optional<std::string>(), std::optional<std::string>(""),
                                           std::optional<std::string>("  "), std::optional<std::string>("null")}) {
    auto button = CreateWidget::createButtonWithFrame(
        {0, 0, 80, 30}, title, kit::Color::redColor(), kit::Font::named("FZLanTingHeiS-EL-GB", 15), [&] { ++taps; },
        nullptr);
    EXPECT_FALSE(button->titleForState(kit::ControlStateNormal).has_value());
    EXPECT_EQ(button->titleColorForState(kit::ControlStateNormal), kit::Color::redColor());
    EXPECT_EQ(button->layer()->cornerRadius(), 3);
    EXPECT_TRUE(button->clipsToBounds());
  }
  auto titled = CreateWidget::createButtonWithFrame(
      {0, 0, 80, 30}, std::string("确定"), std::nullopt, kit::Font::named("FZLanTingHeiS-EL-GB", 15), [&] { ++taps; },
      nullptr);
  EXPECT_EQ(titled->titleForState(kit::ControlStateNormal), "确定");
  titled->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // The buttons in the loop share this counter but receive no event, so the single tap is from the
  // titled one.
  EXPECT_EQ(taps, 1);

  auto field = CreateWidget::createTextFieldWithFrame({0, 0, 100, 30}, 14, std::nullopt, kit::Color::grayColor(),
                                                      std::string("请输入手机号"));
  EXPECT_EQ(field->placeholder(), "请输入手机号");
  EXPECT_EQ(field->font().pointSize, 14);

  // An unknown name with no URL still yields a usable view: no image, a white background, and the
  // mode and interaction flag passed in.
  auto empty = CreateWidget::createImageViewWithFrame({0, 0, 10, 10}, std::nullopt, "no_such_image", std::nullopt,
                                                      int64_t(kit::ContentMode::ScaleAspectFit), false);
  EXPECT_FALSE(empty->image());
  EXPECT_EQ(empty->backgroundColor(), kit::Color::whiteColor());
  EXPECT_EQ(empty->contentMode(), kit::ContentMode::ScaleAspectFit);
  EXPECT_FALSE(empty->isUserInteractionEnabled());
  auto named =
      CreateWidget::createImageViewWithFrame({0, 0, 10, 10}, std::nullopt, "tishi_chacha@2x", std::nullopt, 0, true);
  EXPECT_TRUE(named->image());
  kit::Color accent = CreateWidget::getColor();
  EXPECT_EQ(accent.r8(), 251);
  EXPECT_EQ(accent.g8(), 43);
  EXPECT_EQ(accent.b8(), 93);

  // Set before the view is created, because init takes its content scale from the screen.
  kit::ScopedScreen screen({375, 667}, 3);
  auto custom = kit::make<VZCustomImageView>();
  custom->init();
  EXPECT_EQ(custom->contentMode(), kit::ContentMode::ScaleAspectFill);
  EXPECT_EQ(custom->contentScaleFactor(), 3);
  EXPECT_TRUE(custom->clipsToBounds());
  EXPECT_EQ(custom->autoresizingMask(), unsigned(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight));
}

// The name matches no resource, so the picture has to come from the URL. The view starts without
// an image and no placeholder is given, so a non-null image marks the end of the download.
TEST_F(RemoteImages, FactoryImageViewFallsBackToTheUrl) {
  auto view = CreateWidget::createImageViewWithFrame({0, 0, 10, 10}, std::nullopt, "missing", url, 0, false);
  ASSERT_TRUE(lqtest::runUntil([&] { return view->image() != nullptr; }, 10));
  EXPECT_EQ(view->image()->pixelWidth(), 5);
}

}  // namespace
