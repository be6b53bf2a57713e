/*
 * Drives a bottom sheet with camera, album and cancel buttons inside a test window, on a clock
 * that moves only when a test advances it. The fixture shows a new sheet, waits out the opening,
 * and attaches a delegate that turns each call into a string saying what was chosen and whether
 * the sheet was still in the window. Tests set permissions, press a button, step the clock, then
 * compare those strings, which makes the order of slide and callback visible.
 */
#include "ui/photo/VZSelectImageTypeView.h"

#include <gtest/gtest.h>

#include "kit/capture/CaptureDevice.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/system/Device.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// Records what the sheet says, with whether the sheet was still in the window at that moment.
struct Owner : VZSelectImageTypeViewDelegate {
  // Weak, so the recorder adds no owner to the sheet. An expired pointer is noted as "(gone)", the
  // same as a sheet that has left the window.
  std::weak_ptr<VZSelectImageTypeView> sheet;
  std::vector<std::string> calls;
  void note(const std::string& what) {
    auto s = sheet.lock();
    calls.push_back(what + (s && s->window() ? " (shown)" : " (gone)"));
  }
  void clickCamera() override { note("camera"); }
  void clickAlbum() override { note("album"); }
  void didTapRemoveView() override { note("remove"); }
};

class PhotoSourceSheet : public lqtest::WindowTest {
 protected:
  // Also called from test bodies to begin a table row with a fresh sheet and an empty recorder. It
  // replaces both members, so pointers taken earlier refer to the previous sheet.
  void SetUp() override {
    WindowTest::SetUp();
    owner = std::make_shared<Owner>();
    sheet = kit::make<VZSelectImageTypeView>();
    sheet->initWithFrame(kit::Screen::main().bounds());
    owner->sheet = sheet;
    sheet->setDelegate(owner);
    sheet->show();
    lqtest::clock().advance(0.31);
  }
  // Fires the button's action directly instead of sending a touch through the window, so the
  // button's position plays no part.
  void press(const std::shared_ptr<kit::Button>& button) {
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }

  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<VZSelectImageTypeView> sheet;
};

}  // namespace

TEST_F(PhotoSourceSheet, ShownAsLaidOutAndReadable) {
  const double w = 375, h = 667;
  EXPECT_EQ(sheet->superview().get(), window.get());
  EXPECT_EQ(sheet->blackBackView()->frame(), (kit::Rect{0, 0, w, h}));
  EXPECT_EQ(sheet->blackBackView()->alpha(), 1);
  // The panel touches the bottom edge: 667 - 198 = 469.
  EXPECT_EQ(sheet->whiteBackView()->frame(), (kit::Rect{0, h - 198, w, 198}));
  EXPECT_EQ(sheet->cameraButton()->frame(), (kit::Rect{25, 25, w - 50, 40}));
  EXPECT_EQ(sheet->albumButton()->frame(), (kit::Rect{25, 75, w - 50, 40}));
  EXPECT_EQ(sheet->cancleButton()->frame(), (kit::Rect{25, 130, w - 50, 41}));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"拍照", "从手机相册选择", "取消"}));
}

TEST_F(PhotoSourceSheet, ChoicesReachTheOwnerOnlyAfterTheSheetLeft) {
  struct Row {
    const char* name;
    kit::AuthorizationStatus camera;
    bool pressCamera;
    const char* expected;
  } rows[] = {
      {"camera not asked yet", kit::AuthorizationStatus::NotDetermined, true, "camera (gone)"},
      {"camera restricted", kit::AuthorizationStatus::Restricted, true, "camera (gone)"},
      {"album", kit::AuthorizationStatus::Denied, false, "album (gone)"},
  };
  for (const Row& row : rows) {
    SetUp();
    kit::CaptureDevice::setAuthorizationStatusForTests(row.camera);
    press(row.pressCamera ? sheet->cameraButton() : sheet->albumButton());
    // 0.29 and then 0.02 seconds bracket the end of the slide: nothing may be reported before it,
    // and by 0.31 the sheet must be out and the owner told.
    lqtest::clock().advance(0.29);
    EXPECT_TRUE(owner->calls.empty()) << row.name << ": still sliding";
    // The frame already holds its end value while the slide runs: 687, which is 20 points below
    // the screen edge.
    EXPECT_EQ(sheet->whiteBackView()->frame().origin.y, 667 + 20) << row.name;
    lqtest::clock().advance(0.02);
    EXPECT_EQ(owner->calls, std::vector<std::string>{row.expected}) << row.name;
    EXPECT_FALSE(sheet->window()) << row.name;
  }
}

TEST_F(PhotoSourceSheet, DeniedAccessShowsTheAlertAndKeepsTheSheet) {
  // Both permissions are set once, so the loop relies on SetUp leaving them denied.
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Denied);
  kit::PhotoLibrary::shared().setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  struct Row {
    std::string version;
    bool camera;
    std::string title, message;  // empty title: no alert
  } rows[] = {
      {"9.3", true, "授权请求", "访问相机需要授权\n\n请在设置-隐私-相机中打开甲漆坊"},
      {"9.3", false, "访问失败", "访问相册需要授权\n\n请在设置-隐私-照片中打开甲漆坊"},
      {"6.1", false, "访问失败", ""},
      {"6.1", true, "", ""},  // the camera permission is not read before version 7
  };
  for (const Row& row : rows) {
    SetUp();
    // The sheet already exists when the version changes, so the version has to be read on the
    // press, not while the sheet is built.
    kit::Device::current().setSystemVersionForTests(row.version);
    press(row.camera ? sheet->cameraButton() : sheet->albumButton());
    lqtest::clock().advance(1);
    // The expected call is fixed to the camera here, so a new row without a title has to be a
    // camera row.
    if (row.title.empty()) {
      EXPECT_EQ(owner->calls, std::vector<std::string>{"camera (gone)"}) << row.version;
      continue;
    }
    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert) << row.title;
    EXPECT_EQ(alert->title(), row.title);
    EXPECT_EQ(alert->message(), row.message);
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    alert->clickButtonAtIndex(0);
    lqtest::clock().advance(1);
    EXPECT_FALSE(kit::Alert::top()) << "确定 closes only the alert";
    EXPECT_TRUE(owner->calls.empty()) << row.title;
    EXPECT_EQ(sheet->superview().get(), window.get()) << row.title << ": the sheet stays";
  }
}

TEST_F(PhotoSourceSheet, DismissingTellsTheOwnerAtOnceAndStillSlides) {
  // Unlike camera and album, cancel reports before the clock moves, while the sheet is still in
  // the window.
  press(sheet->cancleButton());
  EXPECT_EQ(owner->calls, std::vector<std::string>{"remove (shown)"});
  lqtest::clock().advance(0.31);
  EXPECT_FALSE(sheet->window());

  // A tap on the dimmed area, with an owner that is gone: the sheet still leaves.
  SetUp();
  // Observes the sheet without owning it. Once the test drops its own pointer, the sheet must live
  // through the slide and then be released, so a leftover reference anywhere would fail the last
  // check.
  std::weak_ptr<VZSelectImageTypeView> weak = sheet;
  owner.reset();
  sheet->tapRemoveView();
  sheet.reset();
  lqtest::clock().advance(0.31);
  EXPECT_TRUE(weak.expired()) << "the sheet ends its own life when it has left";
}
