#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "GraphicsTestSupport.h"
#include "kit/controls/Button.h"
#include "kit/controls/Control.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Application.h"
#include "kit/views/VisualEffectView.h"
#include "kit/views/Window.h"
#include "platform/kit/screens/ShownNavigation.h"
#include "support/TestEnvironment.h"

namespace {

using kit::Color;
using kit::Rect;

const Color kBar = Color::hex(0xFF4770), kInk = Color::hex(0x333333), kWhite = Color::whiteColor();

// Pixels of a box (in points) that satisfy a test.
template <class Test>
int count(const kit::Image& image, const Rect& box, Test test) {
  int n = 0;
  int s = int(image.scale());
  for (int y = int(std::floor(box.minY() * s)); y < int(std::ceil(box.maxY() * s)); ++y)
    for (int x = int(std::floor(box.minX() * s)); x < int(std::ceil(box.maxX() * s)); ++x)
      if (test(gfx::pixel(image, x, y))) ++n;
  return n;
}
int inkOn(const kit::Image& image, const Rect& box, const Color& background, int threshold = 40) {
  return count(image, box, [&](const cv::Vec4b& p) { return !gfx::near(p, background, threshold); });
}
int near(const kit::Image& image, const Rect& box, const Color& c, int tolerance) {
  return count(image, box, [&](const cv::Vec4b& p) { return gfx::near(p, c, tolerance); });
}
Rect inWindow(const kit::View& v) {
  return v.convertRect(v.bounds(), nullptr);
}

// A pushed screen as the application's shell dresses it: a pink bar, the title in 0x333333,
// the image back button with its title out of sight and a titled right item.
class ScreenPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::NavigationBar::appearance().titleTextAttributes = {.foregroundColor = kInk,
                                                            .font = kit::Font::named("FZLanTingHeiS-EL-GB", 17.5)};
    kit::NavigationBar::appearance().barTintColor = kBar;
    auto& items = kit::BarButtonItem::appearance();
    items.backButtonBackgroundImage[kit::ControlStateNormal] = kit::Image::imageNamed("3tagBackNromal");
    items.backButtonTitlePositionAdjustment = {static_cast<double>(std::numeric_limits<int64_t>::min()),
                                               static_cast<double>(std::numeric_limits<int64_t>::min())};
    items.titleTextAttributes[kit::ControlStateNormal] = {.foregroundColor = kInk, .font = kit::Font::system(15)};
    items.titleTextAttributes[kit::ControlStateDisabled] = {.foregroundColor = Color::lightGrayColor(),
                                                            .font = kit::Font::system(15)};
    auto shown = kittest::ShownNavigation::over("首页");
    nav = shown.nav, window = shown.window;
    auto detail = kittest::ShownNavigation::screen("订单详情");
    detail->view()->setBackgroundColor(kWhite);
    save = kit::make<kit::BarButtonItem>();
    save->initWithTitle("保存", kit::BarButtonItemStyle::Plain, [] {});
    detail->navigationItem()->setRightBarButtonItem(save);
    nav->pushViewController(detail, false);
    lqtest::clock().advance(1);
    bar = nav->navigationBar();
  }
  kit::ImagePtr picture() {
    auto image = kit::Renderer::renderScreen(2);
    EXPECT_EQ(image->size(), (kit::Size{375, 667}));
    EXPECT_EQ(image->scale(), 2);
    return image;
  }
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::NavigationBar> bar;
  std::shared_ptr<kit::BarButtonItem> save;
};

TEST_F(ScreenPictureTest, PushedScreenShowsItsBarTitleBackImageAndRightItem) {
  auto image = picture();
  // The bar's colour, up behind the status bar too; the screen below it.
  for (kit::Point p : {kit::Point{120, 56}, kit::Point{120, 4}, kit::Point{300, 30}})
    EXPECT_TRUE(gfx::near(gfx::at(*image, p.x, p.y), kBar, 3)) << p.x << "," << p.y;
  EXPECT_TRUE(gfx::near(gfx::at(*image, 187, 400), kWhite));

  // The title: ink inside its box, centred, none between it and the back button.
  Rect title = inWindow(*bar->titleLabel());
  EXPECT_NEAR(title.midX(), 187.5, 1);
  EXPECT_GT(near(*image, title, kInk, 40), 10);
  Rect back = inWindow(*bar->backButton());
  EXPECT_EQ(inkOn(*image, {back.maxX() + 1, 21, title.minX() - back.maxX() - 2, 42}, kBar), 0);

  // The back image where the button is, pixel for pixel over the bar's colour.
  auto mark = kit::Image::imageNamed("3tagBackNromal");
  EXPECT_GT(inkOn(*image, back, kBar), 20);
  int checked = 0;
  for (int y = 0; y < mark->pixelHeight(); y += 3)
    for (int x = 0; x < mark->pixelWidth(); x += 3) {
      cv::Vec4b m = gfx::pixel(*mark, x, y);
      if (m[3] < 250) continue;
      ++checked;
      EXPECT_TRUE(gfx::near(gfx::pixel(*image, int(back.x() * 2) + x, int(back.y() * 2) + y), m, 24));
    }
  EXPECT_GT(checked, 0);

  // The right item's title in ink; grey once disabled.
  Rect item = inWindow(*bar->viewForItem(*save));
  EXPECT_GT(item.minX(), title.maxX());
  EXPECT_GT(near(*image, item, kInk, 40), 10);
  save->setEnabled(false);
  auto disabled = picture();
  EXPECT_EQ(near(*disabled, item, kInk, 40), 0);
  EXPECT_GT(near(*disabled, item, Color::lightGrayColor(), 24), 10);
}

TEST_F(ScreenPictureTest, StatusBarGlyphsFollowTheStyleAndVanishWhenHidden) {
  const Rect time{150, 0, 75, 20}, battery{375 - 40, 0, 40, 20}, signal{0, 0, 40, 20}, empty{100, 0, 40, 20};
  auto dark = picture();
  for (const Rect& box : {time, battery, signal}) EXPECT_GT(near(*dark, box, Color::blackColor(), 40), 10) << box.x();
  EXPECT_EQ(inkOn(*dark, empty, kBar), 0);
  EXPECT_EQ(near(*dark, {0, 0, 375, 20}, kWhite, 60), 0);

  kit::Application::sharedApplication().setStatusBarStyle(1);
  auto light = picture();
  for (const Rect& box : {time, battery, signal}) EXPECT_GT(near(*light, box, kWhite, 40), 10) << box.x();
  EXPECT_EQ(near(*light, {0, 0, 375, 20}, Color::blackColor(), 60), 0);

  kit::Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
  EXPECT_GT(inkOn(*picture(), {62, 2, 16, 16}, kBar), 10) << "the network activity indicator";

  kit::Application::sharedApplication().setStatusBarHidden(true);
  EXPECT_EQ(inkOn(*picture(), {0, 0, 375, 20}, kBar, 3), 0) << "only the bar's background";
}

TEST_F(ScreenPictureTest, AlertWindowsDrawAboveTheStatusBar) {
  kit::Application::sharedApplication().setStatusBarStyle(1);
  auto alert = kit::make<kit::Window>();
  alert->init();
  alert->setWindowLevel(kit::Window::kLevelAlert);
  alert->setBackgroundColor(Color::blackColor().withAlpha(0.4));
  alert->makeKeyAndVisible();
  auto image = picture();
  // The white time lies under the alert's dimming.
  const Rect time{150, 0, 75, 20};
  EXPECT_EQ(near(*image, time, kWhite, 30), 0);
  EXPECT_GT(near(*image, time, Color::white(0.6), 12), 10);
}

}  // namespace

namespace {

// Content scrolled under a translucent bar (and the status bar above it) shows through the bar
// frosted, as on the phone: a soft wash, not a faint sharp copy of its stripes.
TEST(TranslucentBarPicture, ContentUnderTheBarShowsFrosted) {
  auto shown = kittest::ShownNavigation::over("美图");
  const auto& content = shown.root->view();
  content->setBackgroundColor(kWhite);
  for (double y = 0; y < 120; y += 8) {
    auto stripe = kit::make<kit::View>();
    stripe->initWithFrame({0, y, 375, 3});
    stripe->setBackgroundColor(Color::blackColor());
    content->addSubview(stripe);
  }
  lqtest::clock().advance(1);
  ASSERT_TRUE(shown.nav->navigationBar()->isTranslucent());
  auto image = kit::Renderer::renderScreen(2);
  auto shade = [&](double y) { return int(gfx::at(*image, 330, y)[1]); };
  int lightest = 0, darkest = 255;
  for (double y = 1; y < 63; y += 0.5) lightest = std::max(lightest, shade(y)), darkest = std::min(darkest, shade(y));
  EXPECT_LE(lightest - darkest, 3) << "stripes show under the bar";
  EXPECT_GT(darkest, 200);  // still the bar's light tint
  // Below the bar the stripes are sharp.
  EXPECT_LT(shade(65), 60);
  EXPECT_GT(shade(70), 200);
}

// So does content under a visual effect view, such as a page's own frosted top bar: a soft wash
// under its tint, the same stripes sharp beside it.
TEST(TranslucentBarPicture, ContentUnderAVisualEffectViewShowsFrosted) {
  auto shown = kittest::ShownNavigation::over("我的");
  shown.nav->setNavigationBarHidden(true, false);
  const auto& content = shown.root->view();
  content->setBackgroundColor(kWhite);
  for (double y = 0; y < 120; y += 8) {
    auto stripe = kit::make<kit::View>();
    stripe->initWithFrame({0, y, 375, 3});
    stripe->setBackgroundColor(Color::blackColor());
    content->addSubview(stripe);
  }
  auto frost = kit::make<kit::VisualEffectView>();
  frost->initWithEffect(kit::BlurEffect::effectWithStyle(kit::BlurEffectStyle::ExtraLight));
  frost->setFrame({0, 0, 300, 64});
  content->addSubview(frost);
  lqtest::clock().advance(1);
  auto image = kit::Renderer::renderScreen(2);
  auto range = [&](double x) {
    int lightest = 0, darkest = 255;
    for (double y = 24; y < 62; y += 0.5) {
      const int shade = gfx::at(*image, x, y)[1];
      lightest = std::max(lightest, shade), darkest = std::min(darkest, shade);
    }
    return std::pair{lightest, darkest};
  };
  const auto [lightest, darkest] = range(150);
  EXPECT_LE(lightest - darkest, 6) << "stripes show under the frost";
  EXPECT_GT(darkest, 200) << "the light tint";
  const auto [besideLightest, besideDarkest] = range(340);
  EXPECT_GT(besideLightest - besideDarkest, 150) << "beside it the stripes are sharp";
  // Fading in (a page's bar as its content scrolls), it frosts as much as it shows: the stripes
  // under it soft, not sharp under a thinner tint.
  frost->setAlpha(0.95);
  image = kit::Renderer::renderScreen(2);
  const auto [fadingLightest, fadingDarkest] = range(150);
  EXPECT_LE(fadingLightest - fadingDarkest, 20) << "stripes show sharp under the fading frost";
}

}  // namespace
