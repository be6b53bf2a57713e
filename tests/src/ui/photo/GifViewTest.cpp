/*
 * Plays small generated GIFs in a view and reads back which frame is on screen. gifBytes builds
 * the picture data, gifFile puts it into the sandbox's temporary folder, and the view loads either
 * form. Played holds the view with a parent and moves the test clock, while shown turns the pixel
 * on the layer back into a frame number. Playing depends on the parent: once the view is removed
 * it stays stopped, even if it is added again or given a new file.
 */
#include "ui/photo/GifView.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/core/Log.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "support/TestEnvironment.h"

namespace {

// The colours of the fixture's frames 0, 1, 2 (blue, green, red bytes; then the fourth entry).
const cv::Vec4b kColours[] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};

// A GIF on a 1 × 1 canvas whose frame k has colour k of a four-colour table.
std::string gifBytes(int frames) {
  // The lengths are spelled out because the data contains zero bytes; without them the string
  // would end at the first one.
  std::string gif = std::string("GIF89a\x01\x00\x01\x00\x81\x00\x00", 13) +
                    std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00", 12);
  // At most four frames: a colour index of 4 would read as the clear code.
  for (int k = 0; k < frames; ++k) {
    // LZW with 3-bit codes: clear (4), the colour index, end (5).
    const int bits = 4 | (k << 3) | (5 << 6);
    gif += std::string(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02", 12);
    // The nine bits go out low byte first. For k = 1 they are 4 + 8 + 320 = 332, written as 0x4C
    // and then 0x01.
    gif += static_cast<char>(bits & 0xFF);
    gif += static_cast<char>(bits >> 8);
    gif += '\0';
  }
  return gif + ";";
}

std::string gifFile(const std::string& name, int frames) {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), name);
  EXPECT_TRUE(kit::fs::writeFileAtomic(path, gifBytes(frames)));
  return path;
}

// The colour index shown, -1 for nothing.
int shown(const GifView& view) {
  const auto& contents = view.layer()->contents();
  if (!contents) return -1;
  const cv::Vec4b px = kit::matOf(*contents).at<cv::Vec4b>(0, 0);
  for (int k = 0; k < 3; ++k) {
    if (px == kColours[k]) return k;
  }
  // Something is shown, but in none of the three colours. No test expects this value, so it fails
  // the comparison.
  return -2;
}

// A view with a parent to put it in. The test initialises the view and decides whether to add it.
struct Played {
  std::shared_ptr<kit::View> parent = kit::make<kit::View>();
  std::shared_ptr<GifView> gif = kit::make<GifView>();
  Played() { parent->initWithFrame({0, 0, 100, 100}); }
  // Gives n samples, the first taken before any time passes, so the clock moves n - 1 intervals.
  std::vector<int> ticks(int n, double interval) {
    std::vector<int> seen{shown(*gif)};
    for (int i = 1; i < n; ++i) {
      // The tiny surplus makes sure the tick is due, whatever the rounding of the sum.
      lqtest::clock().advance(interval + 1e-6);
      seen.push_back(shown(*gif));
    }
    return seen;
  }
};

}  // namespace

TEST(GifView, ShowsFrameOneFirstThenLoopsAtTheInterval) {
  for (bool fromData : {false, true}) {
    Played p;
    if (fromData) {
      const std::string bytes = gifBytes(3);
      p.gif->initWithFrame({0, 0, 30, 30}, std::vector<unsigned char>(bytes.begin(), bytes.end()), 0.15);
    } else {
      p.gif->initWithFrame({0, 0, 30, 30}, gifFile("three.gif", 3), 0.15);
    }
    p.parent->addSubview(p.gif);
    EXPECT_EQ(p.gif->count(), 3u);
    // Playback starts at frame 1, and frame 0 comes up only after the last one.
    EXPECT_EQ(p.ticks(7, 0.15), (std::vector<int>{1, 2, 0, 1, 2, 0, 1})) << (fromData ? "data" : "file");

    // Removed: the ticks stop, for good.
    kit::ConsoleCaptureForTests console;
    p.gif->removeFromSuperview();
    EXPECT_TRUE(console.contains("removeFromSuperview"));
    EXPECT_FALSE(p.gif->isPlaying());
    // Adding the view again must not restart it, so the frame shown at removal stays.
    p.parent->addSubview(p.gif);
    EXPECT_EQ(p.ticks(3, 0.15), (std::vector<int>{1, 1, 1}));
  }

  Played single;
  // With a single frame there is no frame 1 to start from, so frame 0 stays up.
  single.gif->initWithFrame({0, 0, 30, 30}, gifFile("one.gif", 1), 0.15);
  EXPECT_EQ(single.ticks(3, 0.15), (std::vector<int>{0, 0, 0}));
}

TEST(GifView, SwitchingFilesKeepsTheOldFrameForOneNewInterval) {
  Played p;
  p.gif->initWithFrame({0, 0, 30, 30}, gifFile("a.gif", 3), 0.15);
  p.parent->addSubview(p.gif);
  lqtest::clock().advance(0.15 + 1e-6);  // frame 2
  p.gif->setFilePath(gifFile("b.gif", 3), 0.1);
  EXPECT_EQ(shown(*p.gif), 2) << "nothing new shows at once";
  // Still inside the new 0.1 s interval, which counts from the switch. The next step passes 0.1
  // but not the old 0.15, so a change there shows that the new interval applies.
  lqtest::clock().advance(0.09);
  EXPECT_EQ(shown(*p.gif), 2);
  lqtest::clock().advance(0.01 + 1e-5);
  EXPECT_EQ(p.ticks(4, 0.1), (std::vector<int>{1, 2, 0, 1}));

  // An unreadable file leaves the last frame; a stopped view stays stopped.
  p.gif->setFilePath(kit::fs::join(kit::Sandbox::tmp(), "missing.gif"), 0.1);
  // The count already belongs to the file that failed to load, while the layer keeps the old
  // picture.
  EXPECT_EQ(p.gif->count(), 0u);
  EXPECT_EQ(p.ticks(3, 0.1), (std::vector<int>{1, 1, 1}));
  p.gif->removeFromSuperview();
  p.gif->setFilePath(gifFile("c.gif", 3), 0.1);
  EXPECT_FALSE(p.gif->isPlaying());
  EXPECT_EQ(p.ticks(3, 0.1), (std::vector<int>{1, 1, 1}));
}

TEST(GifView, UnreadableSourcesShowNothing) {
  const std::string junk = "not a gif";
  Played file, data;
  file.gif->initWithFrame({0, 0, 30, 30}, kit::fs::join(kit::Sandbox::tmp(), "missing.gif"), 0.15);
  data.gif->initWithFrame({0, 0, 30, 30}, std::vector<unsigned char>(junk.begin(), junk.end()), 0.15);
  for (Played* p : {&file, &data}) {
    EXPECT_EQ(p->gif->count(), 0u);
    // -1 means that the layer has no contents at all, not a blank picture.
    EXPECT_EQ(p->ticks(3, 0.15), (std::vector<int>{-1, -1, -1}));
  }
  // A view that leaves and is dropped is released.
  std::weak_ptr<GifView> weak = file.gif;
  file.parent->addSubview(file.gif);
  file.gif->removeFromSuperview();
  file.gif.reset();
  EXPECT_TRUE(weak.expired());
}
