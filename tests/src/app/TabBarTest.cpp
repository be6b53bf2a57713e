/*
 * Tests the tab bar view alone, with a recording delegate in the controller's place. Taps and
 * selections from code show how the bar keeps its indexes and when it tells the delegate or posts
 * a notification instead. The message dot is driven through the default notification centre and
 * the button images through the shared theme manager, so those tests work on state that belongs to
 * the whole process. The last test needs no bar: it reads the icon files from the source tree.
 */
#include <nlohmann/json.hpp>

#include "ShellFixture.h"
#include "app/TesselTabBar.h"
#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "service/session/VZThemeManager.h"
#include "support/LoopbackService.h"
#include "support/NotificationCounter.h"
#include "support/ServiceEnvironment.h"

namespace shell {
namespace {

// Builds a bar of five tabs at the bottom of the screen for each test, with its buttons still
// disabled; a test that taps has to enable them first.
class TabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One entry for each tab. All five share one selected image while their normal images differ,
    // so a mixed-up normal image shows. The tests look the images up again by these same keys,
    // spelling included.
    for (const char* name : {"tishi_bg1", "tishi_bg2", "tishi_bg3", "tishi_chacha", "empty_picture"})
      images.push_back({{"Default", kit::Image::imageNamed(name)}, {"Seleted", kit::Image::imageNamed("tishi_bg1")}});
    bar = kit::make<TesselTabBar>();
    bar->initWithFrame({0, 618, kit::Screen::main().bounds().width(), 49}, images);
    bar->setDelegate(delegate);
  }
  // Sends the event straight to the button, so no window or hit testing is needed. at() throws on
  // a wrong index instead of reading past the end.
  void tap(int64_t i) { bar->buttons().at(i)->sendActionsForControlEvents(kit::ControlEventTouchUpInside); }

  std::vector<TesselTabImages> images;
  std::shared_ptr<TesselTabBar> bar;
  std::shared_ptr<RecordingBarDelegate> delegate = std::make_shared<RecordingBarDelegate>();
};

TEST_F(TabBarTest, TapsAreIgnoredUntilEnabled) {
  tap(3);
  EXPECT_TRUE(delegate->indexes.empty());
  EXPECT_EQ(bar->currSelectedIndex(), 0);
  EXPECT_EQ(bar->lastSelectedIndex(), 0);

  bar->setButtonsInteractionEnabled(true);
  tap(3);
  // Exactly one entry: the tap made while the buttons were off was dropped, not queued.
  EXPECT_EQ(delegate->indexes, std::vector<int64_t>{3});
}

TEST_F(TabBarTest, TapOnAnotherTabRemembersThePreviousOne) {
  bar->setButtonsInteractionEnabled(true);
  bar->selectTabAtIndex(1);
  // Cleared so that the record holds only what the tap below reports.
  delegate->indexes.clear();

  tap(3);
  // Going from 1 to 3 by a tap, the old index names the tab left behind, while the current and the
  // last index both name the new one.
  EXPECT_EQ(bar->oldSelectedIndex(), 1);
  EXPECT_EQ(bar->currSelectedIndex(), 3);
  EXPECT_EQ(bar->lastSelectedIndex(), 3);
  EXPECT_EQ(delegate->indexes, std::vector<int64_t>{3});
  for (int64_t i = 0; i < 5; ++i) EXPECT_EQ(bar->buttons()[i]->isSelected(), i == 3) << "button " << i;

  // Selecting from code leaves the previous tab alone.
  bar->selectTabAtIndex(0);
  // Still 1 and not 3, although 3 was the tab on display just before.
  EXPECT_EQ(bar->oldSelectedIndex(), 1);
  EXPECT_EQ(bar->currSelectedIndex(), 0);
}

TEST_F(TabBarTest, RetappingTheCentreTabPostsChangeTabOncePerTap) {
  bar->setButtonsInteractionEnabled(true);
  lqtest::NotificationCounter changeTab("ChangeTabNotificationName");
  // The other tabs serve as the contrast: each is selected from code first, so both taps are
  // repeats, and neither the delegate nor the notification may hear of them.
  for (int64_t tab : {0, 1, 3, 4}) {
    bar->selectTabAtIndex(tab);
    delegate->indexes.clear();
    tap(tab);
    tap(tab);
    EXPECT_TRUE(delegate->indexes.empty()) << "tab " << tab;
  }
  EXPECT_EQ(changeTab.count, 0);

  bar->selectTabAtIndex(2);
  delegate->indexes.clear();
  // The centre tab is already selected, so this first tap counts as a repeat too.
  tap(2);
  EXPECT_EQ(changeTab.count, 1);
  tap(2);
  EXPECT_EQ(changeTab.count, 2);
  EXPECT_TRUE(delegate->indexes.empty());
}

TEST_F(TabBarTest, OutOfRangeSelectionDoesNothing) {
  bar->selectTabAtIndex(2);
  delegate->indexes.clear();
  bar->selectTabAtIndex(-1);
  // Valid indexes run from 0 to 4, so -1 and 5 are the nearest wrong ones on either side.
  bar->selectTabAtIndex(5);
  EXPECT_TRUE(delegate->indexes.empty());
  EXPECT_EQ(bar->currSelectedIndex(), 2);
  EXPECT_TRUE(bar->buttons()[2]->isSelected());
}

TEST_F(TabBarTest, MessageDotShowsOnceOnTheMeTabAndComesBackAfterRemoval) {
  auto& center = kit::NotificationCenter::defaultCenter();
  auto me = bar->buttons()[4];
  EXPECT_DOUBLE_EQ(me->frame().width(), 75);  // 375 points, five tabs

  // Posted once with a value and once without: both forms are accepted, and the second must not
  // add another dot.
  center.post("UserHasMessageNotificationName", 3);
  center.post("UserHasMessageNotificationName");
  auto dots = 0;
  for (auto& v : me->subviews()) dots += v->tag() == TesselTabBar::kMessageDotTag;
  EXPECT_EQ(dots, 1);
  ASSERT_TRUE(bar->alterView());
  EXPECT_EQ(bar->alterView()->superview(), me);
  // In the button's own coordinates: the middle is at 75 / 2 = 37.5, and the dot starts 10 points
  // to the right of it.
  EXPECT_EQ(bar->alterView()->frame(), (kit::Rect{47.5, 2, 9, 9}));

  center.post("UserNotificationCenterRemoveSuccessName");
  EXPECT_EQ(bar->alterView(), nullptr);
  EXPECT_EQ(me->viewWithTag(TesselTabBar::kMessageDotTag), nullptr);

  // Whatever prevents a second dot has to be reset on removal, or this one would never appear.
  center.post("UserHasMessageNotificationName");
  EXPECT_NE(me->viewWithTag(TesselTabBar::kMessageDotTag), nullptr);
}

TEST_F(TabBarTest, ButtonsShareTheScreenWidth) {
  kit::ScopedScreen screen({414, 736}, 3);
  auto wide = kit::make<TesselTabBar>();
  wide->initWithFrame({0, 687, 414, 49}, images);
  for (size_t i = 0; i < 5; ++i) {
    auto frame = wide->buttons()[i]->frame();
    // 414 / 5 = 82.8 has no exact binary form, hence the tolerance here and the exact comparison
    // for the y of 2.
    EXPECT_NEAR(frame.origin.x, 82.8 * i, 1e-9) << "button " << i;
    EXPECT_NEAR(frame.width(), 82.8, 1e-9) << "button " << i;
    EXPECT_DOUBLE_EQ(frame.origin.y, 2) << "button " << i;
  }
  // Stacking, back to front: blur, hairline, background, buttons.
  ASSERT_GE(wide->subviews().size(), 3u);
  EXPECT_EQ(wide->subviews()[0], wide->blurView());
  EXPECT_EQ(wide->subviews()[1], wide->singleLine());
  EXPECT_EQ(wide->subviews()[2], wide->backgroundView());
}

TEST_F(TabBarTest, IncompleteThemeBringsBackTheOwnImages) {
  auto theme = VZThemeManager::shareInstance();
  // Four normal names for five tabs make the theme incomplete, even though the selected names and
  // the background are all there.
  theme->setTab_nor_array(std::vector<std::string>{"a", "b", "c", "d"});
  theme->setTab_hit_array(std::vector<std::string>{"a", "b", "c", "d", "e"});
  theme->setTab_bg(std::vector<std::string>{"bg"});
  // Spoilt on purpose: without a missing image and a foreign background, the checks below would
  // pass even if the reload did nothing.
  bar->buttons()[0]->setImage(nullptr, kit::ControlStateNormal);
  bar->setBackgroundImage(kit::Image::imageNamed("tishi_bg3"));

  bar->reloadButtonImages();
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(bar->buttons()[i]->imageForState(kit::ControlStateNormal), images[i]["Default"]) << "button " << i;
    EXPECT_EQ(bar->buttons()[i]->imageForState(kit::ControlStateSelected), images[i]["Seleted"]) << "button " << i;
  }
  EXPECT_EQ(bar->backgroundView()->image(), nullptr);
}

TEST_F(TabBarTest, CompleteThemeAsksForTheServerImages) {
  lqtest::LoopbackService service;
  // The image address has to point at the local service before the reload sends its requests.
  lqtest::useEnvironment({{"onLineImageApi", service.baseUrl() + "img/"}});
  kit::ScopedScreen screen({414, 736}, 3);
  auto theme = VZThemeManager::shareInstance();
  theme->setTab_nor_array(std::vector<std::string>{"n0", "n1", "n2", "n3", "n4"});
  theme->setTab_hit_array(std::vector<std::string>{"h0", "h1", "h2", "h3", "h4"});
  theme->setTab_bg(std::vector<std::string>{"bg"});

  bar->reloadButtonImages();
  // Five normal images, five selected ones and one background make 11.
  ASSERT_TRUE(service.waitForRequests(11));
  // A multiset keeps repeats, so a count of 1 also proves that no image was asked for twice.
  std::multiset<std::string> paths;
  for (auto& r : service.requests()) paths.insert(r.path);
  // The background is asked for in pixels: 414 * 3 = 1242 wide and 49 * 3 = 147 high. The icons
  // ask for 1000 by 1000 whatever the screen.
  EXPECT_EQ(paths.count("/img/bg_1242_147"), 1u);
  EXPECT_EQ(paths.count("/img/n3_1000_1000"), 1u);
  EXPECT_EQ(paths.count("/img/h4_1000_1000"), 1u);
  // Until an image arrives the button keeps its own as placeholder.
  EXPECT_EQ(bar->buttons()[0]->imageForState(kit::ControlStateNormal), images[0]["Default"]);
}

TEST(TabImagesTest, EveryTabIconShipsForBothScreenScales) {
  // "@2x" serves screens up to 375 points wide, "@3x" the wider ones: the same icon either way.
  for (const char* tab : {"Home", "Pic", "Show", "Find", "Me"}) {
    for (const char* state : {"Normal", "Selected"}) {
      for (int scale : {2, 3}) {
        std::string file = std::string(LACQUER_SOURCE_DIR) + "/resources/images/3tagTab" + tab + state + "@" +
                           std::to_string(scale) + "x.png";
        auto image = kit::Image::imageWithContentsOfFile(file);
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->scale(), scale) << file;
        // The size is in points and equal for both scales, so the files hold 150 x 98 pixels at 2
        // and 225 x 147 at 3.
        EXPECT_EQ(image->size(), (kit::Size{75, 49})) << file;
      }
    }
  }
}

}  // namespace
}  // namespace shell
