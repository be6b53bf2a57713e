/*
 * Drives text composition through the kit's simulated input into a text field and a text view, and
 * checks text, marked range, caret and change notifications after each step. The fixture puts a
 * field into a key window, limits it to 11 units through its delegate, and appends what each field
 * notification saw to a shared list. A test first makes its control first responder, because
 * marked text is refused without one, then clears the list so that the typing done as preparation
 * does not count. The last test compares rendered pixels instead.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/TextField.h"
#include "kit/controls/TextView.h"
#include "kit/core/Notification.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"

namespace {

using kit::make;
using kit::Range;
using Marked = std::optional<Range>;

// A field limited to a number of UTF-16 units by its delegate, as phone-number fields are.
struct LimitDelegate : kit::TextFieldDelegate {
  explicit LimitDelegate(int64_t max) : max(max) {}
  bool shouldChangeCharactersInRange(kit::TextField& f, Range r, const std::string& with) override {
    // The length the text would have after the replacement. With the marked "n" as the range in a
    // text of 10 units, "ni" gives 10 - 1 + 2 = 11 and passes; going on to "nih" gives 11 - 2 + 3
    // = 12 and is refused.
    return kit::text::length(f.text()) - r.length + kit::text::length(with) <= max;
  }
  int64_t max;
};

// What each text-did-change notification saw.
struct Change {
  std::string text;
  Marked marked;
  bool operator==(const Change&) const = default;
};

class MarkedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = make<kit::Window>();
    window->init();
    window->makeKeyAndVisible();
    field = make<kit::TextField>();
    field->initWithFrame({10, 10, 200, 30});
    window->addSubview(field);
    field->setDelegate(limit);
    // The callback reads the field while the notification is being delivered, so each entry keeps
    // the state of that moment and not the final one.
    kit::NotificationCenter::defaultCenter().addObserver(this, kit::kTextFieldTextDidChangeNotification,
                                                         [this](const kit::Notification&) {
                                                           changes.push_back({field->text(), field->markedTextRange()});
                                                         });
  }
  // The notification centre outlives the fixture and the callback captures this, so the observer
  // has to go before the fixture is destroyed.
  void TearDown() override { kit::NotificationCenter::defaultCenter().removeObserver(this); }

  // Declared first, so it is in place before SetUp builds any view and is destroyed after the
  // members below.
  kit::ScopedTextMeasurer measurer{std::make_shared<kit::FixedTextMeasurer>()};
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::TextField> field;
  // Eleven leaves room for two more units after the nine digits of the first test.
  std::shared_ptr<LimitDelegate> limit = std::make_shared<LimitDelegate>(11);
  std::vector<Change> changes;
};

TEST_F(MarkedTextTest, CompositionInALimitedFieldNotifiesWithTheMarkedRangeAndCommitsOnce) {
  EXPECT_FALSE(kit::input::setMarkedText("n")) << "nothing is first responder";
  ASSERT_TRUE(field->becomeFirstResponder());
  kit::input::type("138001380");  // 9 units
  changes.clear();
  EXPECT_FALSE(field->markedTextRange());

  EXPECT_TRUE(kit::input::setMarkedText("n"));
  // The given range counts from the start of the marked text: 1 there is 9 + 1 = 10 in the whole
  // text.
  EXPECT_TRUE(kit::input::setMarkedText("ni", Range{1, 0}));
  EXPECT_EQ(field->text(), "138001380ni");
  EXPECT_EQ(field->markedTextRange(), (Range{9, 2}));
  EXPECT_EQ(field->selectedRange(), (Range{10, 0})) << "the caret inside the marked text";

  // One more unit would pass the limit: refused, nothing changes.
  EXPECT_FALSE(kit::input::setMarkedText("nih"));
  EXPECT_EQ(field->text(), "138001380ni");
  EXPECT_EQ(field->markedTextRange(), (Range{9, 2}));

  EXPECT_TRUE(kit::input::setMarkedText("你"));  // replaces the marked text, not the selection
  EXPECT_TRUE(kit::input::unmarkText());
  EXPECT_EQ(field->text(), "138001380你");
  EXPECT_FALSE(field->markedTextRange());
  EXPECT_EQ(field->selectedRange(), (Range{10, 0}));
  // The refused "nih" leaves no entry. The commit adds one of its own, with the same text as
  // before but without a marked range.
  EXPECT_EQ(changes, (std::vector<Change>{{"138001380n", Range{9, 1}},
                                          {"138001380ni", Range{9, 2}},
                                          {"138001380你", Range{9, 1}},
                                          {"138001380你", std::nullopt}}));
}

TEST_F(MarkedTextTest, CompositionEndsByCancelEndOfEditingOrTextFromCode) {
  struct Case {
    const char* name;
    std::function<void(kit::TextField&)> end;
    std::string text;
    // True when the ending posts exactly one change, seen without a marked range; false when it
    // must post none.
    bool lastChangeWithoutMarkedRange;
  };
  const std::vector<Case> cases = {
      {"empty marked text cancels", [](kit::TextField&) { kit::input::setMarkedText(""); }, "ab", true},
      {"end of editing commits", [](kit::TextField& f) { f.resignFirstResponder(); }, "abxy", true},
      {"text from code drops it", [](kit::TextField& f) { f.setText("new"); }, "new", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The field is shared by the cases and keeps the text of the one before, so each starts over
    // from "ab".
    field->setText("ab");
    ASSERT_TRUE(field->becomeFirstResponder());
    kit::input::setMarkedText("xy");
    // Setting the marked text is itself a change; dropping it leaves just what the ending posts.
    changes.clear();
    c.end(*field);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_FALSE(field->markedTextRange());
    if (c.lastChangeWithoutMarkedRange) {
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_EQ(changes.back(), (Change{c.text, std::nullopt}));
    } else {
      EXPECT_TRUE(changes.empty()) << "text set from code is not a change of the user's";
    }
    // Typing afterwards is plain typing at the caret.
    kit::input::type("z");
    EXPECT_FALSE(field->markedTextRange());
    field->resignFirstResponder();
  }
}

// A text view that cuts its text to a maximum on every change, unless a composition is under way.
TEST_F(MarkedTextTest, TextViewWithALengthLimitCutsOnlyAfterTheCommit) {
  auto view = make<kit::TextView>();
  view->initWithFrame({10, 60, 200, 80});
  window->addSubview(view);
  std::vector<Change> seen;
  kit::NotificationCenter::defaultCenter().addObserver(
      this, kit::kTextViewTextDidChangeNotification, [&](const kit::Notification&) {
        // Recorded before the cut below, so an entry can be longer than the limit.
        seen.push_back({view->text(), view->markedTextRange()});
        if (kit::text::length(view->text()) >= 5 && !view->markedTextRange())
          view->setText(kit::text::prefix(view->text(), 5));
      });
  ASSERT_TRUE(view->becomeFirstResponder());
  kit::input::type("abcd");
  kit::input::setMarkedText("ni hao");
  EXPECT_EQ(view->text(), "abcdni hao") << "not cut during the composition";
  kit::input::setMarkedText("你好");
  kit::input::unmarkText();
  EXPECT_EQ(view->text(), "abcd你");
  EXPECT_FALSE(view->markedTextRange());
  // The typed letters come first and their number does not matter here; the last three entries are
  // compared, counted from the end.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[seen.size() - 3], (Change{"abcdni hao", Range{4, 6}}));
  EXPECT_EQ(seen[seen.size() - 2], (Change{"abcd你好", Range{4, 2}}));
  // The cut made inside the callback posts nothing, otherwise "abcd你" would be the last entry.
  EXPECT_EQ(seen.back(), (Change{"abcd你好", std::nullopt}));

  // Ending editing commits; the limit cuts the committed text.
  kit::input::deleteBackward();
  // The deletion left "abcd", so the marked text makes 7 units. They stay whole until resigning
  // commits them, and then the cut to 5 keeps just the "x".
  kit::input::setMarkedText("xyz");
  view->resignFirstResponder();
  EXPECT_EQ(view->text(), "abcdx");
  EXPECT_FALSE(view->markedTextRange());
}

TEST_F(MarkedTextTest, MarkedTextIsDrawnUnderlined) {
  kit::ScopedTextMeasurer real{nullptr};
  auto root = make<kit::View>();
  root->initWithFrame({0, 0, 200, 40});
  // The opaque white root makes a low blue value mean ink in the picture.
  root->setBackgroundColor(kit::Color::whiteColor());
  auto f = make<kit::TextField>();
  f->initWithFrame({0, 0, 200, 40});
  root->addSubview(f);
  window->addSubview(root);
  ASSERT_TRUE(f->becomeFirstResponder());
  kit::input::type("oo");
  kit::input::setMarkedText("oo");
  // The lowest inked row, and where on it the ink lies.
  auto lowestRow = [](const kit::Image& image) {
    cv::Mat m = kit::uprightBGRA(image);
    // Goes from the bottom up, so the first row with a dark pixel is the answer. A blank picture
    // ends in three times -1, which the check on plainY catches.
    for (int y = m.rows - 1; y >= 0; --y) {
      int x0 = -1, x1 = -1;
      for (int x = 0; x < m.cols; ++x)
        if (m.at<cv::Vec4b>(y, x)[0] < 128) x0 = x0 < 0 ? x : x0, x1 = x;
      if (x0 >= 0) return std::tuple{y, x0, x1};
    }
    return std::tuple{-1, -1, -1};
  };
  // Both pictures hold the same four letters, before and after the commit, so ink that lies lower
  // in the first one is the underline.
  auto [markedY, ux0, ux1] = lowestRow(*kit::Renderer::render(*root, 2));
  kit::input::unmarkText();
  auto [plainY, px0, px1] = lowestRow(*kit::Renderer::render(*root, 2));
  ASSERT_GE(plainY, 0);
  EXPECT_GT(markedY, plainY) << "a line under the marked text, below the glyphs";
  // Four equal letters, the last two marked: the middle of their ink is where the marked part
  // begins. The tolerance of 4 pixels is 2 points at scale 2.
  double half = (px0 + px1) / 2.0;
  EXPECT_GT(ux0, half - 4) << "the line starts under the marked part only";
  EXPECT_GE(ux1, px1 - 4);
}

}  // namespace
