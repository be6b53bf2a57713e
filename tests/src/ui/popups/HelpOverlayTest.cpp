/*
 * Checks a full-screen help picture that is chosen by screen size and hands closing gestures to
 * its delegate. The first test swaps the screen and asks for names and pictures without building
 * an overlay. The others put an overlay in the window and send real touches, which the recording
 * delegates sort into taps and swipes.
 */
#include <gtest/gtest.h>

#include <optional>

#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/popups/VZHelpView.h"

namespace {

// The two lists tell which overload was called: a tap brings its point and the type, a swipe the
// type alone.
struct Closer : HelpViewDelegate {
  std::vector<std::pair<kit::Point, int64_t>> taps;
  std::vector<int64_t> swipes;
  void closeHelpView(kit::Point at, int64_t type) override { taps.emplace_back(at, type); }
  void closeHelpView(int64_t type) override { swipes.push_back(type); }
};

// Overrides one overload and leaves the tap version to the base class, so a tap must not raise the
// count.
struct SwipeOnly : HelpViewDelegate {
  int swipes = 0;
  void closeHelpView(int64_t) override { ++swipes; }
};

TEST(HelpOverlay, PicksThePictureOfTheScreenSize) {
  struct Row {
    kit::Size points;
    double scale;
    const char* file;
  };
  const std::vector<Row> rows = {
      {{320, 480}, 2, "scan_help_4@2x"},
      {{320, 568}, 2, "scan_help_5@2x"},
      {{375, 667}, 2, "scan_help_6@2x"},
      {{414, 736}, 3, "scan_help_6+@3x"},
      {{768, 1024}, 2, ""},
  };
  for (const auto& row : rows) {
    kit::ScopedScreen screen(row.points, row.scale);
    EXPECT_EQ(VZHelpView::fileNameForName("scan_help"), row.file);
    auto picture = VZHelpView::getImageWithName("scan_help");
    // The first character is 0 only when the row names no file, and in that case no picture may be
    // found.
    EXPECT_EQ(picture != nullptr, *row.file != 0) << row.file;
    if (picture) {
      // A picture for another screen would load just as well, so its size is compared with the
      // screen in points.
      EXPECT_EQ(picture->size(), row.points) << row.file;
    }
  }
}

class HelpOverlayOnScreen : public lqtest::WindowTest {
 protected:
  // The frame passed in is empty because the overlay sizes itself to the screen. The type is set
  // before show(), and the caller adds the overlay to the window.
  std::shared_ptr<VZHelpView> showType(int64_t type, std::shared_ptr<HelpViewDelegate> delegate) {
    auto help = kit::make<VZHelpView>();
    help->initWithFrame({});
    help->setDelegate(delegate);
    help->setHelptype(type);
    help->show();
    window->addSubview(help);
    return help;
  }
  // Relies on the picture being the first subview: at() throws when there is none, and the
  // reference cast throws when it is another kind of view.
  kit::ImageView& picture(const VZHelpView& help) { return dynamic_cast<kit::ImageView&>(*help.subviews().at(0)); }
};

TEST_F(HelpOverlayOnScreen, TapsAndSidewaysSwipesReachTheDelegate) {
  auto closer = std::make_shared<Closer>();
  auto help = showType(VZHelpView::Balance, closer);
  EXPECT_EQ(help->frame(), kit::Screen::main().bounds());
  EXPECT_NE(picture(*help).image(), nullptr);

  kit::input::tap(kit::Point{100, 200});
  ASSERT_EQ(closer->taps.size(), 1u);
  EXPECT_EQ(closer->taps[0].first, (kit::Point{100, 200}));
  EXPECT_EQ(closer->taps[0].second, 0);

  // Right, left, then down: two entries from three swipes show that the vertical one was ignored.
  kit::input::swipe({50, 300}, {250, 300});
  kit::input::swipe({250, 300}, {50, 300});
  kit::input::swipe({150, 100}, {150, 400});
  EXPECT_EQ(closer->swipes, (std::vector<int64_t>{0, 0})) << "an upward or downward swipe does nothing";
  EXPECT_EQ(help->superview(), window) << "the overlay never removes itself";

  auto ids = kit::input::touchesDown({{100, 100}, {140, 100}});
  kit::input::touchesUp(ids);
  // Gives a late recognizer time to fire before the count is read again.
  lqtest::clock().advance(1);
  EXPECT_EQ(closer->taps.size(), 1u) << "a two-finger tap does nothing";
}

TEST_F(HelpOverlayOnScreen, UnknownTypeIsTransparentAndStillCloses) {
  auto swipeOnly = std::make_shared<SwipeOnly>();
  auto help = showType(2, swipeOnly);
  EXPECT_EQ(picture(*help).image(), nullptr);
  EXPECT_EQ(help->backgroundColor(), kit::Color::clearColor());
  kit::input::tap(kit::Point{100, 200});
  kit::input::swipe({50, 300}, {250, 300});
  EXPECT_EQ(swipeOnly->swipes, 1) << "the tap only wrote the session back";
}

}  // namespace
