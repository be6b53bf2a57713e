// Frames drawn one after the other into kept pixels: each equals a whole picture of the screen,
// while only what changed is drawn again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/graphics/ScreenFrames.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace {

using kit::Color;
using kit::make;
using kit::Rect;

template <class V = kit::View>
std::shared_ptr<V> add(kit::View& parent, Rect frame, std::optional<Color> background) {
  auto v = make<V>();
  v->initWithFrame(frame);
  v->setBackgroundColor(background);
  parent.addSubview(v);
  return v;
}

// A list of labelled rows under a translucent bar, in a white window.
class ScreenFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = make<kit::Window>();
    window->init();
    window->setBackgroundColor(Color::whiteColor());
    window->makeKeyAndVisible();
    list = add<kit::ScrollView>(*window, {0, 64, 375, 554}, Color::white(0.96));
    list->setClipsToBounds(true);
    list->setContentSize({375, 40 * 60});
    for (int i = 0; i < 60; ++i) {
      auto row = add(*list, {0, 60.0 * i, 375, 56}, Color::rgb(0.2 + 0.01 * i, 0.5, 0.8));
      row->layer()->setCornerRadius(6);
      auto label = add<kit::Label>(*row, {12, 8, 300, 40}, std::nullopt);
      label->setText("第" + std::to_string(i + 1) + "行 Nail Studio");
      labels.push_back(label);
      rows.push_back(row);
    }
    bar = add(*window, {0, 20, 375, 64}, Color::rgb(1, 1, 1, 0.8));
    add<kit::Label>(*bar, {0, 20, 375, 24}, std::nullopt)->setText("热门");
    frames.draw(2);
  }

  // The kept frame equals a whole picture of the same moment, pixel for pixel.
  void expectSameAsWhole(const std::string& step) {
    auto kept = frames.draw(2);
    auto whole = kit::Renderer::renderScreen(2);
    ASSERT_EQ(kit::matOf(*kept).size(), kit::matOf(*whole).size()) << step;
    EXPECT_EQ(cv::norm(kit::matOf(*kept), kit::matOf(*whole), cv::NORM_INF), 0) << step;
  }

  int64_t wholePixels() const { return 750 * 1334; }

  kit::ScreenFrames frames;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::ScrollView> list;
  std::shared_ptr<kit::View> bar;
  std::vector<std::shared_ptr<kit::View>> rows;
  std::vector<std::shared_ptr<kit::Label>> labels;
};

TEST_F(ScreenFramesTest, AScrollDrawsOnlyWhatCameIntoViewAndWhatLiesOverTheList) {
  // A list with its own background, then one showing the window's through it.
  for (bool clear : {false, true}) {
    if (clear) list->setBackgroundColor(std::nullopt);
    frames.draw(2);
    for (double dy : {10.0, 10.0, -25.0, 0.25}) {
      std::string step = std::string(clear ? "clear" : "opaque") + " list scrolled by " + std::to_string(dy);
      list->setContentOffset({0, list->contentOffset().y + dy});
      expectSameAsWhole(step);
      if (dy == 0.25) continue;  // half a pixel cannot be moved: drawn again
      // The rows that came in, the bar over the list, the status bar: a small part of the screen.
      EXPECT_LT(frames.lastDrawnPixels(), wholePixels() / 4) << step;
      EXPECT_LE(frames.lastChange().maxY(), (64 + 554) * 2 + 2) << step;  // nothing below the list
    }
  }
  // Under a view that draws its own picture the kept pixels cannot move: drawn again, still equal.
  add(*window, {0, 0, 375, 667}, std::nullopt)->layer()->setContents(kit::Renderer::renderScreen(1));
  window->bringSubviewToFront(list);
  frames.draw(2);
  list->setContentOffset({0, list->contentOffset().y + 10});
  expectSameAsWhole("clear list over a picture");
}

TEST_F(ScreenFramesTest, ChangesAreDrawnWhereTheyWereAndAreAndNothingChangedIsTheLastPicture) {
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"a label's text", [&] { labels[2]->setText("改了"); }},
      {"a row moved",
       [&] {
         rows[3]->setFrame({40, 200, 200, 30});
       }},
      {"a row hidden", [&] { rows[1]->setHidden(true); }},
      {"a row half transparent", [&] { rows[4]->setAlpha(0.5); }},
      {"a row removed", [&] { rows[5]->removeFromSuperview(); }},
      {"a view added over the list",
       [&] {
         add(*window, {100, 300, 50, 50}, Color::redColor());
       }},
      {"the bar's colour", [&] { bar->setBackgroundColor(Color::rgb(1, 0.9, 0.9, 0.8)); }},
      {"a row's corners and border",
       [&] {
         rows[0]->layer()->setCornerRadius(20);
         rows[0]->layer()->setBorderWidth(3);
       }},
  };
  for (const auto& s : steps) {
    s.change();
    expectSameAsWhole(s.name);
    EXPECT_GT(frames.lastDrawnPixels(), 0) << s.name;
    EXPECT_LT(frames.lastDrawnPixels(), wholePixels() / 3) << s.name;
  }
  auto last = frames.draw(2);
  auto again = frames.draw(2);
  EXPECT_EQ(again.get(), last.get());
  EXPECT_TRUE(frames.lastChange().isEmpty());
  EXPECT_EQ(frames.lastDrawnPixels(), 0);
}

TEST_F(ScreenFramesTest, ChangesFarApartAreRectanglesOfTheirOwnAndOnlyTheyAreDrawnAndUploaded) {
  auto title = std::static_pointer_cast<kit::Label>(bar->subviews().back());
  auto footer = add<kit::Label>(*window, {20, 630, 200, 24}, std::nullopt);
  footer->setText("共60行");
  frames.draw(2);

  title->setText("最新");
  footer->setText("共59行");
  expectSameAsWhole("the title and the footer");
  auto changes = frames.lastChanges();
  ASSERT_GE(changes.size(), 2u);
  double changed = 0;
  for (const Rect& r : changes) {
    changed += r.width() * r.height();
    // Nothing of the list between them is drawn again or uploaded.
    EXPECT_FALSE(r.intersects({0, 200 * 2, 375 * 2, 300 * 2})) << r.y() << " " << r.height();
  }
  EXPECT_LE(frames.lastDrawnPixels(), changed);
  EXPECT_LT(changed, wholePixels() / 4);

  // A scroll and a change below the list: the moved pixels and the footer, apart.
  list->setContentOffset({0, list->contentOffset().y + 10});
  footer->setText("共58行");
  expectSameAsWhole("a scroll and the footer");
  changes = frames.lastChanges();
  ASSERT_GE(changes.size(), 2u);
  for (const Rect& r : changes) EXPECT_FALSE(r.intersects({0, 620 * 2, 18 * 2, 8 * 2})) << r.y();
  EXPECT_LT(frames.lastDrawnPixels(), wholePixels() / 4);
}

TEST_F(ScreenFramesTest, AHeldPictureIsNeverChangedAndForgettingDrawsWhole) {
  auto held = frames.draw(2);
  cv::Mat before = kit::matOf(*held).clone();
  labels[0]->setText("新的");
  auto next = frames.draw(2);
  EXPECT_NE(next.get(), held.get());
  EXPECT_EQ(cv::norm(kit::matOf(*held), before, cv::NORM_INF), 0);
  frames.forget();
  frames.draw(2);
  EXPECT_EQ(frames.lastDrawnPixels(), wholePixels());
}

}  // namespace

// A frame drawn whole into the kept pixels clears them first unless a window fills every pixel
// with an opaque colour: nothing of the last frame shows through where nothing opaque is drawn.
TEST_F(ScreenFramesTest, AFrameDrawnWholeShowsNothingOfTheLastWhereNoWindowFillsTheScreen) {
  list->removeFromSuperview();
  bar->removeFromSuperview();
  struct Case {
    const char* name;
    std::optional<Color> background;
    Rect frame;
    double cornerRadius;
  };
  const Case cases[] = {
      {"an opaque window", Color::whiteColor(), {0, 0, 375, 667}, 0},
      {"a translucent window", Color::white(1, 0.5), {0, 0, 375, 667}, 0},
      {"a window without a background", std::nullopt, {0, 0, 375, 667}, 0},
      {"an opaque window short of the screen", Color::whiteColor(), {0, 0, 375, 600}, 0},
      {"an opaque window off a whole pixel", Color::whiteColor(), {0, 0.25, 375, 667}, 0},
      {"an opaque window with rounded corners", Color::whiteColor(), {0, 0, 375, 667}, 12},
  };
  for (const auto& c : cases) {
    window->setBackgroundColor(c.background);
    window->setFrame(c.frame);
    window->layer()->setCornerRadius(c.cornerRadius);
    auto red = add(*window, {0, 0, 375, 667}, Color::rgb(1, 0, 0));
    frames.draw(2);
    red->removeFromSuperview();
    frames.forget();
    expectSameAsWhole(c.name);
    // And over an opaque view that fills the screen.
    auto page = add(*window, {0, 0, 375, 667}, Color::rgb(0.1, 0.6, 0.3));
    frames.forget();
    expectSameAsWhole(std::string(c.name) + " under an opaque page");
    page->removeFromSuperview();
    // And under two opaque halves that fill it together, and two that leave a row between them.
    for (double gap : {0.0, 0.5}) {
      auto top = add(*window, {0, 0, 375, 333.5}, Color::rgb(0.1, 0.6, 0.3));
      auto bottom = add(*window, {0, 333.5 + gap, 375, 333.5 - gap}, Color::rgb(0.2, 0.3, 0.8));
      frames.forget();
      expectSameAsWhole(std::string(c.name) + (gap > 0 ? " under two halves apart" : " under two halves"));
      top->removeFromSuperview();
      bottom->removeFromSuperview();
    }
  }
}
