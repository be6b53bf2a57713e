/*
 * Checks the page shown after a post from the camera: where its two buttons sit, what it says, and
 * where each way out leads. A helper builds a presented stack of camera, post page and this page
 * over a root screen, and the tests press buttons and look at what is left of that stack. Since a
 * press changes the stack, it is built anew before each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <opencv2/core.hpp>
#include <string>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "publish/VZSaveAndShareVC.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/camera/VZHeaderView.h"

namespace {

// The camera stack as the camera path leaves it: camera, post page, then this page, presented
// over a root screen.
class SaveAndShare : public ::testing::Test {
 protected:
  // May be called several times in a test; the screen size is set first so that the window and
  // pages are laid out for it.
  void open(kit::Size screen = {375, 667}) {
    kit::Screen::main().setForTests(screen, 2);
    root = kit::make<kit::ViewController>();
    root->init();
    window = lqtest::keyWindow(root);
    camera = kit::make<VZBaseVC>();
    camera->initWithShowBackButton(false);
    post = kit::make<VZBaseVC>();
    post->initWithShowBackButton(true);
    page = kit::make<VZSaveAndShareVC>();
    page->init();
    page->setGaussImage(kit::imageFromMat(cv::Mat(500, 375, CV_8UC4, cv::Scalar(180, 120, 220, 255))));
    stack = kit::make<kit::NavigationController>();
    stack->initWithRootViewController(camera);
    stack->setNavigationBarHidden(true, false);  // the camera pages draw their own bars
    root->presentViewController(stack, false);
    stack->pushViewController(post, false);
    stack->pushViewController(page, false);
    lqtest::clock().advance(1);
  }
  void TearDown() override {
    if (window) window->setHidden(true);
  }
  void press(const std::shared_ptr<kit::Button>& b) { b->sendActionsForControlEvents(kit::ControlEventTouchUpInside); }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZBaseVC> camera, post;
  std::shared_ptr<VZSaveAndShareVC> page;
  std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(SaveAndShare, TheTwoWaysOnAreCentredUnderTheConfirmation) {
  for (double width : {320.0, 375.0}) {
    open({width, 568});
    // Two buttons of 139 with a gap of 22 take 300, so the left margin is (320 - 300) / 2 = 10 or
    // (375 - 300) / 2 = 37.5.
    const double left = width == 320 ? 10 : 37.5;
    EXPECT_EQ(page->continueButton()->frame(), (kit::Rect{left, 200, 139, 44})) << width;
    EXPECT_EQ(page->backToHomeButton()->frame().origin.x, left + 139 + 22) << width;
    // Called by hand to hide this width's window before the next one is made.
    TearDown();
  }
  open();
  EXPECT_TRUE(page->prefersStatusBarHidden());
  EXPECT_EQ(page->savedLbl()->text(), "恭喜您，发帖成功!");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"恭喜您，发帖成功!", "继续拍照", "返回活动页"}));
  // A picture is written only when the variable names a folder; the checks don't depend on it.
  if (const char* folder = std::getenv("LACQUER_SHOTS"))
    kit::Renderer::writePNG(*window, 1, std::string(folder) + "/save-and-share.png");
}

TEST_F(SaveAndShare, BackContinueAndLeaveEachGoWhereTheySay) {
  open();
  press(page->headerView()->leftBtn());
  lqtest::clock().advance(1);
  EXPECT_EQ(stack->topViewController(), post) << "back returns to the post page, not the camera";

  open();
  press(page->continueButton());
  lqtest::clock().advance(1);
  // Continue drops two pages at once, where back drops one.
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_EQ(stack->topViewController(), camera) << "continue returns to the camera";

  open();
  press(page->backToHomeButton());
  lqtest::clock().advance(1);
  EXPECT_FALSE(root->presentedViewController()) << "the whole camera stack goes";
}

}  // namespace
