/*
 * Opens the camera post page on a test screen and checks what a person sees and can do before
 * sending: the banner and form texts, the layout for two widths, the share toggles, the tag strip
 * and the length limits of the two fields. A test goes through openReady, which sizes the screen,
 * hands over the pictures, opens the page and composes, or makes those calls itself when it has to
 * look in between. Time moves when a test advances the shared clock, so tips and screen changes
 * need an explicit step before the next check.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "photo/tags/VZCameraTagViewController.h"
#include "src/publish/CameraPostFixture.h"
#include "support/ScreenCheck.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/controls/VZCameraBasetTextView.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

using camerapost::CameraPostPage;

// The strip may hold subviews that are not buttons; the cast drops those, so an index into the
// result is the chip's position among the chips, in subview order.
std::vector<std::shared_ptr<kit::Button>> chips(const VZPostVC& page) {
  std::vector<std::shared_ptr<kit::Button>> list;
  for (const auto& sub : page.flagScroll()->subviews())
    if (auto b = std::dynamic_pointer_cast<kit::Button>(sub)) list.push_back(b);
  return list;
}

std::vector<std::string> chipTitles(const VZPostVC& page) {
  std::vector<std::string> titles;
  for (const auto& chip : chips(page)) titles.push_back(chip->titleForState(kit::ControlStateNormal).value_or(""));
  return titles;
}

class CameraPostScreen : public CameraPostPage {
 protected:
  // The screen is set first because the page's frames follow its width and height, which the
  // layout test compares exactly.
  void openReady(kit::Size screen = {375, 667}) {
    kit::Screen::main().setForTests(screen, 2);
    handOver(2);
    open();
    compose();
  }
  // Opens the tag picker from the page, lets it answer `tags` (or cancel) and returns to the page.
  void pick(const std::optional<std::vector<std::string>>& tags) {
    kit::input::tap(page->addFlagButton());
    // The picker is looked up after the clock has moved, once the tap has had time to present it.
    // A failed assertion here leaves just this helper, not the calling test.
    lqtest::clock().advance(1);
    auto picker = std::dynamic_pointer_cast<VZCameraTagViewController>(page->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->tagsArray()->front(), VZPostVC::kFixedTag) << "the picker starts from the page's tags";
    // With tags, the picker's own array is overwritten through its pointer and then confirmed, as
    // if the person had chosen them. Without, nothing is touched before cancelling.
    if (tags) {
      *picker->tagsArray() = *tags;
      picker->handleConfirmBtnAction();
    } else {
      picker->handleCancleBtnAction();
    }
    lqtest::clock().advance(1);
  }
};

TEST_F(CameraPostScreen, APersonSeesTheSavingBannerThenTheFormReadably) {
  handOver(2);
  open();
  // A hundredth of a second draws the page while it is still saving; compose() below finishes
  // that, so the banner has to be looked for here.
  lqtest::clock().advance(0.01);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"分享", "正在保存到相册...", "#添加标签#", "圣诞活动", "同步到",
                                              "微信好友", "朋友圈", "新浪微博", "发送"}));
  // The two fields show their hints in the hint colour.
  EXPECT_EQ(page->titleTextView()->realText(), "添加标题");
  EXPECT_EQ(page->descriptionTextView()->realText(), "添加描述内容");
  EXPECT_EQ(page->titleTextView()->textColor(), colorWithHex(0xB8B8B8));
  compose();
  EXPECT_TRUE(page->prefersStatusBarHidden());
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"分享", "#添加标签#", "圣诞活动", "同步到", "微信好友", "朋友圈", "新浪微博", "发送"}));
  // The check above looks for the texts it lists, so the banner's absence needs a pass over the
  // texts seen on the window.
  for (const auto& seen : lqtest::seenTexts(*window)) EXPECT_NE(seen.text, "正在保存到相册...");
  // The picture is written when the variable names a folder; no expectation depends on it.
  if (const char* folder = std::getenv("LACQUER_SHOTS"))
    kit::Renderer::writePNG(*window, 2, std::string(folder) + "/camera-post.png");
}

// The backdrop is the photo with its nails drawn in: a pale hand with white lacquer right under the
// header leaves its title readable.
TEST_F(CameraPostScreen, TheTitleReadsOverTheNailsOfAPaleBackdrop) {
  cv::Mat pale(500, 375, CV_8UC4, cv::Scalar(225, 230, 245, 255));
  for (int x : {150, 180, 210}) pale(cv::Rect(x, 150, 14, 20)).setTo(cv::Scalar(255, 255, 255, 255));
  // The backdrop has to be in place before openReady opens the page with it.
  backdrop = kit::imageFromMat(pale);
  openReady();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"分享"}, lqtest::kLeastContrast));
}

TEST_F(CameraPostScreen, TogglesSplitTheWidthAndPlaceTheirTitlesOnlyWhereThereIsRoom) {
  struct Case {
    double width;
    kit::EdgeInsets friendTitle, circleTitle;
  };
  // On 320 points the titles get no insets. On 375 the friend title has 9 on the left and 53 on
  // the right, which leaves 125 of the 187-point half.
  for (const Case& c : {Case{320, {}, {}}, Case{375, {0, 9, 0, 53}, {0, 0, 0, 64}}}) {
    openReady({c.width, 568});
    // One point separates the halves: 375 gives (375 - 1) / 2 = 187, so the right one starts at
    // 188; 320 gives 159.5 and 160.5. The second row starts at 38 + 45 + 1 = 84.
    const double h = (c.width - 1) * 0.5;
    EXPECT_EQ(page->synchronousToFiend()->frame(), (kit::Rect{0, 38, h, 45})) << c.width;
    EXPECT_EQ(page->synchronousToCircle()->frame(), (kit::Rect{h + 1, 38, h, 45})) << c.width;
    EXPECT_EQ(page->synchronousToWeibo()->frame(), (kit::Rect{0, 84, h, 45})) << c.width;
    EXPECT_EQ(page->synchronousToFiend()->titleEdgeInsets(), c.friendTitle) << c.width;
    EXPECT_EQ(page->synchronousToCircle()->titleEdgeInsets(), c.circleTitle) << c.width;
    EXPECT_EQ(page->synchronousToWeibo()->titleEdgeInsets(), c.friendTitle) << c.width;
    EXPECT_EQ(page->postButton()->frame(), (kit::Rect{0, 568 - 54, c.width, 54})) << c.width;
    // Called by hand so that the next width starts from a fresh fixture. The check after the loop
    // still reads the page, so TearDown has to leave it in place, and the 375 case has to stay
    // last.
    TearDown();
  }
  // On 375 points the halves are 187 wide and the WeChat mark sits 19 in from the left.
  EXPECT_EQ(page->synchronousToFiend()->imageEdgeInsets(), (kit::EdgeInsets{0, 19, 0, 142}));
}

TEST_F(CameraPostScreen, AtMostOneShareTargetAndOnlyWithItsApp) {
  openReady();
  auto friendBtn = page->synchronousToFiend(), circle = page->synchronousToCircle(), weibo = page->synchronousToWeibo();
  // Reads the buttons anew at each call, in the order friend, circle, Weibo.
  auto selected = [&] { return std::vector<bool>{friendBtn->isSelected(), circle->isSelected(), weibo->isSelected()}; };
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
  kit::input::tap(friendBtn);
  EXPECT_EQ(tip(), "未安装微信客户端！");
  // Two seconds let the tip go away, so the next one cannot be mistaken for it; the empty tip at
  // the end of the test relies on the same wait.
  lqtest::clock().advance(2);
  kit::input::tap(weibo);
  EXPECT_EQ(tip(), "未安装微博客户端！");
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
  lqtest::clock().advance(2);

  // The apps appear after the page has opened, so this also shows that the page asks at the tap
  // and not once at opening.
  WXApi::setInstalledForTests(true);
  WeiboSDK::setInstalledForTests(true);
  kit::input::tap(friendBtn);
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(friendBtn->currentTitleColor(), kit::Color::whiteColor());
  kit::input::tap(circle);
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
  kit::input::tap(weibo);
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
  // A second tap on the chosen target clears it, which leaves no share at all.
  kit::input::tap(weibo);
  EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(tip(), "");
}

TEST_F(CameraPostScreen, TheFixedTagAlwaysLeadsTheStrip) {
  openReady();
  EXPECT_EQ(page->tagsArray(), std::vector<std::string>{"圣诞活动"});
  EXPECT_EQ(chipTitles(*page), std::vector<std::string>{"圣诞活动"});

  pick(std::vector<std::string>{});
  EXPECT_EQ(page->tagsArray(), std::vector<std::string>{"圣诞活动"}) << "an empty choice";
  // The fixed tag is put in front when the answer does not begin with it, and duplicates are not
  // removed: it stands second here and so appears twice.
  pick(std::vector<std::string>{"法式", "圣诞活动"});
  EXPECT_EQ(page->tagsArray(), (std::vector<std::string>{"圣诞活动", "法式", "圣诞活动"}));
  EXPECT_EQ(chipTitles(*page), page->tagsArray());
  pick(std::nullopt);
  EXPECT_EQ(page->tagsArray().size(), 3u) << "a cancelled picker changes nothing";

  // This answer already begins with the fixed tag, so none is added and there are four chips, not
  // five.
  pick(std::vector<std::string>{"圣诞活动", "红色", "渐变色", "法式"});
  const auto list = chips(*page);
  ASSERT_EQ(list.size(), 4u);
  // Colours and backgrounds go round in threes; chips follow each other 8 apart.
  EXPECT_EQ(list[3]->titleColorForState(kit::ControlStateNormal), colorWithHex(0xFF4770));
  EXPECT_EQ(list[1]->titleColorForState(kit::ControlStateNormal), colorWithHex(0xFF9400));
  EXPECT_EQ(list[2]->titleColorForState(kit::ControlStateNormal), colorWithHex(0x53A43C));
  ASSERT_TRUE(list[3]->backgroundImageForState(kit::ControlStateNormal));
  EXPECT_EQ(list[3]->backgroundImageForState(kit::ControlStateNormal)->capInsets(),
            list[0]->backgroundImageForState(kit::ControlStateNormal)->capInsets());
  // Equal insets could belong to different pictures, so a pixel of the top row, column 30, is
  // compared as well: chip 3 uses the same background as chip 0, since 3 % 3 = 0.
  EXPECT_EQ(kit::matOf(*list[3]->backgroundImageForState(kit::ControlStateNormal)).at<cv::Vec4b>(0, 30),
            kit::matOf(*list[0]->backgroundImageForState(kit::ControlStateNormal)).at<cv::Vec4b>(0, 30));
  EXPECT_EQ(list[0]->frame().origin.x, 8);
  for (size_t i = 1; i < list.size(); ++i) EXPECT_EQ(list[i]->frame().origin.x, list[i - 1]->frame().maxX() + 8);
  // The content ends 8 past the last chip, the same margin as before the first.
  EXPECT_EQ(page->flagScroll()->contentSize().width, list[3]->frame().maxX() + 8);
  EXPECT_TRUE(lqtest::showsReadably(*page->flagScroll(), {"红色", "渐变色"}));
}

TEST_F(CameraPostScreen, TitleAndDescriptionSayWhenTheyAreFull) {
  openReady();
  struct Case {
    std::shared_ptr<VZCameraBasetTextView> field;
    int64_t limit;
    std::string tip;
  };
  for (const Case& c : {Case{page->titleTextView(), 40, "标题的字数不能大于40!"},
                        Case{page->descriptionTextView(), 1000, "描述内容的字数不能大于1000!"}}) {
    // Clears the previous field's tip before the next limit is tried.
    lqtest::clock().advance(2);
    ASSERT_TRUE(c.field->becomeFirstResponder());
    // Five characters too many: 45 for the title, of which the first 40 stay. Plain ASCII keeps
    // bytes and characters equal, so the count is the same either way.
    kit::input::paste(std::string(static_cast<size_t>(c.limit) + 5, 'a'));
    EXPECT_EQ(c.field->text(), std::string(static_cast<size_t>(c.limit), 'a'));
    EXPECT_EQ(tip(), c.tip);
    kit::input::pressReturn();
    EXPECT_FALSE(c.field->isFirstResponder()) << "the return key ends the editing";
  }
}

}  // namespace
