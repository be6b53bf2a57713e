/*
 * Puts the album list, and the photo picker it opens, on a window under a five-tab root and checks
 * what they show, hand on and announce. AlbumList builds the root in SetUp, and open() presents a
 * fresh list over it. PhotoPicker builds on that: it taps the first album row and takes the picker
 * from the top of the navigation stack. Photos have to be in the shared library before the list
 * opens, and the opener's values have to be set on the list before the row is tapped.
 * Presentations and animations run on the test clock, so the tests advance it before reading a
 * result.
 */
#include "photo/library/VZLibraryPostController.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBar.h"
#include "app/TesselTabBarController.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/lists/CollectionView.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/views/Input.h"
#include "photo/library/VZLibraryCell.h"
#include "photo/library/VZLibraryMoreSelectViewController.h"
#include "photo/library/VZMoreSelectCell.h"
#include "publish/VZPostNewController.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// An empty album name puts the file in the saved-photos album. The temporary path is the same on
// each call, so a second picture overwrites the first one's file; tests that tell pictures apart
// by colour rely on the library having taken the content by then.
void addPicture(const std::string& album, cv::Scalar colour) {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "p.png");
  // cv::Mat takes rows first, so the picture is 40 wide and 30 high, and the scalar is in blue,
  // green, red, alpha order. A failed ASSERT leaves only this helper; the calling test goes on
  // without the picture.
  ASSERT_TRUE(kit::writePNG(*kit::imageFromMat(cv::Mat(30, 40, CV_8UC4, colour)), path));
  kit::PhotoLibrary::shared().addFileForTests(path, album);
}

// The content is plain text under a .mov name. That is enough for an album that exists but has no
// photos to count.
void addVideo(const std::string& album) {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "v.mov");
  ASSERT_TRUE(kit::fs::writeFileAtomic(path, "video"));
  kit::PhotoLibrary::shared().addFileForTests(path, album);
}

// The root tab bar on a window; the album list presented from it as the centre tab does.
class AlbumList : public ::testing::Test {
 protected:
  // gtest runs this before each test, and some tests call it again inside a loop to get a new root
  // and window for each pass.
  void SetUp() override {
    std::vector<std::shared_ptr<kit::ViewController>> tabs;
    std::vector<TesselTabImages> images;
    for (int i = 0; i < 5; ++i) {
      auto root = kit::make<kit::ViewController>();
      root->init();
      // This local hides the member of the same name, which stays null until open() fills it.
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

  // Needs the tab bar from SetUp. The settings go in before the list is presented, and each call
  // replaces list and nav, so pointers taken from an earlier list no longer match these members.
  void open(int64_t type = 0, bool isRoot = false) {
    list = kit::make<VZLibraryPostController>();
    list->initWithShowBackButton(false, false, false);
    list->setType(type);
    list->setIsRootController(isRoot);
    // The count the picker starts from: OpeningAnAlbumHandsOnThePick expects to find this 3 again
    // as numberOfSelected.
    list->setImageCount(3);
    nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(list);
    tabBar->presentViewController(nav, false);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
  }
  // Null when the table has no cell at that row or the cell has another class, so callers assert
  // before using it.
  std::shared_ptr<VZLibraryCell> row(int64_t i) {
    return std::dynamic_pointer_cast<VZLibraryCell>(list->tableView()->cellForRowAtIndexPath(kit::IndexPath{0, i}));
  }

  std::shared_ptr<TesselTabBarController> tabBar;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZLibraryPostController> list;
  // The controller presented over the tab bar, not one of the five tabs; a picker opened from the
  // list is pushed here.
  std::shared_ptr<CustomNavigationCtlViewController> nav;
};

}  // namespace

TEST_F(AlbumList, ListsEveryAlbumWithItsPhotoCountReadably) {
  addPicture("", cv::Scalar(0, 0, 255, 255));
  addPicture("", cv::Scalar(0, 255, 0, 255));
  addVideo("只有视频");
  addPicture("我的美甲作品与灵感收藏夹", cv::Scalar(255, 0, 0, 255));
  open();
  // Four files make three groups, because both unnamed pictures fall into the saved-photos album.
  ASSERT_EQ(list->groups().size(), 3u);
  ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
  EXPECT_EQ(list->title(), "图片库");
  EXPECT_EQ(list->tableView()->contentInset().top, 64);
  // A table at rest at its top has an offset of minus its top inset, here -64.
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
  const kit::Rect name = named->nameLabel()->frame(), count = named->countLabel()->frame();
  EXPECT_GT(name.size.width, 100);
  EXPECT_DOUBLE_EQ(count.origin.x, name.origin.x + name.size.width + 2);

  EXPECT_TRUE(lqtest::showsReadably(*window, {"图片库", kit::PhotoLibrary::kSavedPhotosName, " ( 2 )", "只有视频",
                                              " ( 0 )", "我的美甲作品与灵感收藏夹", " ( 1 )"}));
}

TEST_F(AlbumList, OpeningAnAlbumHandsOnThePick) {
  addPicture("", cv::Scalar(0, 0, 255, 255));
  open(1);
  // Set after the list is on screen but before the tap, so the list has to pass on the values it
  // holds at the moment of the tap.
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
  // Type 1 is the comment case, where closing posts the cancel notification; type 0 has to close
  // silently. The counter is made inside the loop, so each pass counts from zero.
  for (int64_t type : {1, 0}) {
    lqtest::NotificationCounter cancelled("CancleSelectMoreImageNotificationName");
    // Set before open(), so the list already finds access denied when it loads.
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
  // Index 3 stands for the tab used before the centre one. With isRootController true, back() has
  // to select it again and bring back the bar hidden on the next line.
  tabBar->tabBar()->setOldSelectedIndex(3);
  tabBar->hidesTabBar(true, false);
  open(0, true);
  list->back();
  lqtest::clock().advance(1);
  EXPECT_FALSE(tabBar->tabBarHidden());
  EXPECT_EQ(tabBar->selectedIndex(), 3u);
}

namespace {

// The picker of the saved-photos album holding `photos` pictures (colour k in the red byte),
// opened from the album list with the opener's count.
class PhotoPicker : public AlbumList {
 protected:
  void openPicker(int photos, int64_t held, int64_t type, bool isAdd) {
    // Red carries the photo's index: k = 2 is stored as 20. This works up to k = 25 (250); at 26
    // the value 260 would be capped at 255 and read back as 25.
    for (int k = 0; k < photos; ++k) addPicture("", cv::Scalar(0, 0, 10 * k, 255));
    open(type);
    // Replaces the 3 that open() set. It must come before the tap, which is when the list hands
    // its values to the picker.
    list->setImageCount(held);
    list->setIsAdd(isAdd);
    list->setStore_name(std::string("小店"));
    list->tableView()->tapRowForTests(kit::IndexPath{0, 0});
    lqtest::clock().advance(1);
    picker = std::dynamic_pointer_cast<VZLibraryMoreSelectViewController>(nav->topViewController());
    ASSERT_TRUE(picker);
    // Lays the grid out now, so that cells can be fetched by index path straight afterwards.
    picker->collectionView()->layoutIfNeeded();
  }
  // Calls the selection handler directly, without hit testing; ATapOnAPicturesDrawnPlaceTicksIt
  // covers real touches.
  void tap(int64_t item) {
    picker->didSelectItemAtIndexPath(*picker->collectionView(), kit::IndexPath{0, item});
    lqtest::clock().advance(0.5);
  }
  // The red byte of a picture's middle: the photo's index k times 10.
  static int photoOf(const kit::ImagePtr& image) {
    const cv::Mat& m = kit::matOf(*image);
    // Channel 2 is red in the BGRA matrix. The division drops the remainder, so 20 to 29 all give
    // 2, but 19 would give 1.
    return m.at<cv::Vec4b>(m.rows / 2, m.cols / 2)[2] / 10;
  }
  // Looks through the text seen in the whole window and needs an exact match, not a part of a
  // longer text.
  bool tipShown(const std::string& text) {
    for (const auto& seen : lqtest::seenTexts(*window)) {
      if (seen.text == text) return true;
    }
    return false;
  }

  std::shared_ptr<VZLibraryMoreSelectViewController> picker;
};

}  // namespace

TEST_F(PhotoPicker, CountsAgainstNineWithTheOpenersPhotos) {
  openPicker(4, 7, 0, true);
  ASSERT_EQ(picker->collectionView()->numberOfItemsInSection(0), 4);
  EXPECT_EQ(picker->numberLabel()->text(), "7 / 9");
  // Seven are already held, yet the button stays off: it needs at least one photo ticked here, not
  // just a count above zero.
  EXPECT_FALSE(picker->rigthBarButton()->isEnabled());
  EXPECT_EQ(picker->rigthBarButton()->alpha(), 0.5);

  // 7 held plus two ticks makes 9, so the third tap, on item 1, must be refused and leave both the
  // tick and the count alone.
  tap(2);
  tap(0);
  EXPECT_EQ(picker->numberLabel()->text(), "9 / 9");
  EXPECT_TRUE(picker->rigthBarButton()->isEnabled());
  tap(1);
  EXPECT_TRUE(tipShown("亲，最多只能选择9张图片哦！"));
  EXPECT_FALSE(picker->resultArray()[1].isSelected);
  EXPECT_EQ(picker->numberOfSelected(), 9);

  // The ticked cell is dimmed with its mark sprung open; unticking frees a place.
  auto cell = std::dynamic_pointer_cast<VZMoreSelectCell>(picker->collectionView()->cellForItemAtIndexPath({0, 2}));
  ASSERT_TRUE(cell);
  // (375 - 5) / 4 gives cells 92.5 wide, which puts the centre of the mark, 15 in from the right
  // and the top, at (77.5, 15).
  EXPECT_DOUBLE_EQ(cell->frame().size.width, (375 - 5) / 4.0) << "four columns";
  EXPECT_EQ(cell->imageView()->frame(), cell->bounds()) << "the thumbnail fills the cell";
  EXPECT_EQ(cell->selectedImageView()->center(), (kit::Point{cell->bounds().size.width - 15, 15}));
  EXPECT_EQ(cell->blackView()->alpha(), 0.5);
  // Gives the spring time to settle; the half-point tolerance allows for what movement is left.
  lqtest::clock().advance(2);
  EXPECT_NEAR(cell->selectedImageView()->bounds().size.width, 21, 0.5);
  tap(2);
  EXPECT_EQ(picker->numberLabel()->text(), "8 / 9");
  tap(0);
  EXPECT_FALSE(picker->rigthBarButton()->isEnabled()) << "back to the opener's count";
  EXPECT_EQ(picker->rigthBarButton()->alpha(), 0.5);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"选择照片", "7 / 9", "确定"}));
}

// Six photos: a full row of four and a short row of two, each filled from the left with the
// one-point gaps of the grid, the short row's photos under the first two of the row above.
TEST_F(PhotoPicker, AShortRowKeepsTheGridsGaps) {
  openPicker(6, 0, 0, true);
  auto frameOf = [&](int64_t item) {
    auto cell = picker->collectionView()->cellForItemAtIndexPath({0, item});
    // A missing cell gives a zero rectangle, so the comparisons below fail instead of
    // dereferencing null.
    return cell ? cell->frame() : kit::Rect{};
  };
  for (int64_t item = 1; item < 6; ++item) {
    // Item 4 starts the second row, so item 3 is not its left neighbour.
    if (item == 4) continue;
    EXPECT_DOUBLE_EQ(frameOf(item).minX(), frameOf(item - 1).maxX() + 1) << "item " << item;
  }
  EXPECT_DOUBLE_EQ(frameOf(4).minX(), frameOf(0).minX());
  EXPECT_DOUBLE_EQ(frameOf(5).minX(), frameOf(1).minX());
  EXPECT_DOUBLE_EQ(frameOf(4).minY(), frameOf(0).maxY() + 1);
}

// A person taps where a picture is drawn: every picture of a short last row can be ticked.
TEST_F(PhotoPicker, ATapOnAPicturesDrawnPlaceTicksIt) {
  for (int photos : {3, 6}) {
    // Each pass needs its own window and an empty library; without the removal below, the second
    // pass would find 3 + 6 = 9 photos.
    SetUp();
    kit::fs::remove(kit::PhotoLibrary::folder());
    openPicker(photos, 0, 0, false);
    for (int64_t item = 0; item < photos; ++item) {
      auto cell = picker->collectionView()->cellForItemAtIndexPath({0, item});
      ASSERT_TRUE(cell) << photos << " photos, item " << item;
      // Sends the touch through the cell's place on screen, so a cell drawn in one spot but
      // hit-tested in another would fail here.
      kit::input::tap(cell);
      lqtest::clock().advance(0.5);
      EXPECT_TRUE(picker->resultArray()[static_cast<size_t>(item)].isSelected) << photos << " photos, item " << item;
    }
    EXPECT_EQ(picker->numberLabel()->text(), std::to_string(photos) + " / 9");
    window->setHidden(true);
  }
}

TEST_F(PhotoPicker, ConfirmingHandsThePhotosOnInTickingOrder) {
  // Newest first in the grid: item 0 is photo 2, item 2 is photo 0.
  struct Row {
    int64_t type;
    bool isAdd;
  };
  // The three ways out, in order: urls posted for a comment, images posted to a page that is
  // adding photos, and a new publish page.
  for (const Row& row : {Row{1, false}, Row{0, true}, Row{0, false}}) {
    SetUp();
    kit::fs::remove(kit::PhotoLibrary::folder());
    lqtest::NotificationCounter comment("SelectImageToCommentNotificationName");
    std::vector<kit::ImagePtr> added;
    // The handler writes to a local of this pass, so the observer has to be removed before the
    // pass ends.
    kit::NotificationCenter::defaultCenter().addObserver(this, "TakePhotoFromAlbumSucceed",
                                                         [&](const kit::Notification& n) {
                                                           if (auto images = n.objectAs<std::vector<kit::ImagePtr>>())
                                                             added = *images;
                                                         });
    openPicker(3, 0, row.type, row.isAdd);
    // Ticks the oldest photo first and the newest second, so the expected order is 0, 2; handing
    // them on in grid order would give 2, 0.
    tap(2);
    tap(0);
    picker->rigthBarButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    lqtest::clock().advance(1);
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (row.type == 1) {
      ASSERT_EQ(comment.count, 1);
      ASSERT_EQ(comment.userInfo["urlArray"].size(), 2u);
      EXPECT_EQ(comment.userInfo["urlArray"][0], picker->resultArray()[2].asset.url());
      EXPECT_EQ(comment.userInfo["urlArray"][1], picker->resultArray()[0].asset.url());
      EXPECT_FALSE(tabBar->presentedViewController()) << "the picker closes";
    } else if (row.isAdd) {
      ASSERT_EQ(added.size(), 2u);
      EXPECT_EQ(photoOf(added[0]), 0);
      EXPECT_EQ(photoOf(added[1]), 2);
      EXPECT_FALSE(tabBar->presentedViewController());
    } else {
      auto post = std::dynamic_pointer_cast<VZPostNewController>(nav->topViewController());
      ASSERT_TRUE(post) << "a new publish page";
      EXPECT_EQ(post->imageFrom(), 0);
      EXPECT_EQ(post->store_name(), std::optional<std::string>("小店"));
      ASSERT_EQ(post->postArray().size(), 2u);
      EXPECT_EQ(photoOf(post->postArray()[0]), 0);
      EXPECT_EQ(photoOf(post->postArray()[1]), 2);
      EXPECT_EQ(comment.count, 0);
    }
  }
}

TEST_F(PhotoPicker, BackReturnsToTheAlbumList) {
  openPicker(1, 0, 0, false);
  picker->goBack();
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), list);
  // The count label must leave its parent view along with the picker, or it would stay visible
  // over the album list.
  EXPECT_FALSE(picker->numberLabel()->superview());
}
