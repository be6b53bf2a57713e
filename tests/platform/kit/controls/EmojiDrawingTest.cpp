#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <string>

#include "kit/controls/Label.h"
#include "kit/controls/TextView.h"
#include "kit/core/Make.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Input.h"
#include "support/TestWindow.h"

namespace {

using kit::make;

// How many columns of a picture on white hold ink, from the first inked column to the last.
int inkedWidth(const kit::Image& image) {
  cv::Mat m = kit::uprightBGRA(image);
  int first = -1, last = -1;
  for (int x = 0; x < m.cols; ++x)
    for (int y = 0; y < m.rows; ++y) {
      const auto& p = m.at<cv::Vec4b>(y, x);
      if (p[0] < 230 || p[1] < 230 || p[2] < 230) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  return first < 0 ? 0 : last - first + 1;
}

using Drawing = std::function<int(const std::string&)>;

class EmojiDrawingTest : public lqtest::WindowTest {
 protected:
  kit::ScopedTextMeasurer real{nullptr};

  int label(const std::string& text) {
    auto l = make<kit::Label>();
    l->initWithFrame({0, 0, 200, 40});
    l->setBackgroundColor(kit::Color::whiteColor());
    l->setFont(kit::Font::system(20));
    l->setText(text);
    return inkedWidth(*kit::Renderer::render(*l, 2));
  }

  std::shared_ptr<kit::TextView> editor() {
    auto v = make<kit::TextView>();
    v->initWithFrame({0, 0, 200, 60});
    v->setBackgroundColor(kit::Color::whiteColor());
    v->setFont(kit::Font::system(20));
    return v;
  }

  int editorSet(const std::string& text) {
    auto v = editor();
    v->setText(text);
    return inkedWidth(*kit::Renderer::render(*v, 2));
  }

  // Typed one code point at a time, as the keyboard sends it.
  int editorTyped(const std::string& text) {
    auto v = editor();
    window->addSubview(v);
    EXPECT_TRUE(v->becomeFirstResponder());
    EXPECT_TRUE(kit::input::type(text));
    EXPECT_EQ(v->text(), text);
    v->resignFirstResponder();
    v->removeFromSuperview();
    return inkedWidth(*kit::Renderer::render(*v, 2));
  }
};

// A skin-toned thumb and a family joined by zero-width joiners are one glyph each, as wide as a
// plain thumb, in a label and in the editor alike, whether the text was set or typed: not a row of
// boxes, one for each code point.
TEST_F(EmojiDrawingTest, SequencesDrawAsOneGlyphInLabelAndEditor) {
  const struct {
    const char* name;
    Drawing draw;
  } views[] = {
      {"label", [this](const std::string& t) { return label(t); }},
      {"editor, set", [this](const std::string& t) { return editorSet(t); }},
      {"editor, typed", [this](const std::string& t) { return editorTyped(t); }},
  };
  const struct {
    const char* name;
    std::string text;
  } sequences[] = {
      {"skin tone", "\U0001F44D\U0001F3FD"},
      {"joined family", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
  };
  for (const auto& view : views) {
    const int one = view.draw("\U0001F44D");
    ASSERT_GT(one, 0) << view.name;
    for (const auto& s : sequences) {
      const int width = view.draw(s.text);
      EXPECT_GT(width, 0) << view.name << ": " << s.name;
      EXPECT_LT(width, one * 1.4) << view.name << ": " << s.name << " drawn as several glyphs";
    }
  }
}

}  // namespace
