/*
 * Checks three text controls: a label that lays out its text with kerning and justified
 * paragraphs, a label that draws a line over its text, and a text view with a placeholder. The
 * label tests compare computed attributes or rectangles first and then render to a bitmap, where
 * the result can be read as pixels. The text view tests share a fixture that puts the view in a
 * window, and move it in and out of editing to see which text and colour it shows.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/controls/TextLayoutLabel.h"
#include "ui/controls/UICustomLineLabel.h"
#include "ui/controls/VZBasetTextView.h"

namespace {

TEST(TextLayoutLabel, KerningIsTheWholeCharSpaceAndParagraphsAreJustified) {
  auto label = kit::make<TextLayoutLabel>();
  label->initWithFrame({0, 0, 200, 60});
  EXPECT_EQ(label->charSpace(), 2);
  EXPECT_EQ(label->lineSpace(), 5);
  label->setText("美甲教程");
  label->setTextColor(colorWithHex(0xFF4770));

  struct Row {
    double charSpace;
    std::optional<double> kern;
  };
  // The spacing loses its fraction toward zero, so 2.7 gives 2 and -1.5 gives -1, not -2. Zero
  // leaves the kern attribute out altogether, and 300 is held at 127.
  for (const auto& row : std::vector<Row>{{2.7, 2}, {-1.5, -1}, {0, std::nullopt}, {300, 127}}) {
    label->setCharSpace(row.charSpace);
    const auto a = label->layoutText().attributesAt(0);
    EXPECT_EQ(a.kern, row.kern) << row.charSpace;
    EXPECT_EQ(a.font, label->font());
    EXPECT_EQ(a.foregroundColor, colorWithHex(0xFF4770));
    ASSERT_TRUE(a.paragraphStyle);
    EXPECT_EQ(a.paragraphStyle->alignment, kit::TextAlignment::Justified);
    EXPECT_EQ(a.paragraphStyle->lineSpacing, 5);
    EXPECT_EQ(a.paragraphStyle->paragraphSpacing, 5);
  }
  EXPECT_NE(kit::Renderer::render(*label, 1), nullptr);
  label->setText("");
  EXPECT_NE(kit::Renderer::render(*label, 1), nullptr) << "no text draws nothing and raises nothing";
}

TEST(UICustomLineLabel, LineIsAsWideAsTheTextAndPlacedByTypeAndAlignment) {
  // With this measurer a character is half the font size wide, so four characters at 14 points
  // take 4 × 7 = 28, the line width expected below.
  kit::ScopedTextMeasurer fixed(std::make_shared<kit::FixedTextMeasurer>(0.5, 1.2));
  auto label = kit::make<UICustomLineLabel>();
  label->initWithFrame({0, 0, 200, 20});
  // The label makes itself 2 higher than the frame it was given, and the line positions below are
  // based on 22, not 20.
  EXPECT_EQ(label->frame().height(), 22);
  label->setFont(kit::Font::named("FZLanTingHeiS-EL-GB", 14));
  label->setText("abcd");  // 28 wide
  const kit::Rect r = label->bounds();

  struct Row {
    int64_t type;
    kit::TextAlignment alignment;
    std::optional<kit::Rect> line;
  };
  // Alignment sets x: 0 at the left, (200 - 28) / 2 = 86 in the centre and 200 - 28 = 172 at the
  // right. The type sets y: 2 for the top, 22 / 2 = 11 for the middle and 22 - 1 = 21 for the
  // bottom. With no line type there is no rectangle at all.
  const std::vector<Row> rows = {
      {CustomLineNone, kit::TextAlignment::Center, std::nullopt},
      {CustomLineTop, kit::TextAlignment::Left, kit::Rect{0, 2, 28, 1}},
      {CustomLineMiddle, kit::TextAlignment::Center, kit::Rect{86, 11, 28, 1}},
      {CustomLineBottom, kit::TextAlignment::Right, kit::Rect{172, 21, 28, 1}},
  };
  for (const auto& row : rows) {
    label->setLineType(row.type);
    label->setTextAlignment(row.alignment);
    EXPECT_EQ(label->lineRectForRect(r), row.line) << row.type;
  }
}

TEST(UICustomLineLabel, DrawsTheLineInItsColourOverTheText) {
  auto label = kit::make<UICustomLineLabel>();
  label->initWithFrame({0, 0, 200, 20});
  label->setText("¥128.00");
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setLineType(CustomLineMiddle);
  // The alpha of 0.2 is there to show that the line ignores it: the pixel read below must be
  // opaque.
  label->setLineColor(kit::Color::rgb(1, 0, 0, 0.2));
  // The position comes from the label itself, as this test installs no fixed measurer; rendering
  // at scale 1 lets its points serve directly as pixel coordinates.
  auto line = *label->lineRectForRect(label->bounds());
  auto picture = kit::Renderer::render(*label, 1);
  ASSERT_TRUE(picture);
  const cv::Mat& px = kit::matOf(*picture);
  // OpenCV takes the row before the column, hence y first, and the channels are in blue, green,
  // red, alpha order, so red is {0, 0, 255, 255}.
  const auto at = [&](double x) { return px.at<cv::Vec4b>(static_cast<int>(line.y()), static_cast<int>(x)); };
  EXPECT_EQ(at(line.midX()), (cv::Vec4b{0, 0, 255, 255})) << "red at full opacity";
  EXPECT_NE(at(line.minX() - 3), (cv::Vec4b{0, 0, 255, 255})) << "not beyond the text";
}

// Starts each test with an idle view that already shows its placeholder, in a window so that it
// can become first responder.
class PlaceholderTextView : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    view = kit::make<VZBasetTextView>();
    view->initWithFrame({0, 0, 300, 100});
    view->setPlaceholder("说点什么吧");
    window->addSubview(view);
  }
  std::shared_ptr<VZBasetTextView> view;
  const kit::Color grey = colorWithHex(0xBCBCC2);
  const kit::Color black = kit::Color::blackColor();
};

TEST_F(PlaceholderTextView, PlaceholderComesAndGoesWithEditing) {
  // realText() gives what the view holds, placeholder included, while text() gives an empty string
  // as long as that is the placeholder.
  EXPECT_EQ(view->realText(), "说点什么吧");
  EXPECT_EQ(view->text(), "");
  EXPECT_EQ(view->textColor(), grey);

  ASSERT_TRUE(view->becomeFirstResponder());
  EXPECT_EQ(view->realText(), "") << "editing clears the placeholder";
  EXPECT_EQ(view->textColor(), black);
  view->resignFirstResponder();
  EXPECT_EQ(view->realText(), "说点什么吧") << "nothing typed: placeholder back";
  EXPECT_EQ(view->textColor(), grey);

  view->becomeFirstResponder();
  view->insertText("好看");
  view->resignFirstResponder();
  EXPECT_EQ(view->text(), "好看");
  EXPECT_EQ(view->textColor(), black);

  view->setText(std::string("说点什么吧"));
  EXPECT_EQ(view->text(), "") << "the placeholder's own words count as the placeholder";
}

// The colour depends on how the text became empty and whether the view is being edited, so the
// order of the steps matters: each one starts from the text and colour the last one left.
TEST_F(PlaceholderTextView, SetTextChoosesTheColourAsSpecified) {
  view->setTextColor(kit::Color::blueColor());
  EXPECT_EQ(view->textColor(), grey) << "while the placeholder shows a colour is only remembered";
  EXPECT_EQ(view->realTextColor(), kit::Color::blueColor());

  view->becomeFirstResponder();
  view->setText(std::string(""));
  EXPECT_EQ(view->realText(), "") << "editing: empty stays empty";
  EXPECT_EQ(view->textColor(), kit::Color::blueColor());
  view->insertText("x");
  view->resignFirstResponder();

  view->setText(std::string(""));
  EXPECT_EQ(view->realText(), "说点什么吧");
  EXPECT_EQ(view->textColor(), kit::Color::blueColor()) << "empty text: the colour the view had";
  // Real text goes in first, so that the null has something to replace and the placeholder seen
  // afterwards comes from that call.
  view->setText(std::string("x"));
  view->setText(std::nullopt);
  EXPECT_EQ(view->realText(), "说点什么吧");
  EXPECT_EQ(view->textColor(), grey) << "null: the placeholder colour";

  // The placeholder is on show here, so new words and a new placeholder colour must reach the
  // screen at once.
  view->setPlaceholder("写下你的评价");
  EXPECT_EQ(view->realText(), "写下你的评价");
  EXPECT_EQ(view->textColor(), grey);
  view->setPlaceholderColor(kit::Color::greenColor());
  EXPECT_EQ(view->textColor(), kit::Color::greenColor());
}

}  // namespace
