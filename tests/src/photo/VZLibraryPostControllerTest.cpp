/*
 * Runs the album list inside a real tab bar and window, from filling the photo library to opening
 * an album or going back. The tests prepare the shared photo library first, then present the list
 * with open(), and move the test clock on so that transitions finish before anything is checked.
 * They cover the rows and their counts, the values handed on to the picker, and what closing the
 * list does to the tab bar and to listeners.
 */
#include "photo/VZLibraryPostController.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "photo/VZLibraryCell.h"
#include "photo/VZLibraryMoreSelectViewController.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// A failed ASSERT leaves only this helper, not the test that called it; the picture is then
// missing from the album and the later counts fail.
void addPicture(const std::string& album, cv::Scalar colour) {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "p.png");
  ASSERT_TRUE(kit::writePNG(*kit::imageFromMat(cv::Mat(30, 40, CV_8UC4, colour)), path));
  kit::PhotoLibrary::shared().addFileForTests(path, album);
}

// The file holds just the word "video", not a playable movie: the tests need only an album that
// exists without photos in it.
void addVideo(const std::string& album) {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "v.mov");
  ASSERT_TRUE(kit::fs::writeFileAtomic(path, "video"));
  kit::PhotoLibrary::shared().addFileForTests(path, album);
}

// The root tab bar on a window; the album list presented from it as the centre tab does.
class AlbumList : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::shared_ptr<kit::ViewController>> tabs;
    std::vector<TesselTabImages> images;
    // Five tabs make index 3, which the centre tab test returns to, a valid one.
    for (int i = 0; i < 5; ++i) {
      auto root = kit::make<kit::ViewController>();
      root->init();
      auto nav = kit::make<CustomNavigationCtlViewController>();
      nav->initWithRootViewController(root);
      tabs.push_back(nav);
      images.push_back(
          {{"Default", kit::Image::imageNamed("tishi_bg1")}, {"Seleted", kit::Image::imageNamed("tishi_bg2")}});
    }
    tabBar = kit::make<TesselTabBarController>();
    tabBar->initWithViewControllers(tabs, images);
    window = lqtest::keyWindow(tabBar);
    kit::RunLoop::main().runPending();
  }
  void TearDown() override { window->setHidden(true); }

  // Library contents and access rights have to be set before this call, since the list is
  // presented and settled here. Each call replaces list and nav, so a test may open the list again
  // once the earlier one is closed.
  void open(int64_t type = 0, bool isRoot = false) {
    list = kit::make<VZLibraryPostController>();
    list->initWithShowBackButton(false, false, false);
    list->setType(type);
    list->setIsRootController(isRoot);
    // Comes out again as the picker's numberOfSelected().
    list->setImageCount(3);
    nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(list);
    tabBar->presentViewController(nav, false);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
  }
  // Gives null when there is no cell or it is of another class, so callers assert the result
  // before using it.
  std::shared_ptr<VZLibraryCell> row(int64_t i) {
    return std::dynamic_pointer_cast<VZLibraryCell>(list->tableView()->cellForRowAtIndexPath(kit::IndexPath{0, i}));
  }

  std::shared_ptr<TesselTabBarController> tabBar;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZLibraryPostController> list;
  std::shared_ptr<CustomNavigationCtlViewController> nav;
};

}  // namespace

TEST_F(AlbumList, ListsEveryAlbumWithItsPhotoCountReadably) {
  addPicture("", cv::Scalar(0, 0, 255, 255));
  addPicture("", cv::Scalar(0, 255, 0, 255));
  addVideo("只有视频");
  addPicture("我的美甲作品与灵感收藏夹", cv::Scalar(255, 0, 0, 255));
  open();
  // Three albums from four files: two pictures share the saved-photos album, and the other two
  // albums hold one file each.
  ASSERT_EQ(list->groups().size(), 3u);
  ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
  EXPECT_EQ(list->title(), "图片库");
  EXPECT_EQ(list->tableView()->contentInset().top, 64);
  // The offset is the negative of the 64-point inset, which puts row 0 just under the navigation
  // bar instead of behind it.
  EXPECT_EQ(list->tableView()->contentOffset().y, -64) << "the first row starts below the bar";

  auto saved = row(0), videos = row(1), named = row(2);
  ASSERT_TRUE(saved && videos && named);
  EXPECT_EQ(saved->countLabel()->text(), " ( 2 )");
  EXPECT_EQ(videos->nameLabel()->text(), "只有视频");
  EXPECT_EQ(videos->countLabel()->text(), " ( 0 )") << "an album of videos is listed with 0";
  EXPECT_FALSE(videos->picImage()->image());
  EXPECT_TRUE(saved->picImage()->image());
  // The long name takes its full width and the count follows it.
  named->layoutIfNeeded();
  // The frames are read only after the layout pass, since the position of the count depends on the
  // measured width of the name.
  const kit::Rect name = named->nameLabel()->frame(), count = named->countLabel()->frame();
  EXPECT_GT(name.size.width, 100);
  EXPECT_DOUBLE_EQ(count.origin.x, name.origin.x + name.size.width + 2);

  EXPECT_TRUE(lqtest::showsReadably(*window, {"图片库", kit::PhotoLibrary::kSavedPhotosName, " ( 2 )", "只有视频",
                                              " ( 0 )", "我的美甲作品与灵感收藏夹", " ( 1 )"}));
}

TEST_F(AlbumList, OpeningAnAlbumHandsOnThePick) {
  addPicture("", cv::Scalar(0, 0, 255, 255));
  open(1);
  // Set after the list is already on screen: the values are handed over at the tap, not when the
  // list is presented.
  list->setStore_id(std::string("12"));
  list->setIsAdd(true);
  list->tableView()->tapRowForTests(kit::IndexPath{0, 0});
  lqtest::clock().advance(1);
  auto picker = std::dynamic_pointer_cast<VZLibraryMoreSelectViewController>(nav->topViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->name(), kit::PhotoLibrary::kSavedPhotosName);
  EXPECT_EQ(picker->group()->numberOfPhotos(), 1);
  EXPECT_TRUE(picker->isAdd());
  EXPECT_EQ(picker->numberOfSelected(), 3);
  EXPECT_EQ(picker->store_id(), std::optional<std::string>("12"));
  EXPECT_EQ(picker->type(), 1);
  EXPECT_TRUE(tabBar->tabBarHidden());
}

TEST_F(AlbumList, BackClosesThePickerAndTellsCommentsOnly) {
  for (int64_t type : {1, 0}) {
    // A new counter for each pass keeps the notification of type 1 out of the count for type 0.
    lqtest::NotificationCounter cancelled("CancleSelectMoreImageNotificationName");
    // Access is denied before the list opens, so this also shows that the back button works with
    // no albums to show.
    kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
    open(type);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0) << "no access: an empty list";
    list->backButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    lqtest::clock().advance(1);
    EXPECT_FALSE(tabBar->presentedViewController()) << type;
    EXPECT_EQ(cancelled.count, type == 1 ? 1 : 0);
  }
}

TEST_F(AlbumList, BackFromTheCentreTabReturnsToTheTabBefore) {
  // Sets up the state the centre tab leaves behind: tab 3 remembered as the previous one and the
  // bar hidden. Going back from a root list must undo both, showing the bar and selecting tab 3.
  tabBar->tabBar()->setOldSelectedIndex(3);
  tabBar->hidesTabBar(true, false);
  open(0, true);
  list->back();
  lqtest::clock().advance(1);
  EXPECT_FALSE(tabBar->tabBarHidden());
  EXPECT_EQ(tabBar->selectedIndex(), 3u);
}
