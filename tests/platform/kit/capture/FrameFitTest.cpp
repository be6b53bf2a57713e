// Where a camera frame's pixels show: aspect fit between bars, aspect fill cut at the sides,
// stretched, turned for a portrait screen or not, and in a picture of the frame's own pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/capture/FrameFit.h"
#include "kit/capture/SensorTurn.h"
#include "kit/views/View.h"

namespace {

using kit::ContentMode;
using kit::ImageOrientation;

TEST(FrameFit, PlacesTheFrameAsEachModeAndTurnSayAndMapsBack) {
  struct Case {
    const char* name;
    kit::Size frame;
    kit::Rect bounds;
    ContentMode mode;
    ImageOrientation orientation;
    kit::Rect picture;                // where the whole frame lies
    kit::Point topLeft, bottomRight;  // where the frame's corners (0, 0) and (w, h) show
  };
  const Case cases[] = {
      // The camera's 1920 x 1080 frame on a portrait preview of 375 x 500: 281.25 wide between bars.
      {"9:16 fit",
       {1920, 1080},
       {0, 0, 375, 500},
       ContentMode::ScaleAspectFit,
       ImageOrientation::Right,
       {46.875, 0, 281.25, 500},
       {328.125, 0},
       {46.875, 500}},
      // The same frame covering the preview, cut above and below.
      {"9:16 fill",
       {1920, 1080},
       {0, 0, 375, 500},
       ContentMode::ScaleAspectFill,
       ImageOrientation::Right,
       {0, -500.0 / 6, 375, 2000.0 / 3},
       {375, -500.0 / 6},
       {0, 500 + 500.0 / 6}},
      // A 4:3 frame fills a 3:4 preview whatever the mode: every mode places it alike.
      {"3:4 fit",
       {1440, 1080},
       {10, 20, 375, 500},
       ContentMode::ScaleAspectFit,
       ImageOrientation::Right,
       {10, 20, 375, 500},
       {385, 20},
       {10, 520}},
      {"stretched",
       {1920, 1080},
       {0, 0, 375, 500},
       ContentMode::ScaleToFill,
       ImageOrientation::Right,
       {0, 0, 375, 500},
       {375, 0},
       {0, 500}},
      // Not turned: a landscape frame in a portrait view, bars above and below.
      {"16:9 fit upright",
       {1920, 1080},
       {0, 0, 375, 500},
       ContentMode::ScaleAspectFit,
       ImageOrientation::Up,
       {0, 250 - 1080 * 375.0 / 1920 / 2, 375, 1080 * 375.0 / 1920},
       {0, 250 - 1080 * 375.0 / 1920 / 2},
       {375, 250 + 1080 * 375.0 / 1920 / 2}},
      {"turned the other way",
       {1920, 1080},
       {0, 0, 1080, 1920},
       ContentMode::ScaleToFill,
       ImageOrientation::Left,
       {0, 0, 1080, 1920},
       {0, 1920},
       {1080, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fit = kit::FrameFit::of(c.frame, c.bounds, c.mode, c.orientation);
    EXPECT_NEAR(fit.picture().minX(), c.picture.minX(), 1e-9);
    EXPECT_NEAR(fit.picture().minY(), c.picture.minY(), 1e-9);
    EXPECT_NEAR(fit.picture().width(), c.picture.width(), 1e-9);
    EXPECT_NEAR(fit.picture().height(), c.picture.height(), 1e-9);
    const kit::Point a = fit.toShown(kit::Point{0, 0}), b = fit.toShown(kit::Point{c.frame.width, c.frame.height});
    EXPECT_NEAR(a.x, c.topLeft.x, 1e-9);
    EXPECT_NEAR(a.y, c.topLeft.y, 1e-9);
    EXPECT_NEAR(b.x, c.bottomRight.x, 1e-9);
    EXPECT_NEAR(b.y, c.bottomRight.y, 1e-9);
    for (const kit::Point p : {kit::Point{100, 900}, kit::Point{1234.5, 17}, kit::Point{960, 540}}) {
      const kit::Point back = fit.toFrame(fit.toShown(p));
      EXPECT_NEAR(back.x, p.x, 1e-9);
      EXPECT_NEAR(back.y, p.y, 1e-9);
    }
  }
}

TEST(FrameFit, APictureOfTheFramesPixelsTakesEachPixelWhereTheSensorTurnPutsIt) {
  // A portrait picture reaches the sensor turned; its frame's pixels go back to the picture's own.
  const kit::Size frame{640, 360};
  for (const bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "turned" : "upright");
    const auto fit = kit::FrameFit::turnedInto(frame, turned ? ImageOrientation::Right : ImageOrientation::Up);
    EXPECT_EQ(fit.picture().size, turned ? (kit::Size{360, 640}) : frame);
    for (const kit::Point p : {kit::Point{0, 0}, kit::Point{639, 359}, kit::Point{17, 301}}) {
      const kit::Point expected = kit::sensorToUpright(p, turned, turned ? 360 : 640);
      const kit::Point shown = fit.pixelToShown(p);
      EXPECT_NEAR(shown.x, expected.x, 1e-9);
      EXPECT_NEAR(shown.y, expected.y, 1e-9);
    }
  }
}

TEST(FrameFit, DirectionsTurnWithTheFrame) {
  // (sin a, cos a) in the frame's axes; a portrait screen shows the frame's x axis downwards.
  const struct {
    ImageOrientation orientation;
    double frameDegrees, shownDegrees;
  } cases[] = {{ImageOrientation::Up, 30, 30},       {ImageOrientation::Right, 30, -60},
               {ImageOrientation::Right, -120, 150}, {ImageOrientation::Left, 120, -150},
               {ImageOrientation::Down, 0, 180},     {ImageOrientation::RightMirrored, 90, 0}};
  for (const auto& c : cases) {
    const auto fit = kit::FrameFit::turnedInto({640, 360}, c.orientation);
    EXPECT_NEAR(fit.toShownAngle(c.frameDegrees), c.shownDegrees, 1e-9) << c.frameDegrees;
    // The direction shown agrees with where the frame's points show.
    const double a = c.frameDegrees * M_PI / 180, b = fit.toShownAngle(c.frameDegrees) * M_PI / 180;
    const kit::Point from = fit.toShown(kit::Point{320, 180}),
                     to = fit.toShown(kit::Point{320 + 10 * std::sin(a), 180 + 10 * std::cos(a)});
    EXPECT_NEAR((to.x - from.x) / 10, std::sin(b), 1e-9) << c.frameDegrees;
    EXPECT_NEAR((to.y - from.y) / 10, std::cos(b), 1e-9) << c.frameDegrees;
  }
}

}  // namespace
