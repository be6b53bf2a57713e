/*
 * Drives the new-post page from the outside: a test opens it inside a navigation stack and a
 * window, acts on it with touches, pastes, notifications or direct calls, then reads back its
 * views, the session and the files. Time is a clock the tests move by hand, so a timed result such
 * as the grid or a pushed screen is checked after an advance. The draft file, the session, the SDK
 * answers and the camera setup live outside the page, which is why some tests open a second page
 * to see what the first one left behind. State the page reads while it is built, such as the
 * installed apps, has to be set before it is opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "photo/editing/VZPhotoEditingController.h"
#include "publish/VZPostFlagController.h"
#include "publish/VZPostNewController.h"
#include "service/records/VZShopProfileItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tencent/QQApiInterface.h"
#include "tryon/camera/PWTakePictureViewController.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/lists/VScrollView.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

// cv::Mat takes rows first, so the picture is 300 wide and 400 high. The shade goes into the first
// of the four 8-bit channels and should stay within 0 to 255.
kit::ImagePtr picture(int shade) {
  return kit::imageFromMat(cv::Mat(400, 300, CV_8UC4, cv::Scalar(shade, 120, 200, 255)));
}

// The shades step by 20, so nine pictures run from 0 to 160 and still fit a channel. pictures(0)
// gives an empty list, which opens a page without pictures.
VZPostNewController::ImageList pictures(int n) {
  VZPostNewController::ImageList list;
  for (int i = 0; i < n; ++i) list.push_back(picture(20 * i));
  return list;
}

// Reads the chips in subview order, so comparing the result with a list checks their order as well
// as their texts.
std::vector<std::string> chipTexts(const VZPostNewController& page) {
  std::vector<std::string> texts;
  // The cast skips subviews that are not labels, so other views inside the scroll view do not
  // count as chips.
  for (const auto& sub : page.flagScroll()->subviews())
    if (auto label = std::dynamic_pointer_cast<kit::Label>(sub)) texts.push_back(label->text());
  return texts;
}

// Stands for a tag chosen in the picker. The picker's selection is a list of buttons, and the page
// shows their titles as labels.
std::shared_ptr<kit::Button> chip(const std::string& title) {
  auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
  b->setTitle(title, kit::ControlStateNormal);
  return b;
}

// nav and window belong to the page opened last. A test that opens twice still holds its first
// page, but helpers that read the window then look at the second one.
class PublishPage : public ::testing::Test {
 protected:
  // Also runs after an ASSERT has ended a test early, so touches are reset here and not in the
  // tests. The window is null if a test failed before opening a page.
  void TearDown() override {
    kit::input::resetTouches();
    if (window) window->setHidden(true);
  }
  // Opens the page as its openers do, pushed over a root screen, and lets the grid appear.
  std::shared_ptr<VZPostNewController> open(VZPostNewController::ImageList images, bool topical = false) {
    auto page = kit::make<VZPostNewController>();
    page->initWithShowBackButton(true);
    // The pictures and the topic mode are handed over before the push, so they are in place when
    // the page first comes on screen.
    page->setPostArray(std::move(images));
    page->setIsTopical(topical);
    if (topical) page->setTopicalFlags({"圣诞美甲"});
    auto home = kit::make<VZBaseVC>();
    home->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(home);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(page, false);
    // One second is longer than the 0.45 s after which the grid is expected. Without this step
    // gridView() could still be null when a test asks for it.
    lqtest::clock().advance(1);
    return page;
  }
  // The window is 375 points wide and the layout sizes are given for 320, so the factor is
  // 1.171875 and a tile of 70 becomes 82.03125 points.
  double scale() const { return 375.0 / 320; }

  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(PublishPage, ANewPostAndATopicPostDifferInTitleIconAndTags) {
  auto page = open(pictures(1));
  EXPECT_EQ(page->title(), "发新帖");
  EXPECT_EQ(page->flagTipLabel()->superview(), page->flagView());
  EXPECT_FALSE(page->flagTipLabel()->isHidden());
  kit::input::tap(page->flagView());
  EXPECT_TRUE(page->flagVC()) << "a tap on the tags row opens the tag picker";

  // This replaces nav and window, while the first page lives on through its local pointer. No
  // pictures are needed for a topic post here.
  auto topic = open({}, true);
  EXPECT_EQ(topic->title(), "话题");
  EXPECT_EQ(topic->titleTextView()->frame().origin.x, 40) << "room for the title icon";
  EXPECT_EQ(chipTexts(*topic), std::vector<std::string>{"圣诞美甲"});
  EXPECT_FALSE(topic->flagTipLabel()->superview()) << "no prompt in topic mode";
  kit::input::tap(topic->flagView());
  EXPECT_FALSE(topic->flagVC()) << "the fixed tags take no taps";
  // Nothing has been typed, so realText() returns the prompt. The draft tests expect text() to be
  // empty for an untouched body, so the two calls are not interchangeable.
  EXPECT_EQ(topic->inputTextView()->realText(), " 填写内容正文（不少于十个字）");
}

// The body spans the page's width; what is typed in it begins where the title's text begins, not
// at the screen's edge, and ends as far from the right edge.
TEST_F(PublishPage, TheBodyTextKeepsTheTitlesMargin) {
  auto page = open(pictures(1));
  page->titleTextView()->setText(std::string("标题文字"));
  page->inputTextView()->setText(std::string("先涂底油再画花，先涂底油再画花，先涂底油再画花，先涂底油再画花"));
  window->layoutIfNeeded();
  // At scale 1 one pixel is one window point, which lets the view frames below index the matrix
  // directly.
  const cv::Mat m = kit::uprightBGRA(*kit::Renderer::render(*window, 1));
  // The leftmost and rightmost dark pixels of the rows between y0 and y1 (window points).
  auto inked = [&](const kit::View& view, double top, double bottom) {
    // Converting to a null view gives window coordinates, the same ones the rendered picture uses.
    const kit::Rect r = view.convertRect(view.bounds(), nullptr);
    // These start values mean that no ink was found: left stays at m.cols and right at -1. The
    // ASSERT below relies on that to tell a blank body from one with a margin.
    int left = m.cols, right = -1;
    for (int y = static_cast<int>(r.y() + top); y < static_cast<int>(r.y() + bottom); ++y)
      for (int x = 0; x < m.cols; ++x) {
        // The scan covers the full window width and not just the view's own, so text running past
        // the margins would be caught.
        const cv::Vec4b p = m.at<cv::Vec4b>(y, x);
        // Dark means that blue, green and red add up to less than 360, an average below 120; alpha
        // is left out. A light grey such as 0xCCCCCC adds up to 612 and is not counted as ink.
        if (p[0] + p[1] + p[2] < 3 * 120) left = std::min(left, x), right = std::max(right, x);
      }
    return std::pair{left, right};
  };
  const auto title = inked(*page->titleTextView(), 4, 36);
  const auto body = inked(*page->inputTextView(), 4, 60);
  ASSERT_LT(body.first, m.cols) << "the body's text is drawn";
  // The two texts start with different characters, whose ink does not begin at exactly the same
  // distance from the glyph's edge, hence the 2 points of tolerance.
  EXPECT_NEAR(body.first, title.first, 2) << "the body's text begins where the title's does";
  EXPECT_GE(body.first, 15);
  EXPECT_LE(body.second, 375 - 15);
}

TEST_F(PublishPage, ChipsFollowThePickersChoiceWhicheverWayItCloses) {
  auto page = open(pictures(2));
  page->selectFlags();
  // Sets the choice straight on the picker, so the test depends on how the picker closes and not
  // on how its tags are laid out.
  page->flagVC()->setSelectedflags({chip("法式"), chip("渐变色")});
  page->flagVC()->goBack();
  EXPECT_EQ(chipTexts(*page), (std::vector<std::string>{"法式", "渐变色"})) << "back redraws too";
  EXPECT_TRUE(page->flagTipLabel()->isHidden());
  std::vector<kit::Rect> frames;
  for (const auto& sub : page->flagScroll()->subviews())
    if (std::dynamic_pointer_cast<kit::Label>(sub)) frames.push_back(sub->frame());
  ASSERT_EQ(frames.size(), 2u);
  // Chips are laid out with 5 points before, between and after them. With widths of 40 and 50 they
  // would cover 5 to 45 and 50 to 100, and the content would be 105 wide.
  EXPECT_EQ(frames[0].origin.x, 5);
  EXPECT_EQ(frames[1].origin.x, frames[0].maxX() + 5);
  EXPECT_EQ(page->flagScroll()->contentSize().width, frames[1].maxX() + 5);

  // The page still holds the picker after goBack(), so the second way of closing is tried on the
  // same object. confirmFlags() has to redraw just as goBack() did.
  page->flagVC()->setSelectedflags({});
  page->flagVC()->confirmFlags();
  EXPECT_TRUE(chipTexts(*page).empty());
  EXPECT_FALSE(page->flagTipLabel()->isHidden()) << "an empty choice brings the prompt back";
}

TEST_F(PublishPage, TitleAndBodyKeepToTheirLimits) {
  auto page = open(pictures(1));
  auto title = page->titleTextView();
  ASSERT_TRUE(title->becomeFirstResponder());
  ASSERT_TRUE(kit::input::type("标"));
  kit::input::pressReturn();
  EXPECT_EQ(title->text(), "标") << "a newline inserts nothing";
  EXPECT_FALSE(title->isFirstResponder()) << "and closes the keyboard";

  title->setText(std::string(30, 'a'));
  ASSERT_TRUE(title->becomeFirstResponder());
  // Puts the caret at the end so the paste appends. The title holds 40 units, so of the 50 pasted
  // letters the first 10 fit after the 30 already there.
  title->setSelectedRange({30, 0});
  kit::input::paste(std::string(50, 'b'));
  EXPECT_EQ(title->text(), std::string(30, 'a') + std::string(10, 'b')) << "only the room left is pasted";
  EXPECT_FALSE(title->isFirstResponder());
  EXPECT_EQ(title->selectedRange(), (kit::Range{40, 0}));

  // One unit of room left: an emoji (two units) is not split, it is left out whole.
  title->setText(std::string(39, 'a'));
  // The paste before this one closed the keyboard, so the field has to become first responder
  // again before it can take input.
  ASSERT_TRUE(title->becomeFirstResponder());
  title->setSelectedRange({39, 0});
  kit::input::paste("\U0001F485");
  // The title would need 41 units to hold the emoji, one over its limit of 40, so the text stays
  // as it was.
  EXPECT_EQ(title->text(), std::string(39, 'a'));

  auto body = page->inputTextView();
  auto counter = page->inputCountLabel();
  ASSERT_TRUE(counter->attributedText());
  EXPECT_EQ(counter->attributedText()->string(), "(0/1000)");
  // Index 1 is the first digit after the bracket and index 2 is the slash, so this pins where the
  // coloured run ends.
  EXPECT_EQ(counter->attributedText()->attributesAt(1).foregroundColor, colorWithHex(0xFF4770));
  EXPECT_EQ(counter->attributedText()->attributesAt(2).foregroundColor, colorWithHex(0xCCCCCC));
  ASSERT_TRUE(body->becomeFirstResponder());
  kit::input::paste(std::string(1000, 'c'));
  EXPECT_EQ(counter->attributedText()->string(), "(1000/1000)");
  // The count now has four digits at indexes 1 to 4 and the slash sits at 5. The coloured run has
  // to grow with the count and not keep a fixed length of one.
  EXPECT_EQ(counter->attributedText()->attributesAt(4).foregroundColor, colorWithHex(0xFF4770));
  EXPECT_EQ(counter->attributedText()->attributesAt(5).foregroundColor, colorWithHex(0xCCCCCC));
}

TEST_F(PublishPage, TheBodyComesBackFromTheDraftButTheTitleDoesNot) {
  auto page = open(pictures(1));
  page->titleTextView()->setText(std::string("标题"));
  page->inputTextView()->setText(std::string("先涂底油再画花"));
  page->goBack();
  lqtest::clock().advance(1);

  // A new page object, so the body can only have come from what goBack() stored.
  auto again = open(pictures(1));
  EXPECT_EQ(again->inputTextView()->text(), "先涂底油再画花");
  EXPECT_EQ(again->titleTextView()->text(), "");

  // Off screen, a memory warning drops the view; it comes back whole, the body from the draft.
  again->inputTextView()->setText(std::string("改过的正文"));
  // A second screen on top takes the page off screen, the condition under which the warning may
  // drop its view.
  auto other = kit::make<VZBaseVC>();
  other->initWithShowBackButton(true);
  nav->pushViewController(other, false);
  lqtest::clock().advance(1);
  kit::input::memoryWarning();
  EXPECT_FALSE(again->isViewLoaded());
  EXPECT_FALSE(again->gridView());
  nav->popViewControllerAnimated(false);
  // The reloaded view builds its grid after a delay as well, so the clock moves on before
  // gridView() is checked.
  lqtest::clock().advance(1);
  ASSERT_TRUE(again->inputTextView());
  EXPECT_EQ(again->inputTextView()->text(), "改过的正文");
  EXPECT_TRUE(again->gridView());
}

TEST_F(PublishPage, LoggingOutDropsTheDraft) {
  auto page = open(pictures(1));
  page->inputTextView()->setText(std::string("甲的正文"));
  page->goBack();
  lqtest::clock().advance(1);
  // Shows first that the draft really was saved. Without this the empty body after logging out
  // would prove nothing.
  ASSERT_EQ(open(pictures(1))->inputTextView()->text(), "甲的正文");
  GlobalDataModel::sharedInstance()->loginOut();
  EXPECT_EQ(open(pictures(1))->inputTextView()->text(), "") << "the next account starts with an empty body";
  // The file itself has to be gone, since an empty body alone could also come from a draft that is
  // merely ignored.
  EXPECT_FALSE(kit::fs::exists(VZPostNewController::draftPath("describe")));
}

TEST_F(PublishPage, ADraftThatCannotBeSavedIsToldAndTheBodyStaysOnThePage) {
  // Captures by reference, so it looks in the window of the page opened last. It gives an empty
  // string when no tip is showing.
  auto tipText = [&] {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  };
  // The documents folder cannot be written: a file takes its place.
  const std::string documents = kit::Sandbox::documents();
  // The folder has to be removed first, because a file cannot take the name of an existing folder.
  ASSERT_TRUE(kit::fs::remove(documents));
  ASSERT_TRUE(kit::fs::writeFileAtomic(documents, "no folder"));
  auto page = open(pictures(1));
  page->inputTextView()->setText(std::string("先涂底油再画花"));
  page->goBack();
  lqtest::clock().advance(1);
  EXPECT_EQ(tipText(), "草稿保存失败");
  EXPECT_EQ(nav->topViewController(), page) << "the page stays with her text";
  EXPECT_EQ(page->inputTextView()->text(), "先涂底油再画花");
  // Off screen, a memory warning keeps the views of a body that was not saved.
  auto other = kit::make<VZBaseVC>();
  other->initWithShowBackButton(true);
  nav->pushViewController(other, false);
  lqtest::clock().advance(1);
  kit::input::memoryWarning();
  EXPECT_TRUE(page->isViewLoaded());
  nav->popViewControllerAnimated(false);
  lqtest::clock().advance(2);
  // The first goBack() reported the failure and stayed; this second one has to leave although the
  // draft still cannot be written. Otherwise the user would be stuck on the page.
  page->goBack();
  lqtest::clock().advance(1);
  EXPECT_NE(nav->topViewController(), page) << "told once, going back again leaves";

  // A folder in the draft's place is set aside and the draft written.
  ASSERT_TRUE(kit::fs::remove(documents));
  const std::string draft = VZPostNewController::draftPath("describe");
  // The draft's own path becomes a folder with another folder inside, so removing it as an empty
  // folder or writing over it as a file would not work.
  ASSERT_TRUE(kit::fs::createDirectory(kit::fs::join(draft, "inside")));
  page = open(pictures(1));
  page->inputTextView()->setText(std::string("换个颜色"));
  page->goBack();
  lqtest::clock().advance(1);
  EXPECT_NE(nav->topViewController(), page);
  EXPECT_EQ(open(pictures(1))->inputTextView()->text(), "换个颜色");
}

TEST_F(PublishPage, ADamagedDraftIsKeptAsideAndTheBodyStartsEmpty) {
  const std::string draft = VZPostNewController::draftPath("describe");
  const std::string whole = R"({"describe":"先涂底油再画花"})";
  // Each row leaves one kind of unusable file at the draft's path. The half-written one ends after
  // the key's last letter, before its closing quote, and the random bytes are given an explicit
  // length so that the zero byte at the end is kept.
  struct Row {
    const char* why;
    std::function<void()> damage;
  } rows[] = {
      {"zero bytes", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(draft, "")); }},
      {"half written", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(draft, whole.substr(0, 10))); }},
      {"random bytes", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(draft, std::string("\x93\x01\xfe{\x00", 5))); }},
      {"a folder", [&] { ASSERT_TRUE(kit::fs::createDirectory(kit::fs::join(draft, "inside"))); }},
      {"the wrong shape", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(draft, R"({"describe":["先涂底油"]})")); }},
      {"oversized",
       [&] {
         // The text alone fills kDraftBytes, and the JSON around it adds 15 bytes, so the file is
         // just over the limit while still being well formed.
         const std::string body(VZPostNewController::kDraftBytes, 'x');
         ASSERT_TRUE(kit::fs::writeFileAtomic(draft, R"({"describe":")" + body + R"("})"));
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Clears the files set aside by earlier rows, so the count of one below belongs to this row
    // alone.
    ASSERT_TRUE(kit::fs::remove(kit::Sandbox::documents()));
    // An ASSERT inside the lambda returns from the lambda only, so after a failed setup the rest
    // of the row still runs.
    row.damage();
    auto page = open(pictures(1));
    EXPECT_EQ(page->inputTextView()->text(), "");
    size_t kept = 0;
    // rfind with position 0 matches only at the start of the name, and the comparison adds 0 or 1
    // to the count.
    for (const auto& name : kit::fs::list(kit::Sandbox::documents())) kept += name.rfind("describe.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1u);
    page->inputTextView()->setText(std::string("换个颜色"));
    page->goBack();
    lqtest::clock().advance(1);
    EXPECT_EQ(open(pictures(1))->inputTextView()->text(), "换个颜色") << "a new draft is written";
  }
}

TEST_F(PublishPage, TheGridHasAnAddTileWhileThereIsRoomAndGrowsByRows) {
  struct Case {
    int pictures;
    int64_t items;
    int rows;
  };
  // The cases sit at the edges: 3 pictures and the add tile just fill a row of four, a fourth
  // picture starts a second row, and 9 pictures leave no add tile and take three rows.
  for (const Case& c : {Case{0, 1, 1}, Case{3, 4, 1}, Case{4, 5, 2}, Case{9, 9, 3}}) {
    SCOPED_TRACE(c.pictures);
    auto page = open(pictures(c.pictures));
    auto grid = page->gridView();
    ASSERT_TRUE(grid) << "the grid is there after 0.45 s";
    EXPECT_EQ(grid->numberOfItems(), c.items);
    EXPECT_EQ(grid->itemsPerRow(), 4);
    // A row is a scaled tile plus a gap of 10, with one more gap at the end: 102.03125 points for
    // one row, 194.0625 for two and 286.09375 for three.
    EXPECT_NEAR(grid->frame().size.height, c.rows * (70 * scale() + 10) + 10, 1e-9);
    EXPECT_EQ(grid->frame().origin.y, page->shareView()->frame().maxY() + 10);
    // The tip hangs from the grid's lower edge and the scroll height from the tip's, so a taller
    // grid has to move both.
    EXPECT_EQ(page->tipLabel()->frame().origin.y, grid->frame().maxY() + 11);
    EXPECT_EQ(page->baseScro()->contentSize().height, page->tipLabel()->frame().maxY() + 5);
    // With nine pictures the last tile is a picture and may be swapped; with fewer it is the add
    // tile and has to stay last.
    EXPECT_EQ(grid->lastTileSwappable(), c.pictures == 9);
    EXPECT_EQ(page->isCanAddImage(), c.pictures < 9);
  }
}

TEST_F(PublishPage, PicturesAreSwappedAddedAndReplacedButTheAddTileStays) {
  auto page = open(pictures(5));
  auto before = page->postArray();
  auto grid = page->gridView();
  // Touches are given in window points, so the tile's centre is converted out of the grid. The
  // frame is read at each call and follows any change of layout.
  auto centre = [&](int64_t i) {
    const auto f = grid->frameForItemAtIndex(i);
    return grid->convertPoint({f.midX(), f.midY()}, nullptr);
  };
  auto dragOnto = [&](int64_t from, int64_t to) {
    const auto id = kit::input::touchDown(centre(from));
    // The finger rests for half a second before it moves, so the touch is taken as picking up a
    // tile and not as scrolling. The pause after the release lets the drop finish.
    lqtest::clock().advance(0.5);
    kit::input::touchMove(id, centre(to));
    kit::input::touchUp(id);
    lqtest::clock().advance(0.5);
  };
  dragOnto(0, 2);
  // The two pictures trade places and the ones between stay put: 0 1 2 3 4 becomes 2 1 0 3 4, not
  // the 1 2 0 3 4 that an insertion would give.
  EXPECT_EQ(page->postArray()[0], before[2]);
  EXPECT_EQ(page->postArray()[2], before[0]);
  EXPECT_TRUE(page->baseScro()->isScrollEnabled()) << "the page scrolls again after the drag";
  const auto swapped = page->postArray();
  // With five pictures, index 5 is the add tile.
  dragOnto(1, 5);
  EXPECT_EQ(page->postArray(), swapped) << "nothing is dropped on the add tile";

  kit::NotificationCenter::defaultCenter().post("TakePhotoFromAlbumSucceed", pictures(2));
  EXPECT_EQ(page->postArray().size(), 7u);
  // A payload of another type and an empty list both have to leave the seven pictures alone.
  kit::NotificationCenter::defaultCenter().post("TakePhotoFromAlbumSucceed", std::string("not pictures"));
  kit::NotificationCenter::defaultCenter().post("TakePhotoFromAlbumSucceed", VZPostNewController::ImageList{});
  EXPECT_EQ(page->postArray().size(), 7u);

  // The editor's list replaces the page's and is not added to it: seven pictures become nine, not
  // sixteen.
  page->completeEdit(pictures(9));
  EXPECT_EQ(grid->numberOfItems(), 9) << "nine pictures leave no add tile";
  page->completeEdit(pictures(7));
  EXPECT_EQ(grid->numberOfItems(), 8) << "removing two in the editor brings the add tile back";

  kit::input::tap(centre(7));
  EXPECT_TRUE(page->selectImageTypeView()) << "the add tile offers the picture sources";
  // The chooser is taken away so that it does not catch the next tap, which is meant for a
  // picture.
  page->selectImageTypeView()->removeFromSuperview();

  kit::input::tap(centre(2));
  lqtest::clock().advance(1);
  auto stack = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(stack) << "a picture opens the photo editor";
  auto editor = std::dynamic_pointer_cast<VZPhotoEditingController>(stack->viewControllers().front());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->currentIndex(), 2);
}

// A tapped picture opens the editor with its counter and "确定" on the editor's bar; "确定"
// hands the pictures back and the page shows again.
TEST_F(PublishPage, ThePhotoEditorShowsItsCounterAndConfirmHandsThePicturesBack) {
  auto page = open(pictures(3));
  auto grid = page->gridView();
  // Index 1 is the second of three pictures, which is why the editor's counter has to read 2/3.
  const auto f = grid->frameForItemAtIndex(1);
  kit::input::tap(grid->convertPoint({f.midX(), f.midY()}, nullptr));
  lqtest::clock().advance(1);
  auto stack = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(stack);
  auto editor = std::dynamic_pointer_cast<VZPhotoEditingController>(stack->topViewController());
  ASSERT_TRUE(editor);
  lqtest::clock().advance(1);
  EXPECT_TRUE(lqtest::showsReadably(*stack->view(), {"2/3", "确定"}));
  ASSERT_TRUE(editor->button_next()->window());
  // tap() returns the view that took the touch, so the comparison shows that nothing lies over the
  // button.
  EXPECT_EQ(kit::input::tap(editor->button_next()), editor->button_next());
  // Moves the clock in steps of 0.1 s until the editor is gone, so the test does not depend on how
  // long closing takes.
  ASSERT_TRUE(lqtest::runUntil([&] {
    lqtest::clock().advance(0.1);
    return !nav->presentedViewController();
  }));
  EXPECT_EQ(page->postArray().size(), 3u);
  EXPECT_TRUE(page->view()->window());
}

TEST_F(PublishPage, APickedShopIsRememberedAndAnUnpickForgetsIt) {
  auto page = open(pictures(1));
  auto shop = std::make_shared<VZShopProfileItem>();
  shop->store_id = 42;
  shop->store_name = "甲漆坊一号店";
  shop->post_image_id1 = "p1";
  page->onTableViewCellSelected(shop);
  // The page keeps the id as text, while the remembered entry in the session keeps it as a number.
  EXPECT_EQ(page->store_id(), "42");
  EXPECT_EQ(page->store_name(), "甲漆坊一号店");
  auto remembered = GlobalDataModel::sharedInstance()->last_storeDic();
  ASSERT_TRUE(remembered);
  EXPECT_EQ((*remembered)["store_id"], 42);
  EXPECT_EQ((*remembered)["store_name"], "甲漆坊一号店");

  // A null shop means the choice was taken back. It has to clear the session's entry too, since
  // that outlives the page.
  page->onTableViewCellSelected(nullptr);
  EXPECT_FALSE(page->store_id());
  EXPECT_FALSE(page->store_name());
  EXPECT_FALSE(GlobalDataModel::sharedInstance()->last_storeDic());
}

// The SDKs' apps as a device has them.
void installApps(bool qq, bool wechat, bool weibo) {
  // These answers stay in the SDK classes until they are set again, so a test sets them before
  // opening the page that builds its toggles from them.
  QQApiInterface::setInstalledForTests(qq);
  WXApi::setInstalledForTests(wechat);
  // WeChat has two answers, installed and supporting the API, and they are switched together here.
  WXApi::setSupportsApiForTests(wechat);
  WeiboSDK::setInstalledForTests(weibo);
}

TEST_F(PublishPage, SyncTogglesExistForTheInstalledAppsAndLineUpFromTheRight) {
  // Toggles stand 51 points apart from the right: 41, 92, 143, 194. Without QQ the Weibo toggle
  // moves up from 143 to 92, and WeChat stays 51 to the left of Weibo.
  struct Row {
    bool qq, wechat;
    double weiboFromRight;
  } rows[] = {{true, true, 143}, {false, true, 92}, {true, false, 143}, {false, false, 92}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.qq) + std::to_string(row.wechat));
    installApps(row.qq, row.wechat, true);
    auto page = open(pictures(1));
    const double w = page->shareView()->frame().size.width;
    EXPECT_EQ(page->shareToFBButton()->frame(), (kit::Rect{w - 41, 7, 31, 31}));
    EXPECT_EQ(static_cast<bool>(page->shareToQQButton()), row.qq);
    if (row.qq) {
      EXPECT_EQ(page->shareToQQButton()->frame().origin.x, w - 92);
    }
    EXPECT_EQ(page->shareToSinaButton()->frame().origin.x, w - row.weiboFromRight);
    EXPECT_EQ(static_cast<bool>(page->shareToWXButton()), row.wechat);
    if (row.wechat) {
      EXPECT_EQ(page->shareToWXButton()->frame().origin.x, w - row.weiboFromRight - 51);
    }
  }
}

TEST_F(PublishPage, AtMostOneSyncToggleIsOnAndTheMarkerFollowsIt) {
  installApps(true, true, true);
  auto page = open(pictures(1));
  // Sends the event to the button directly, so no touch has to hit it on screen.
  auto tap = [](const std::shared_ptr<kit::Button>& b) {
    b->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  };
  tap(page->shareToSinaButton());
  tap(page->shareToFBButton());
  EXPECT_FALSE(page->shareToSinaButton()->isSelected());
  EXPECT_TRUE(page->shareToFBButton()->isSelected());
  ASSERT_TRUE(page->shareSelectView());
  EXPECT_FALSE(page->shareSelectView()->isHidden());
  // The button covers 31 points from y 7, so a marker 20 points in and at y 27 overhangs its lower
  // right corner by 3 points each way.
  EXPECT_EQ(page->shareSelectView()->frame(), (kit::Rect{page->shareToFBButton()->frame().origin.x + 20, 27, 14, 14}));
  tap(page->shareToFBButton());
  EXPECT_FALSE(page->shareToFBButton()->isSelected());
  EXPECT_TRUE(page->shareSelectView()->isHidden());

  tap(page->shareToSinaButton());
  tap(page->shareToQQButton());
  EXPECT_FALSE(page->shareToSinaButton()->isSelected());
  EXPECT_TRUE(page->shareToQQButton()->isSelected());
  EXPECT_EQ(kit::UserDefaults::standard().objectForKey("Sns_Sync_Status_Key_2"), "false")
      << "QQ zone turns the stored Weibo sync off";

  // The app goes away after the page has built its toggles. The button is still there, so the tap
  // itself has to check again, and refusing it must leave the QQ choice untouched.
  WeiboSDK::setInstalledForTests(false);
  tap(page->shareToSinaButton());
  EXPECT_FALSE(page->shareToSinaButton()->isSelected()) << "no Weibo without its app";
  EXPECT_TRUE(page->shareToQQButton()->isSelected());
  EXPECT_FALSE(page->shareSelectView()->isHidden());
}

TEST_F(PublishPage, TheNetworkSignedInWithIsPreselected) {
  auto session = GlobalDataModel::sharedInstance();
  // The session names the network by a number in text form; the checks below tie 8 to the QQ
  // toggle and 64 to the WeChat one.
  session->setThirdSiteType(std::string("8"));
  session->setThirdUserId(std::string("qq-open-id"));
  installApps(true, true, true);
  auto page = open(pictures(1));
  EXPECT_TRUE(page->shareToQQButton()->isSelected());
  ASSERT_TRUE(page->shareSelectView());
  EXPECT_EQ(page->shareSelectView()->frame().origin.x, page->shareToQQButton()->frame().origin.x + 20);

  // The session still names QQ, but its toggle does not exist now. The page must not fall back to
  // another network.
  installApps(false, true, true);
  auto withoutQQ = open(pictures(1));
  for (const auto& b : {withoutQQ->shareToSinaButton(), withoutQQ->shareToFBButton(), withoutQQ->shareToWXButton()})
    EXPECT_FALSE(b->isSelected());

  // Signed in later with WeChat while nothing is chosen: its toggle is chosen, the marker stays.
  session->setThirdSiteType(std::string("64"));
  kit::NotificationCenter::defaultCenter().post("UserLoginSuccessNotificationName");
  EXPECT_TRUE(withoutQQ->shareToWXButton()->isSelected());
  // Neither a tap nor a preselection has created the marker view on this page, and choosing
  // through the notification does not create it either.
  EXPECT_FALSE(withoutQQ->shareSelectView());
}

TEST_F(PublishPage, TheCameraAsksForItsPermissionAndAddsThePictureItTakes) {
  const std::string refusal = "访问相机需要授权\n\n请在设置-隐私-相机中打开甲漆坊";
  struct Row {
    const char* name;
    bool hasCamera;
    kit::AuthorizationStatus status;
    bool granted;
    bool opens;
    std::string alert;
  } rows[] = {
      {"undecided, granted", true, kit::AuthorizationStatus::NotDetermined, true, true, ""},
      {"undecided, refused", true, kit::AuthorizationStatus::NotDetermined, false, false, refusal},
      {"denied", true, kit::AuthorizationStatus::Denied, false, false, refusal},
      {"allowed", true, kit::AuthorizationStatus::Authorized, true, true, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The loop sets devices, status and answer again for each row, before the page opens, because
    // they would otherwise carry over from the row before.
    kit::CaptureDevice::setDevicesForTests({kit::CaptureDevice::Config{}});
    kit::CaptureDevice::setAuthorizationStatusForTests(row.status);
    kit::CaptureDevice::setAccessAnswerForTests(row.granted);
    auto page = open(pictures(2));
    page->clickCamera();
    lqtest::clock().advance(1);
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
    EXPECT_EQ(static_cast<bool>(stack), row.opens);
    auto alert = kit::Alert::top();
    EXPECT_EQ(alert ? alert->message() : "", row.alert) << "no alert about the album";
    // Closes the alert so that the next row does not find it still on top.
    if (alert) alert->clickButtonAtIndex(0);
    // Refused rows end here, as there is no camera screen to look into.
    if (!stack) continue;
    auto camera = std::dynamic_pointer_cast<PWTakePictureViewController>(stack->viewControllers().front());
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->isAdd());
    EXPECT_FALSE(camera->isRootController());
    EXPECT_EQ(camera->delegate(), page);
    // Hands a picture over through the delegate, as the camera screen would, without running a
    // capture: two pictures become three.
    EXPECT_TRUE(camera->delegate()->didTokenPickure(picture(200)));
    EXPECT_EQ(page->postArray().size(), 3u);
  }

  // An empty list means a device without any camera, which is told with a tip and not with the
  // permission alert.
  kit::CaptureDevice::setDevicesForTests({});
  auto page = open(pictures(9));
  page->clickCamera();
  EXPECT_FALSE(nav->presentedViewController());
  auto tipText = [&] {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  };
  EXPECT_EQ(tipText(), "设备没有摄像头");
  // Lets the first tip run out, so the text read next belongs to the refused tenth picture.
  lqtest::clock().advance(2);
  page->didTokenPickure(picture(200));
  EXPECT_EQ(tipText(), "图片已经够了哦~");
  EXPECT_EQ(page->postArray().size(), 9u) << "a tenth picture is not added";
}

TEST_F(PublishPage, IsDrawnReadably) {
  auto page = open(pictures(3));
  page->selectFlags();
  lqtest::clock().advance(1);
  page->flagVC()->setSelectedflags({chip("法式"), chip("猫眼")});
  page->flagVC()->confirmFlags();
  lqtest::clock().advance(1);
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"发新帖", "确认", "同步到", "法式", "猫眼", "(0/1000)", "点击缩略图，可以编辑美化图片哦~"}));
  EXPECT_TRUE(page->shareToFBButton()->window() && page->shareToSinaButton()->window()) << "the toggles show";
  // Writes a picture of the page only when the variable names a folder; an ordinary run leaves no
  // file.
  if (const char* folder = std::getenv("LACQUER_SHOTS"))
    kit::Renderer::writePNG(*window, 1, std::string(folder) + "/publish.png");

  // A page without pictures or tags, to check that the tag prompt can be read where the chips
  // stood before.
  auto fresh = open({});
  EXPECT_TRUE(lqtest::showsReadably(*window, {"发新帖", "添加标签(会有助于别人找到您的帖子哦)"}));
}

}  // namespace
