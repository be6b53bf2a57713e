/*
 * Exercises small value helpers on arrays, timers, sandbox folders, pointers, colours and fonts
 * against fixed expected results. The tests share no variables, but they do act on common state:
 * the timer test moves the clock from lqtest::clock() by hand, the folder test writes into the
 * sandbox caches, and the font test empties the shared font registry. That emptying has to stay
 * behind the lookups by font name, which need the registry filled. Helpers that can fail return an
 * optional, so the tests tell "no result" apart from an empty or zero one.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/values/NSArray+Extend.h"
#include "foundation/values/NSObject+Extend.h"
#include "foundation/values/NSString+File.h"
#include "foundation/values/NSTimer+Addition.h"
#include "foundation/views/UIColor+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIColor+QDHexadecimal.h"
#include "foundation/views/UIFont+Extend.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/text/FontRegistry.h"
#include "support/TestEnvironment.h"

namespace {

using Ints = std::vector<int>;

TEST(ArrayExtend, JoinsComparesIntersectsAndSubtracts) {
  EXPECT_EQ(string(Ints{1, 2, 3}), "1,2,3");
  EXPECT_EQ(string(Ints{}), "");
  EXPECT_EQ(string(std::vector<std::string>{"美甲"}), "美甲");

  // The comparison ignores order and repeats: {1, 1, 2} equals {2, 1} although the lengths are 3
  // and 2.
  EXPECT_TRUE(compareIgnoreObjectOrderWithArray(Ints{1, 1, 2}, Ints{2, 1}));
  EXPECT_FALSE(compareIgnoreObjectOrderWithArray(Ints{1, 2}, Ints{1, 2, 3}));
  EXPECT_TRUE(compareIgnoreObjectOrderWithArray(Ints{}, Ints{}));

  // The result follows the first array, with its order and repeats, so both 2s stay although the
  // second array holds a single 2.
  EXPECT_EQ(arrayForIntersectionWithOtherArray(Ints{1, 2, 2, 3}, Ints{2, 3}), (Ints{2, 2, 3}));
  EXPECT_EQ(arrayForIntersectionWithOtherArray(Ints{1}, Ints{5}), Ints{});
  // An empty first array or a missing second one gives no result, which differs from the empty
  // array returned above when nothing is shared.
  EXPECT_FALSE(arrayForIntersectionWithOtherArray(Ints{}, Ints{2}).has_value());
  EXPECT_FALSE(arrayForIntersectionWithOtherArray(Ints{1}, std::nullopt).has_value());

  // Subtracting removes every occurrence of 2, not one for one; a missing second array removes
  // nothing.
  EXPECT_EQ(arrayForMinusWithOtherArray(Ints{1, 2, 2, 3}, Ints{2}), (Ints{1, 3}));
  EXPECT_EQ(arrayForMinusWithOtherArray(Ints{1, 2}, std::nullopt), (Ints{1, 2}));
}

TEST(TimerAddition, PauseAndResumeMoveTheFireDate) {
  int fired = 0;
  auto timer = kit::Timer::scheduled(2, true, [&](kit::Timer&) { ++fired; });
  lqtest::clock().advance(2);
  EXPECT_EQ(fired, 1);
  pauseTimer(*timer);
  // Ten seconds would be five more firings of the 2 s timer if the pause did not hold.
  lqtest::clock().advance(10);
  EXPECT_EQ(fired, 1) << "a paused timer does not fire";
  resumeTimerAfterTimeInterval(*timer, 3);
  // Stops just short of the 3 s delay, so the next 0.1 s step shows that the timer fires at 3 s
  // and not before.
  lqtest::clock().advance(2.9);
  EXPECT_EQ(fired, 1);
  lqtest::clock().advance(0.1);
  EXPECT_EQ(fired, 2) << "fires 3 s after resuming";
  lqtest::clock().advance(2);
  EXPECT_EQ(fired, 3) << "then at its usual interval";
  pauseTimer(*timer);
  resumeTimer(*timer);
  // Advancing by 0 runs what is already due without moving time, so the fourth firing comes from
  // resumeTimer and not from the interval.
  lqtest::clock().advance(0);
  EXPECT_EQ(fired, 4) << "resumeTimer fires it now";

  timer->invalidate();
  // On an invalidated timer both helpers must have no effect. The 5 s below would cover the 1 s
  // delay if resuming had revived it.
  resumeTimerAfterTimeInterval(*timer, 1);
  pauseTimer(*timer);
  lqtest::clock().advance(5);
  EXPECT_EQ(fired, 4);
  EXPECT_FALSE(timer->isValid());
}

TEST(FileFolders, SubFoldersAreCreatedWhenMissing) {
  EXPECT_EQ(documentFolder(), kit::Sandbox::documents());
  EXPECT_EQ(cachesFolder(), kit::Sandbox::caches());
  // Two levels are created in one call, as neither images nor thumbs is made beforehand here.
  std::string path = createSubFolder(cachesFolder(), "images/thumbs");
  EXPECT_EQ(path, cachesFolder() + "/images/thumbs");
  EXPECT_TRUE(kit::fs::isDirectory(path));
  EXPECT_EQ(createSubFolder(cachesFolder(), "images/thumbs"), path) << "an existing folder is kept";

  std::string file = cachesFolder() + "/plain";
  ASSERT_TRUE(kit::fs::writeFileAtomic(file, "x"));
  // The path comes back even when a plain file occupies it, so a returned path is no proof that a
  // folder exists.
  EXPECT_EQ(createSubFolder(cachesFolder(), "plain"), file);
  EXPECT_FALSE(kit::fs::isDirectory(file)) << "a file of that name stays a file";
}

TEST(ObjectExtend, AddressPrintsThePointer) {
  int x = 0;
  char expected[32];
  // The text of %p differs between platforms, so the expected value is printed here rather than
  // written out. The format requires a void pointer, hence the cast.
  std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(&x));
  EXPECT_EQ(address(&x), expected);
}

TEST(ColorHex, ChannelsComeFromTheLowTwentyFourBits) {
  // Bits above the low 24 are dropped: 0x7F000000 has none set below them and gives black, while
  // -1 has them all set and gives white. In 0xFF8000 the bytes are 255, 128 and 0.
  struct Row {
    int64_t hex;
    double r, g, b;
  } rows[] = {
      {0xF2F2F2, 242 / 255.0, 242 / 255.0, 242 / 255.0},
      {0, 0, 0, 0},
      {0x7F000000, 0, 0, 0},
      {-1, 1, 1, 1},
      {0xFF8000, 1, 128 / 255.0, 0},
  };
  for (const auto& r : rows) {
    kit::Color c = colorWithHex(r.hex);
    EXPECT_NEAR(c.red, r.r, 1e-6) << r.hex;
    EXPECT_NEAR(c.green, r.g, 1e-6) << r.hex;
    EXPECT_NEAR(c.blue, r.b, 1e-6) << r.hex;
    EXPECT_EQ(c.alpha, 1);
  }
  // The second argument sets alpha alone; red stays as it is without it and still reads back as
  // 0xF2, which is 242.
  kit::Color half = colorWithHex(0xF2F2F2, 0.5f);
  EXPECT_EQ(half.alpha, 0.5);
  EXPECT_EQ(half.red, colorWithHex(0xF2F2F2).red);
  EXPECT_EQ(half.r8(), 242);
}

TEST(ColorHex, HexadecimalTextsSkipOrKeepTheirFirstCharacter) {
  auto orange = colorWithHexadecimal(std::string("#FF8000"));
  ASSERT_TRUE(orange);
  EXPECT_EQ(orange->r8(), 255);
  EXPECT_EQ(orange->g8(), 128);
  EXPECT_EQ(orange->b8(), 0);
  // The first character is skipped whatever it is, so "x" serves as well as "#".
  EXPECT_EQ(colorWithHexadecimal(std::string("xFF8000")), orange);
  // The three-digit short form is not expanded; it gives no colour, as does a missing text.
  EXPECT_FALSE(colorWithHexadecimal(std::string("#FFF")).has_value());
  EXPECT_FALSE(colorWithHexadecimal(std::string("")).has_value());
  EXPECT_FALSE(colorWithHexadecimal(std::nullopt).has_value());

  // This variant reads from the first character, so its text has no "#", and it returns a colour
  // even for malformed text.
  EXPECT_EQ(colorWithHexColorString("FF8000"), *orange);
  EXPECT_EQ(colorWithHexColorString("ff8000", 0.25f).alpha, 0.25);
  // Read in pairs, "ZZ80" gives red 0 from ZZ, green 128 from 80, and nothing is left for blue.
  kit::Color odd = colorWithHexColorString("ZZ80");
  EXPECT_EQ(odd.red, 0) << "a pair without digits reads as 0";
  EXPECT_EQ(odd.g8(), 128);
  EXPECT_EQ(odd.blue, 0) << "a missing pair reads as 0";
}

TEST(FontExtend, NamedFontsAndTheFamilyListing) {
  EXPECT_EQ(songTypefaceFontOfSize(14)->name, "经典宋体简");
  EXPECT_EQ(songTypefaceFontOfSize(14)->pointSize, 14);
  EXPECT_EQ(microsoftYaHeiFontOfSize(12)->name, "MicrosoftYaHei");
  EXPECT_EQ(boldMicrosoftYaHeiFontOfSize(12)->name, "MicrosoftYaHei-Bold");
  EXPECT_EQ(customFontNamedDroidSansFallbackWithFontOfSize(9)->pointSize, 9);

  kit::FontRegistry registry;
  // Starts from an empty registry so that the listing holds just the two fonts registered below,
  // in that order.
  registry.removeAllForTests();
  registry.registerFont("Noto-Regular", "Noto", {"Noto Sans CJK SC", false});
  registry.registerFont("DroidSansFallback", "Droid", {"Noto Sans CJK SC", false});
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  writeFontFamilies(registry, out);
  // The stream must be closed before buffer and size are read, since they are brought up to date
  // on flush or close. The buffer then belongs to the caller, who frees it.
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, size),
            "Family: Noto \n\tFont: Noto-Regular \nFamily: Droid \n\tFont: DroidSansFallback \n");
  std::free(buffer);

  kit::FontRegistry::shared()->removeAllForTests();
  EXPECT_FALSE(songTypefaceFontOfSize(14).has_value()) << "a name that is not installed gives no font";
}

}  // namespace
