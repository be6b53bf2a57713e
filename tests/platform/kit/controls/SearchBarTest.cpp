/*
 * Exercises a search bar from outside, by taps, typing, paste and the return key, and compares
 * what its delegate was told with an expected list of events. The fixture nests the bar in a
 * container on a navigation bar, so taps have to find it through several levels of views. Tests
 * that need editing call begin(), which taps the field and then empties the log, so that their
 * lists start with their own actions. Others check layout and styling when the cancel button comes
 * and goes, or render the bar and read single pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/SearchBar.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationBar.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"

namespace {

using kit::make;
using kit::Rect;

// Writes each callback as one string into a single list, so a comparison covers the order of the
// calls as well as their texts. The question whether to begin is logged even when the answer is
// no.
struct BarLog : kit::SearchBarDelegate {
  bool allowBegin = true;
  std::vector<std::string> events;
  bool searchBarShouldBeginEditing(kit::SearchBar&) override {
    events.push_back("should-begin");
    return allowBegin;
  }
  void searchBarTextDidBeginEditing(kit::SearchBar&) override { events.push_back("begin"); }
  void searchBarTextDidEndEditing(kit::SearchBar&) override { events.push_back("end"); }
  void searchBarTextDidChange(kit::SearchBar&, const std::string& text) override { events.push_back("change:" + text); }
  void searchBarSearchButtonClicked(kit::SearchBar& b) override { events.push_back("search:" + b.text()); }
  void searchBarCancelButtonClicked(kit::SearchBar&) override { events.push_back("cancel"); }
};

// A bar in a container on the navigation bar, as the search screens place it.
class SearchBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = make<kit::Window>();
    window->init();
    window->makeKeyAndVisible();
    auto navBar = make<kit::NavigationBar>();
    navBar->initWithFrame({0, 20, 375, 44});
    window->addSubview(navBar);
    auto top = make<kit::View>();
    top->initWithFrame({45, 0, 330, 44});
    navBar->addSubview(top);
    bar = make<kit::SearchBar>();
    bar->initWithFrame({0, 0, 322, 44});
    bar->setDelegate(log);
    top->addSubview(bar);
    // Lays the bar out at once, so that the field has its place before a test taps it or reads its
    // frame.
    bar->layoutIfNeeded();
  }
  void TearDown() override { kit::input::resetTouches(); }
  // Starts editing the way a user does and drops the events this causes. A failed ASSERT in here
  // leaves this helper but not the calling test, which runs on.
  void begin() {
    ASSERT_TRUE(kit::input::tap(bar->searchField()));
    ASSERT_TRUE(bar->isFirstResponder());
    log->events.clear();
  }

  kit::ScopedTextMeasurer measurer{std::make_shared<kit::FixedTextMeasurer>()};
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::SearchBar> bar;
  // The one strong reference to the delegate; the cancel test resets it to let the delegate go.
  std::shared_ptr<BarLog> log = std::make_shared<BarLog>();
};

TEST_F(SearchBarTest, ContentViewHoldsBackgroundFieldAndCancelButtonInOrder) {
  ASSERT_EQ(bar->subviews().size(), 1u);
  auto content = bar->subviews()[0];
  // The order is also the drawing order: the background has to come first or it would cover the
  // field.
  EXPECT_EQ(content->subviews(), (std::vector<std::shared_ptr<kit::View>>{bar->backgroundView(), bar->searchField()}));
  EXPECT_EQ(bar->searchField()->returnKeyType(), kit::ReturnKeyType::Search);
  EXPECT_TRUE(bar->searchField()->enablesReturnKeyAutomatically());
  bar->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
  bar->setAutocorrectionType(kit::TextAutocorrectionType::No);
  EXPECT_EQ(bar->searchField()->autocapitalizationType(), kit::TextAutocapitalizationType::None);
  EXPECT_EQ(bar->searchField()->autocorrectionType(), kit::TextAutocorrectionType::No);

  bar->setShowsCancelButton(true, true);
  ASSERT_EQ(content->subviews().size(), 3u);
  EXPECT_EQ(content->subviews()[2], bar->cancelButton());
  Rect cancel = bar->cancelButton()->frame();
  // The bar is 322 wide and keeps a margin of 8, so the button ends at 314. Without the button the
  // field ends there instead.
  EXPECT_DOUBLE_EQ(cancel.maxX(), 322 - 8) << "at the right edge";
  EXPECT_LE(bar->searchField()->frame().maxX(), cancel.minX());
  EXPECT_FALSE(bar->searchField()->layer()->animationKeys().empty()) << "the field narrows, animated";
  EXPECT_EQ(bar->cancelButton()->titleLabel()->text(), "取消");
  // The tint set on the bar has to reach the title of a button that is already showing.
  bar->setTintColor(kit::Color::rgb(1, 0x47 / 255.0, 0x70 / 255.0));
  EXPECT_EQ(bar->cancelButton()->currentTitleColor(), bar->tintColor());
  bar->setShowsCancelButton(false);
  EXPECT_EQ(content->subviews().size(), 2u);
  EXPECT_DOUBLE_EQ(bar->searchField()->frame().maxX(), 322 - 8);
}

TEST_F(SearchBarTest, ATapAsksWhetherToBegin) {
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "YES" : "NO");
    log->allowBegin = allow;
    // Also removes the "end" that resigning caused in the pass before.
    log->events.clear();
    kit::input::tap(bar->searchField());
    EXPECT_EQ(bar->isFirstResponder(), allow);
    EXPECT_EQ(kit::input::isKeyboardVisible(), allow);
    const std::vector<std::string> expected =
        allow ? std::vector<std::string>{"should-begin", "begin"} : std::vector<std::string>{"should-begin"};
    EXPECT_EQ(log->events, expected);
    // Both passes have to start from a bar that is not being edited, or the second tap would ask
    // nothing.
    bar->resignFirstResponder();
  }
}

TEST_F(SearchBarTest, UserChangesAreReportedAndTextFromCodeIsNot) {
  begin();
  kit::input::type("ab");
  kit::input::setMarkedText("x");
  kit::input::unmarkText();
  kit::input::paste("d");
  bar->setText("美甲");
  EXPECT_EQ(bar->searchField()->text(), "美甲");
  // The clear button, drawn while editing a non-empty text.
  auto field = bar->searchField();
  ASSERT_TRUE(field->isClearButtonVisible());
  // The clear button's rectangle is in the field's own coordinates and has to be converted before
  // it can serve as a place to tap.
  kit::input::tap(field->convertRect(field->clearButtonRectForBounds(field->bounds()), nullptr).center());
  EXPECT_EQ(bar->text(), "");
  // "abx" stands twice: once when the "x" was marked and once when it was committed. The text set
  // from code is missing, while clearing it by tap is reported with an empty text.
  EXPECT_EQ(log->events,
            (std::vector<std::string>{"change:a", "change:ab", "change:abx", "change:abx", "change:abxd", "change:"}));
}

TEST_F(SearchBarTest, ReturnSearchesUnlessTheFieldIsEmptyAndTheKeyIsAutomatic) {
  begin();
  kit::input::pressReturn();
  EXPECT_TRUE(log->events.empty()) << "the return key is off while the field is empty";
  kit::input::type("a");
  log->events.clear();
  kit::input::pressReturn();
  EXPECT_EQ(log->events, std::vector<std::string>{"search:a"});

  bar->setText("");
  // With the automatic switched off, return searches even for an empty text, and editing goes on
  // afterwards.
  bar->searchField()->setEnablesReturnKeyAutomatically(false);
  log->events.clear();
  kit::input::pressReturn();
  EXPECT_EQ(log->events, std::vector<std::string>{"search:"});
  EXPECT_TRUE(bar->isFirstResponder());
}

TEST_F(SearchBarTest, CancelReportsOnlyItselfAndResignReportsTheEnd) {
  begin();
  bar->setShowsCancelButton(true, true);
  kit::input::tap(bar->cancelButton());
  EXPECT_EQ(log->events, std::vector<std::string>{"cancel"});
  EXPECT_TRUE(bar->isFirstResponder()) << "the bar does not resign by itself";
  bar->resignFirstResponder();
  EXPECT_EQ(log->events, (std::vector<std::string>{"cancel", "end"}));
  EXPECT_FALSE(bar->isFirstResponder());

  // The delegate is held weakly.
  log.reset();
  // No delegate is left to refuse, so the tap begins editing.
  kit::input::tap(bar->searchField());
  EXPECT_TRUE(bar->isFirstResponder());
}

TEST_F(SearchBarTest, RestyledFieldAndCancelButtonSurviveShowingAndHidingTheButton) {
  const kit::Color grey = kit::Color::rgb(0xEA / 255.0, 0xEA / 255.0, 0xEA / 255.0);
  const kit::Color dark = kit::Color::rgb(0x33 / 255.0, 0x33 / 255.0, 0x33 / 255.0);
  auto field = bar->searchField();
  // A frame the bar would not choose itself, starting left of its edge, so a layout that placed
  // the field anew would show in the checks below.
  field->setFrame({-5, 8, 275, 30});
  field->setBackgroundColor(grey);
  field->layer()->setCornerRadius(14);
  field->setFont(kit::Font::system(13));
  bar->setShowsCancelButton(true, true);
  // Every button among the content view's subviews.
  for (const auto& v : bar->subviews()[0]->subviews()) {
    // Finds the cancel button by its type, without asking the bar for it; the background and the
    // field fail the cast.
    if (auto b = std::dynamic_pointer_cast<kit::Button>(v)) {
      b->titleLabel()->setFont(kit::Font::system(15));
      b->setTitleColor(dark, kit::ControlStateNormal);
    }
  }
  EXPECT_EQ(bar->cancelButton()->currentTitleColor(), dark);
  // Hiding, showing and a forced layout are the steps at which the bar could put its own styling
  // back.
  bar->setShowsCancelButton(false);
  bar->setShowsCancelButton(true);
  bar->layoutIfNeeded();
  EXPECT_EQ(field->frame(), Rect(-5, 8, 275, 30));
  EXPECT_EQ(field->backgroundColor(), grey);
  EXPECT_EQ(field->layer()->cornerRadius(), 14);
  EXPECT_EQ(bar->cancelButton()->currentTitleColor(), dark);
  EXPECT_EQ(bar->cancelButton()->titleLabel()->font().pointSize, 15);
}

TEST_F(SearchBarTest, DrawnWithItsBackgroundUntilItIsRemoved) {
  kit::ScopedTextMeasurer real{nullptr};
  bar->setPlaceholder("搜索");
  // Pixels are blue, green, red, alpha, so index 3 is the opacity; the row comes before the
  // column. At scale 1 a point is a pixel, so frames can be used as indices.
  auto alphaAt = [](const kit::Image& image, int x, int y) { return kit::uprightBGRA(image).at<cv::Vec4b>(y, x)[3]; };
  auto withBackground = kit::Renderer::render(*bar, 1);
  EXPECT_EQ(alphaAt(*withBackground, 2, 2), 255);

  // The magnifier: ink in the field's left part.
  cv::Mat m = kit::uprightBGRA(*withBackground);
  Rect f = bar->searchField()->frame();
  int darkInLeft = 0;
  for (int y = int(f.minY()); y < int(f.maxY()); ++y)
    for (int x = int(f.minX()) + 2; x < int(f.minX()) + 24; ++x) darkInLeft += m.at<cv::Vec4b>(y, x)[0] < 190;
  EXPECT_GT(darkInLeft, 5);

  bar->backgroundView()->removeFromSuperview();
  // The bar's own colour goes too, so that the corners can come out fully clear.
  bar->setBackgroundColor(std::nullopt);
  auto transparent = kit::Renderer::render(*bar, 1);
  EXPECT_EQ(alphaAt(*transparent, 2, 2), 0);
  EXPECT_EQ(alphaAt(*transparent, 320, 42), 0);
  EXPECT_EQ(alphaAt(*transparent, int(f.midX()), int(f.midY())), 255) << "the field is still drawn";
}

TEST_F(SearchBarTest, ClearIconIsDrawnFromTheImageSetForIt) {
  kit::GraphicsContext g({14, 14}, false, 1);
  g.setFillColor(kit::Color::redColor());
  g.fillRect({0, 0, 14, 14});
  auto red = g.makeImage();
  bar->setImage(red, kit::SearchBarIcon::Clear, kit::ControlStateNormal);
  EXPECT_EQ(bar->imageForSearchBarIcon(kit::SearchBarIcon::Clear, kit::ControlStateHighlighted), red)
      << "the normal state's image stands for the others";
  // The image was set for the clear icon alone; the search icon has none to report, although the
  // bar draws a magnifier.
  EXPECT_FALSE(bar->imageForSearchBarIcon(kit::SearchBarIcon::Search, kit::ControlStateNormal));
  // The clear button shows while a non-empty text is being edited, so the bar needs both focus and
  // a letter before it is drawn.
  begin();
  kit::input::type("a");
  auto field = bar->searchField();
  // Converted to the bar's coordinates, not the window's, because the bar is what gets rendered.
  kit::Point c = field->convertRect(field->clearButtonRectForBounds(field->bounds()), bar.get()).center();
  auto p = kit::uprightBGRA(*kit::Renderer::render(*bar, 1)).at<cv::Vec4b>(int(c.y), int(c.x));
  // Opaque red in blue, green, red, alpha order.
  EXPECT_EQ(p, (cv::Vec4b{0, 0, 255, 255}));
}

}  // namespace
