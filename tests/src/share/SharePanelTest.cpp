// The share panel with a share sheet's target, and both drawn over the sync settings page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "share/ShareItemView.h"
#include "share/VZCommonShareView.h"
#include "share/VZSyncSettingVC.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tencent/QQApiInterface.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"

namespace {

struct Target {
  const char* caption;
  const char* icon;
};
// The order counts: sheet() takes targets from the front, and the texts expected from a shorter
// sheet or panel are those of the first entries.
const std::vector<Target> kTargets = {
    {"微信朋友圈", "wxMomentsIcon"}, {"微信好友", "wxIcon"}, {"微博", "sinaIcon"},
    {"QQ空间", "qqSpaceIcon"},       {"QQ好友", "qqIcon"},   {"facebook", "facebookIcon"},
    {"复制链接", "copy_link_icon"},
};

// Holds the helpers shared with the drawn tests. Animations follow the test clock, so settle()
// completes a slide without real waiting.
class ShareSheet : public lqtest::WindowTest {
 protected:
  // A sheet over the key window with the first `count` targets; taps are written to `taps`.
  std::shared_ptr<VZActivityView> sheet(size_t count) {
    auto view = kit::make<VZActivityView>();
    view->initWithTitle("选择分享方式", kit::Window::keyWindow());
    view->setBgColor(kit::Color::whiteColor());
    view->setNumberOfButtonPerLine(3);
    for (size_t i = 0; i < count; ++i) {
      auto button = kit::make<ButtonView>();
      // The index wraps round, so a count above the seven targets repeats them instead of running
      // off the end.
      const std::string caption = kTargets[i % kTargets.size()].caption;
      // The caption is captured by value, because the action can run long after this pass of the
      // loop has ended.
      button->initWithText(caption, kit::Image::imageNamed(kTargets[i % kTargets.size()].icon),
                           [this, caption](ButtonView& tapped) { taps.push_back(caption + " " + tapped.text()); });
      view->addButtonView(button);
    }
    // Returned without being shown; the caller shows and hides it.
    return view;
  }
  kit::Rect inWindow(const std::shared_ptr<kit::View>& view) { return view->convertRect(view->bounds(), nullptr); }
  void settle(double seconds = 1) { lqtest::clock().advance(seconds); }

  std::vector<std::string> taps;
};

TEST_F(ShareSheet, ThePanelStaysOpenOnTheDimAndRunsATargetBeforeItSlidesAway) {
  auto panel = kit::make<VZCommonShareView>();
  panel->initWithTitle("分享到", window);
  panel->setNumberOfButtonPerLine(3);
  panel->show();
  settle();
  // The height without targets. The single row added below brings it to 180, so a row takes 80.
  EXPECT_EQ(panel->contentView()->frame().size.height, 100);
  panel->hide();
  settle();

  std::vector<std::string> order;
  auto item = kit::make<ShareItemView>();
  item->initWithText("微博", kit::Image::imageNamed("sinaIcon"), [&](ShareItemView& tapped) {
    // Recorded inside the action, which shows that the tapped item knows its panel and that the
    // panel is still open while the action runs.
    order.push_back(std::string("action ") + (tapped.shareView() == panel ? "with its panel" : "alone"));
    order.push_back(panel->isShowing() ? "showing" : "hidden");
  });
  panel->addShareItemView(item);
  auto button = kit::make<ButtonView>();
  button->initWithText("QQ好友", kit::Image::imageNamed("qqIcon"), [&](ButtonView&) { order.push_back("button"); });
  panel->addButtonView(button);
  panel->show();
  settle();
  EXPECT_EQ(panel->contentView()->frame().size.height, 180);
  // Both kinds of target share one line: the second starts 70 for the item plus a gap of 55.5
  // further right.
  EXPECT_EQ(button->frame().origin.x, item->frame().origin.x + 70 + 55.5);

  kit::input::tap(kit::Point{180, 100});
  EXPECT_TRUE(panel->isShowing()) << "the dim does not close the panel";
  kit::input::tap(item->imageBtn());
  EXPECT_EQ(order, (std::vector<std::string>{"action with its panel", "showing"}));
  // Already false while the panel is still sliding. It leaves its superview only when the slide
  // has ended, hence the settle() before the next check.
  EXPECT_FALSE(panel->isShowing());
  settle();
  EXPECT_FALSE(panel->superview());

  // The same panel is shown a second time with its targets still in place.
  panel->show();
  settle();
  kit::input::tap(button->imageButton());
  EXPECT_EQ(order.back(), "button");
  EXPECT_FALSE(panel->isShowing()) << "a share sheet's target closes the panel it was added to";
}

// The sheet and the panel as a person sees them at 375 × 667, over the sync settings page.
class DrawnSharing : public ShareSheet {
 protected:
  void SetUp() override {
    // Has to come first, since the window used below is set up by the base.
    ShareSheet::SetUp();
    page = kit::make<VZSyncSettingVC>();
    page->initWithShowBackButton(true);
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(page);
    window->setRootViewController(nav);
    settle(2);
  }
  void expectDrawn(const std::string& name, const std::vector<std::string>& texts) {
    // Lets a running slide finish, so that the picture and the texts show the final state.
    settle();
    auto picture = kit::Renderer::renderScreen();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size().width, 375);
    EXPECT_EQ(picture->size().height, 667);
    EXPECT_TRUE(lqtest::showsReadably(*window, texts)) << name;
    // Pictures are written only when LACQUER_SHOTS names a folder; the checks above do not depend
    // on it.
    if (const char* folder = std::getenv("LACQUER_SHOTS"))
      kit::Renderer::writePNG(*window, 1, std::string(folder) + "/" + name + ".png");
  }
  std::shared_ptr<VZSyncSettingVC> page;
};

TEST_F(DrawnSharing, SyncPageSheetsAndPanel) {
  expectDrawn("sync-settings", {"同步设置", "同步到新浪微博", "同步到QQ空间"});

  // One, two and three rows; the post page offers QQ's targets only when QQ is installed.
  for (bool qqInstalled : {false, true}) {
    // Must precede the loop below, which asks isQQInstalled() for each target. Without QQ four
    // targets remain, with it six.
    QQApiInterface::setInstalledForTests(qqInstalled);
    auto view = kit::make<VZActivityView>();
    view->initWithTitle("选择分享方式", window);
    view->setBgColor(kit::Color::whiteColor());
    for (const auto& target : kTargets) {
      const std::string caption = target.caption;
      if (!QQApiInterface::isQQInstalled() && caption.starts_with("QQ")) continue;
      // Left out in both passes; only the sheet of seven below shows this target.
      if (caption == "复制链接") continue;
      auto button = kit::make<ButtonView>();
      button->initWithText(caption, kit::Image::imageNamed(target.icon), nullptr);
      view->addButtonView(button);
    }
    view->show();
    std::vector<std::string> texts = {"选择分享方式", "微信朋友圈", "微信好友", "微博", "facebook", "取消"};
    if (qqInstalled) texts.insert(texts.end(), {"QQ空间", "QQ好友"});
    expectDrawn(qqInstalled ? "share-sheet-qq" : "share-sheet", texts);
    // The sheet has to be gone before the next one is checked, or its texts could be found in
    // place of the new ones.
    view->hide();
    settle();
  }
  auto one = sheet(3);
  one->show();
  expectDrawn("share-sheet-one-row", {"微信朋友圈", "微信好友", "微博"});
  one->hide();
  // Seven targets at three a line fill rows of 3, 3 and 1, so the last row holds only "复制链接".
  auto three = sheet(7);
  three->show();
  expectDrawn("share-sheet-three-rows", {"复制链接", "facebook", "取消"});
  EXPECT_EQ(three->contentView()->frame().size.height, 348);
  three->hide();
  settle();

  auto panel = kit::make<VZCommonShareView>();
  panel->initWithTitle("分享到", window);
  panel->setNumberOfButtonPerLine(3);
  // Four items at three a line put "QQ空间" alone on a second row, and that is the text looked for
  // below.
  for (size_t i = 0; i < 4; ++i) {
    auto item = kit::make<ShareItemView>();
    // No action is needed, as the items here are drawn and not tapped.
    item->initWithText(kTargets[i].caption, kit::Image::imageNamed(kTargets[i].icon), nullptr);
    panel->addShareItemView(item);
  }
  panel->show();
  expectDrawn("share-panel", {"分享到", "微信朋友圈", "QQ空间", "取消"});
}

}  // namespace
