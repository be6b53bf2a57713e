/*
 * Opens the publishing sheet from the root tab bar and checks its layout, how it closes, and what
 * each of its three entries opens or refuses. The sheet is a layer on the window with the centre
 * tab selected underneath, so the tests tell its state from two things: whether the layer still
 * has a superview and which tab is selected. Permissions, cameras and the session are set to the
 * wanted state before an entry is pressed, and the clock is advanced to let animations and
 * presentations finish.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/VZWebViewController.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Clock.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Renderer.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationBar.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "photo/library/VZLibraryPostController.h"
#include "publish/VZPostController.h"
#include "service/session/GlobalDataModel.h"
#include "src/app/ShellFixture.h"
#include "support/ScreenCheck.h"
#include "tryon/camera/PWTakePictureViewController.h"
#include "ui/base/VZTPNVController.h"

namespace {

// The root tab bar with the sheet opened from the fourth tab.
class EntrySheet : public shell::ShellTest {
 protected:
  // The fourth tab is tapped first so that there is a tab to return to: closing the sheet selects
  // index 3 again, while an open sheet shows index 2. One camera is present by default, and tests
  // that need none take it away later.
  void open(kit::Size screen = {320, 568}, double scale = 2) {
    kit::Screen::main().setForTests(screen, scale);
    kit::CaptureDevice::setDevicesForTests({kit::CaptureDevice::Config{}});
    showWindow();
    bar()->setButtonsInteractionEnabled(true);
    tapTab(3);
    tapTab(2);
    sheet = std::dynamic_pointer_cast<VZPostController>(controller->publishingScreen());
    ASSERT_TRUE(sheet);
  }
  void TearDown() override {
    // Touches left over from a test are cleared before the shell is taken down, so they cannot
    // reach the next one.
    kit::input::resetTouches();
    shell::ShellTest::TearDown();
  }
  // Fires the button's action directly, without a touch, so it works wherever the entry is in its
  // animation. The layer test uses real taps instead, because there the position and the moment
  // matter.
  void press(const std::shared_ptr<kit::Button>& b) { b->sendActionsForControlEvents(kit::ControlEventTouchUpInside); }
  // Gives an empty string when no tip is on the window, so a missing tip fails a comparison
  // instead of crashing.
  std::string tip() const {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }

  std::shared_ptr<VZPostController> sheet;
};

TEST_F(EntrySheet, EntriesRestInARowAboveTheBarThatCoversTheTabs) {
  // The date is set before the sheet opens, since its labels show it. Noon UTC keeps the day at
  // the 5th in time zones from twelve hours behind to eleven ahead.
  lqtest::clock().setDate(1457179200);  // 2016-03-05 12:00 UTC
  open();
  lqtest::clock().advance(2);
  EXPECT_DOUBLE_EQ(VZPostController::gap(), 27.5);
  // Each entry is 73 wide and the gaps are 27.5: 23 + 73 + 27.5 = 123.5, and again + 100.5 = 224.
  // The last one ends at 297, which leaves the same 23 on the right of a 320-point screen.
  const double xs[] = {23, 123.5, 224};
  const std::shared_ptr<kit::Button> buttons[] = {sheet->albumButton(), sheet->cameraButton(), sheet->shareButton()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons[i]->frame(), (kit::Rect{xs[i], 294, 73, 98})) << i;
  }
  auto bar = sheet->cancleButton()->superview();
  // 519 + 49 = 568, so the bar ends at the bottom edge of the screen. The button's origin below is
  // relative to this bar.
  EXPECT_EQ(bar->frame(), (kit::Rect{0, 519, 320, 49}));
  EXPECT_EQ(sheet->cancleButton()->frame().origin, (kit::Point{152, 16.5}));
  EXPECT_EQ(sheet->backView()->superview().get(), window.get()) << "the layer lies over the tab bar";
  EXPECT_EQ(sheet->monthLabel()->text(), "Mar");
  EXPECT_EQ(sheet->yearLabel()->text(), "2016");
  EXPECT_EQ(sheet->dayLabel()->text(), "5");
  EXPECT_TRUE(sheet->blurImageView()->image());
  EXPECT_EQ(sheet->albumButton()->imageForState(kit::ControlStateNormal)->scale(), 2);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"Mar", "2016", "5", "甲漆坊 · 指尖生花"}));
  if (const char* folder = std::getenv("LACQUER_SHOTS"))
    kit::Renderer::writePNG(*window, 1, std::string(folder) + "/entry-sheet.png");
}

TEST_F(EntrySheet, WideScreensTakeTheLargerPictures) {
  // The pictures' scale is what tells the two sets apart: 3 here, against 2 on the 320-point
  // screen.
  open({414, 736}, 3);
  EXPECT_EQ(sheet->albumButton()->imageForState(kit::ControlStateNormal)->scale(), 3);
}

TEST_F(EntrySheet, ATapOnTheLayerClosesOnlyOnceTheEntriesAreUp) {
  open();
  // The point lies above the entries, which rest from y = 294, so it hits the layer. No time has
  // passed since opening, so this tap must be ignored.
  kit::input::tap({160, 200});
  lqtest::clock().advance(0.6);
  EXPECT_EQ(controller->selectedIndex(), 2u) << "taps in the first 0.1 s do nothing";
  kit::input::tap({160, 200});
  EXPECT_EQ(controller->selectedIndex(), 2u) << "the entries fall first";
  // The tab changes after both stages, the fall of the entries and the fade of the layer; right
  // after the tap the centre is still selected.
  lqtest::clock().advance(VZPostController::kCloseDuration + VZPostController::kLayerFade);
  EXPECT_EQ(controller->selectedIndex(), 3u);
  EXPECT_FALSE(sheet->backView()->superview()) << "the layer has left the window";
}

TEST_F(EntrySheet, TheAlbumOpensUnlessPhotosAreDenied) {
  open();
  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  press(sheet->albumButton());
  lqtest::clock().advance(1);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "访问失败");
  EXPECT_EQ(alert->message(), "访问相册需要授权\n\n请在设置-隐私-照片中打开甲漆坊");
  // Dismissing the alert leaves the sheet up, so the second half can press the same entry again.
  alert->clickButtonAtIndex(0);
  lqtest::clock().advance(1);
  EXPECT_TRUE(sheet->backView()->superview()) << "the sheet stays";

  // Restricted is not treated like Denied: the album opens without an alert.
  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Restricted);
  press(sheet->albumButton());
  lqtest::clock().advance(1);
  EXPECT_FALSE(sheet->backView()->superview());
  auto nav = std::dynamic_pointer_cast<kit::NavigationController>(controller->presentedViewController());
  ASSERT_TRUE(nav);
  auto library = std::dynamic_pointer_cast<VZLibraryPostController>(nav->viewControllers().front());
  ASSERT_TRUE(library);
  EXPECT_TRUE(library->isRootController());
  EXPECT_EQ(controller->selectedIndex(), 2u) << "the centre stays selected behind the album";
}

TEST_F(EntrySheet, TheCameraNeedsACameraAndItsPermission) {
  open();
  kit::CaptureDevice::setDevicesForTests({});
  press(sheet->cameraButton());
  EXPECT_EQ(tip(), "设备没有摄像头");
  // With a camera present again, the refused permission is the one thing left to stop the entry.
  kit::CaptureDevice::setDevicesForTests({kit::CaptureDevice::Config{}});
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Denied);
  press(sheet->cameraButton());
  lqtest::clock().advance(1);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "授权请求");
  EXPECT_EQ(alert->message(), "访问相机需要授权\n\n请在设置-隐私-相机中打开甲漆坊");
  alert->clickButtonAtIndex(0);
  EXPECT_TRUE(sheet->backView()->superview());
}

TEST_F(EntrySheet, TheCameraOpensOverTheTabsAsTheCentreTabsCamera) {
  open();
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  press(sheet->cameraButton());
  lqtest::clock().advance(1);
  // The cast to this navigation controller is part of the check; a plain one would give null and
  // fail.
  auto nav = std::dynamic_pointer_cast<VZTPNVController>(controller->presentedViewController());
  ASSERT_TRUE(nav);
  auto camera = std::dynamic_pointer_cast<PWTakePictureViewController>(nav->viewControllers().front());
  ASSERT_TRUE(camera);
  EXPECT_TRUE(camera->isRootController());
  EXPECT_FALSE(camera->isAdd());
  EXPECT_EQ(nav->navigationBar()->barTintColor(), colorWithHex(0xF8F8F8));
  EXPECT_FALSE(sheet->backView()->superview()) << "the sheet has faded out";
}

TEST_F(EntrySheet, SharingAnOrderNeedsASession) {
  open();
  lqtest::clock().advance(1);
  // Pressed without a user or session, so the sheet goes first and the login page follows; two
  // seconds cover both.
  press(sheet->shareButton());
  lqtest::clock().advance(2);
  EXPECT_EQ(controller->selectedIndex(), 3u) << "without a session the sheet closes";
  EXPECT_TRUE(controller->presentedViewController()) << "and the login page opens";
  // The login page has to go before the tab bar can be used again.
  controller->dismissViewControllerAnimated(false);
  lqtest::clock().advance(1);

  auto gdm = GlobalDataModel::sharedInstance();
  gdm->setUserId("42");
  gdm->setUserSession("session");
  tapTab(2);
  // The first sheet has closed, so the one opened by this tap is fetched anew; the member would
  // otherwise still point at the old one.
  sheet = std::dynamic_pointer_cast<VZPostController>(controller->publishingScreen());
  ASSERT_TRUE(sheet);
  lqtest::clock().advance(1);
  press(sheet->shareButton());
  lqtest::clock().advance(1);
  auto nav = std::dynamic_pointer_cast<kit::NavigationController>(controller->presentedViewController());
  ASSERT_TRUE(nav);
  auto page = std::dynamic_pointer_cast<VZWebViewController>(nav->viewControllers().front());
  ASSERT_TRUE(page);
  // A page without a URL gives an empty string, in which the path is not found, so that case fails
  // too. The host is left out of the check because it depends on the environment.
  EXPECT_NE(page->url().value_or("").find("/complete/index.html"), std::string::npos);
  EXPECT_TRUE(page->isPresent());
  EXPECT_TRUE(page->isFromLq());
}

}  // namespace
