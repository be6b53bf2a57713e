#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/controls/Label.h"
#include "kit/core/Make.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/text/TextMeasurer.h"

namespace {

// The inked rows of a picture of dark text on white: first and last, in pixels.
std::pair<int, int> inkedRows(const kit::Image& image) {
  cv::Mat m = kit::uprightBGRA(image);
  int first = -1, last = -1;
  for (int y = 0; y < m.rows; ++y)
    for (int x = 0; x < m.cols; ++x)
      if (m.at<cv::Vec4b>(y, x)[0] < 128) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

// A line of CJK text in a frame barely its font size high (as many screens lay captions out) is
// drawn centred on the frame, its glyphs whole, not hanging from the top with their feet cut off.
TEST(LabelDrawing, OneLineTallerThanItsFrameStaysCentred) {
  kit::ScopedTextMeasurer real{nullptr};
  for (double height : {15.0, 40.0}) {
    auto label = kit::make<kit::Label>();
    label->initWithFrame({0, 0, 160, height});
    label->setBackgroundColor(kit::Color::whiteColor());
    label->setFont(kit::Font::system(14));
    label->setText("甲漆坊账号登录");
    auto [first, last] = inkedRows(*kit::Renderer::render(*label, 4));
    ASSERT_GE(first, 0) << height;
    const int rows = static_cast<int>(height * 4);
    EXPECT_GT(first, 0) << "ink reaches the top edge at height " << height;
    EXPECT_LT(last, rows - 1) << "ink reaches the bottom edge at height " << height;
    EXPECT_NEAR((first + last) / 2.0, rows / 2.0, 4 * 1.5) << "centred at height " << height;
  }
}

}  // namespace
