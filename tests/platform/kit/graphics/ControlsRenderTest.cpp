/*
 * Builds small view trees on a white root, renders them to an image and checks where the ink lies
 * and what colour it has. Most tests measure the bounding box of the pixels that are not white, so
 * the root must be white and the controls must not be. Boxes and sample points are in points
 * whatever the render scale, which lets the expectations follow the frames given to the views.
 * Changing a property and rendering the same tree again must show the new state.
 */
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "kit/text/TextLayout.h"

namespace {

using gfx::at;
using gfx::near;
using kit::Color;
using kit::make;
using kit::Rect;

const Color kRed = Color::redColor(), kWhite = Color::whiteColor(), kBlue = Color::blueColor();

std::shared_ptr<kit::View> canvasView(Rect frame) {
  auto v = make<kit::View>();
  v->initWithFrame(frame);
  v->setBackgroundColor(kWhite);
  return v;
}

// The bounding box, in points, of the pixels that differ from white.
Rect inkBox(const kit::Image& image, bool (*ink)(const cv::Vec4b&) = nullptr) {
  // The box starts inside out, with its minimum past the far edge and its maximum at −1. The first
  // ink pixel sets all four sides, and an x1 still below 0 means that none was found.
  cv::Mat m = kit::uprightBGRA(image);
  int x0 = m.cols, y0 = m.rows, x1 = -1, y1 = -1;
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      auto p = m.at<cv::Vec4b>(y, x);
      // Without a test of its own, a pixel counts as ink once a channel falls below 200, so faint
      // antialiased fringes are left out.
      bool is = ink ? ink(p) : (p[0] < 200 || p[1] < 200 || p[2] < 200);
      if (is) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  double s = image.scale();
  // Both ends are pixels that belong to the box, hence the + 1. Pixels 20 to 81 at scale 2 give x
  // = 10 and a width of 62 / 2 = 31.
  return {x0 / s, y0 / s, (x1 - x0 + 1) / s, (y1 - y0 + 1) / s};
}

// The darkest value of the blue channel over the whole picture.
int darkestBlue(const cv::Mat& bgra) {
  cv::Mat blue;
  cv::extractChannel(bgra, blue, 0);
  double lowest = 255;
  cv::minMaxLoc(blue, &lowest);
  return int(lowest);
}

kit::ImagePtr solid(Color c, double w, double h, double scale = 1) {
  // The size is in points, so a 10 × 10 picture at scale 2 has 20 × 20 pixels.
  kit::GraphicsContext g({w, h}, false, scale);
  g.setFillColor(c);
  g.fillRect({0, 0, w, h});
  return g.makeImage();
}

TEST(ControlsRender, LabelTextIsCentredInItsColour) {
  auto root = canvasView({0, 0, 200, 40});
  auto label = make<kit::Label>();
  label->initWithFrame({0, 0, 200, 40});
  label->setText("美甲美甲");
  label->setTextColor(kRed);
  label->setFont(kit::Font::named("FZLanTingHeiS-EL-GB", 16));
  label->setTextAlignment(kit::TextAlignment::Center);
  root->addSubview(label);
  auto image = kit::Renderer::render(*root, 2);
  Rect ink = inkBox(*image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.midX(), 100, 2);
  EXPECT_NEAR(ink.midY(), 20, 3);
  // Four characters of at most 16 points each make 64, plus half a point for antialiasing.
  EXPECT_LE(ink.width(), 64.5);
  // Looks for strong red with little green, which white does not match, so this also proves the
  // text colour.
  EXPECT_TRUE(inkBox(*image, [](const cv::Vec4b& p) { return p[2] > 200 && p[1] < 60; }).width() > 50);

  // Hidden, it draws nothing.
  label->setHidden(true);
  EXPECT_TRUE(inkBox(*kit::Renderer::render(*root, 1)).isEmpty());
}

TEST(ControlsRender, LongLabelTextTruncatesInsideTheLabel) {
  auto root = canvasView({0, 0, 120, 30});
  auto label = make<kit::Label>();
  label->initWithFrame({10, 0, 100, 30});
  label->setText("每一位美甲师都用心为顾客设计独一无二的款式");
  root->addSubview(label);
  Rect ink = inkBox(*kit::Renderer::render(*root, 2));
  // The label sits 10 points in from both sides of the root, so text running past either of its
  // edges would show up as ink there.
  EXPECT_GE(ink.minX(), 10);
  EXPECT_LE(ink.maxX(), 110.5);
}

TEST(ControlsRender, ButtonShowsTheImagesAndTitleOfItsState) {
  auto root = canvasView({0, 0, 120, 44});
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame({0, 0, 120, 44});
  // The 4 × 4 pictures are much smaller than the button, so finding their colour near its corner
  // shows that backgrounds are stretched to fill it.
  button->setBackgroundImage(solid(kBlue, 4, 4), kit::ControlStateNormal);
  button->setBackgroundImage(solid(kRed, 4, 4), kit::ControlStateSelected);
  button->setTitle("确定", kit::ControlStateNormal);
  button->setTitleColor(kWhite, kit::ControlStateNormal);
  root->addSubview(button);

  auto normal = kit::Renderer::render(*root, 2);
  EXPECT_TRUE(near(at(*normal, 3, 3), kBlue));
  // The blue background passes the first condition too; it is the green channel that singles out
  // the white title.
  Rect title = inkBox(*normal, [](const cv::Vec4b& p) { return p[0] > 200 && p[1] > 120; });  // white on blue
  EXPECT_NEAR(title.midX(), 60, 3);
  EXPECT_NEAR(title.midY(), 22, 4);

  button->setSelected(true);
  auto selected = kit::Renderer::render(*root, 2);
  EXPECT_TRUE(near(at(*selected, 3, 3), kRed));
}

// A picture larger than the button's content rectangle is scaled down to fit, keeping its aspect;
// a smaller one keeps its size. Either way it stays inside the button.
TEST(ControlsRender, ButtonImageFitsItsContentRectangle) {
  // Fitting uses the smaller of the two ratios and never enlarges. A 50 × 25 picture is scaled by
  // 31 / 50 to 31 × 15.5, and a 10 × 40 one by 31 / 40 to 7.75 × 31. The 10 × 10 picture keeps its
  // size and is centred at 10 + (31 − 10) / 2 = 20.5. The tolerance of 0.5 is one pixel at scale
  // 2.
  struct Row {
    double width, height;  // the picture, in points at scale 2
    Rect expected;         // its ink, in the 31 × 31 button at (10, 10)
  } rows[] = {
      {50, 50, {10, 10, 31, 31}},
      {50, 25, {10, 18, 31, 15.5}},
      {10, 40, {21.5, 10, 7.75, 31}},
      {10, 10, {20.5, 20.5, 10, 10}},
  };
  for (const auto& r : rows) {
    auto root = canvasView({0, 0, 60, 60});
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({10, 10, 31, 31});
    button->setImage(solid(kRed, r.width, r.height, 2), kit::ControlStateNormal);
    root->addSubview(button);
    Rect ink = inkBox(*kit::Renderer::render(*root, 2));
    EXPECT_NEAR(ink.x(), r.expected.x(), 0.5) << r.width << "x" << r.height;
    EXPECT_NEAR(ink.y(), r.expected.y(), 0.5) << r.width << "x" << r.height;
    EXPECT_NEAR(ink.width(), r.expected.width(), 0.5) << r.width << "x" << r.height;
    EXPECT_NEAR(ink.height(), r.expected.height(), 0.5) << r.width << "x" << r.height;
  }
}

TEST(ControlsRender, ImageViewPlacesItsPictureByContentMode) {
  auto root = canvasView({0, 0, 100, 50});
  auto imageView = make<kit::ImageView>();
  imageView->initWithFrame({0, 0, 100, 50});
  imageView->setImage(solid(kRed, 10, 10, 2));  // 10 × 10 points at scale 2
  root->addSubview(imageView);
  // The 10 × 10 picture in a 100 × 50 view: fitting enlarges it to 50 × 50 and centres it at x =
  // 25, and Center leaves (100 − 10) / 2 = 45 and (50 − 10) / 2 = 20 around it. Every edge falls
  // on a whole pixel, so the boxes can be compared exactly.
  struct Row {
    kit::ContentMode mode;
    Rect expected;
  } rows[] = {
      {kit::ContentMode::ScaleToFill, {0, 0, 100, 50}},
      {kit::ContentMode::ScaleAspectFit, {25, 0, 50, 50}},
      {kit::ContentMode::Center, {45, 20, 10, 10}},
      {kit::ContentMode::BottomRight, {90, 40, 10, 10}},
  };
  for (const auto& r : rows) {
    imageView->setContentMode(r.mode);
    Rect ink = inkBox(*kit::Renderer::render(*root, 2));
    EXPECT_EQ(ink, r.expected) << int(r.mode);
  }
}

TEST(ControlsRender, TextFieldShowsItsTextOrPlaceholder) {
  auto root = canvasView({0, 0, 200, 40});
  auto field = make<kit::TextField>();
  field->initWithFrame({0, 0, 200, 40});
  field->setPlaceholder("请输入手机号");
  root->addSubview(field);
  // The placeholder is grey.
  auto placeholder = kit::Renderer::render(*root, 2);
  Rect grey = inkBox(*placeholder);
  // Without this check a field that drew nothing would pass the position test below, since an
  // empty box starts at 0.
  ASSERT_FALSE(grey.isEmpty());
  EXPECT_LT(grey.minX(), 20);
  // The darkest pixel tells the two states apart: the grey placeholder stays above 120, while
  // black text drops below 60.
  EXPECT_GT(darkestBlue(kit::uprightBGRA(*placeholder)), 120);

  field->setText("13800138000");
  field->setTextColor(Color::blackColor());
  auto text = kit::Renderer::render(*root, 2);
  EXPECT_LT(darkestBlue(kit::uprightBGRA(*text)), 60);
}

TEST(ControlsRender, ScrollViewContentAtItsOffsetAndShadowPaths) {
  auto root = canvasView({0, 0, 100, 100});
  auto scroll = make<kit::ScrollView>();
  scroll->initWithFrame({0, 0, 100, 100});
  scroll->setContentSize({100, 400});
  auto band = make<kit::View>();
  band->initWithFrame({0, 250, 100, 20});
  band->setBackgroundColor(kRed);
  scroll->addSubview(band);
  root->addSubview(scroll);
  // The band at 250 to 270 in the content moves up by 200 and shows at 50 to 70, so y = 60 hits it
  // and y = 80 is past it.
  scroll->setContentOffset({0, 200});
  auto image = kit::Renderer::render(*root, 1);
  EXPECT_TRUE(near(at(*image, 50, 60), kRed));
  EXPECT_TRUE(near(at(*image, 50, 80), kWhite));

  // A shadow path casts its own shape's shadow.
  auto card = canvasView({0, 0, 100, 100});
  auto small = make<kit::View>();
  small->initWithFrame({10, 10, 20, 20});
  small->setBackgroundColor(kRed);
  small->layer()->setShadowOpacity(1);
  small->layer()->setShadowRadius(0);
  small->layer()->setShadowOffset({0, 0});
  // The path is in the view's own coordinates and three times as wide as the view. Its shadow
  // therefore runs from x = 10 to 70: black at 50, white at 80, and covered by the red view itself
  // at 20.
  small->layer()->setShadowPath(kit::Path::rect({0, 0, 60, 20}));
  card->addSubview(small);
  auto shadowed = kit::Renderer::render(*card, 1);
  EXPECT_TRUE(near(at(*shadowed, 20, 20), kRed));
  EXPECT_TRUE(near(at(*shadowed, 50, 20), Color::blackColor()));
  EXPECT_TRUE(near(at(*shadowed, 80, 20), kWhite));
}

}  // namespace
