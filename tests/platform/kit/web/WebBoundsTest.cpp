#include <gtest/gtest.h>

#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/web/PageStyles.h"
#include "kit/web/WebDocument.h"

namespace {

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::unique_ptr<kit::WebDocument> laidOut(const std::string& html, const kit::WebPageBudget& budget = {}) {
  kit::WebPageOptions options;
  options.budget = budget;
  auto doc = kit::WebDocument::parse(html, "http://t.test/", nullptr, "", nullptr, options);
  if (doc) doc->layout(375);
  return doc;
}

// The page drawn on white at scale 1.
cv::Mat drawn(const kit::WebDocument& doc, double height) {
  kit::GraphicsContext canvas({375, height}, true, 1);
  canvas.setFillColor(kit::Color::whiteColor());
  canvas.fillRect({0, 0, 375, height});
  doc.draw(canvas, {0, 0, 375, height});
  return kit::uprightBGRA(*canvas.makeImage());
}

int countNear(const cv::Mat& m, cv::Rect region, cv::Vec3b bgr, int tolerance) {
  region &= cv::Rect(0, 0, m.cols, m.rows);
  int n = 0;
  for (int y = region.y; y < region.y + region.height; ++y)
    for (int x = region.x; x < region.x + region.width; ++x) {
      const auto p = m.at<cv::Vec4b>(y, x);
      if (std::abs(p[0] - bgr[0]) <= tolerance && std::abs(p[1] - bgr[1]) <= tolerance &&
          std::abs(p[2] - bgr[2]) <= tolerance)
        ++n;
    }
  return n;
}

// Groups of `uses` uses of the group before, `levels` deep, the last used once.
std::string useBomb(int uses, int levels) {
  std::string defs = "<g id=\"a0\"/>";
  for (int i = 1; i <= levels; ++i)
    defs += "<g id=\"a" + std::to_string(i) + "\">" +
            repeated("<use href=\"#a" + std::to_string(i - 1) + "\" y=\"1\"/>", uses) + "</g>";
  return "<svg width=\"50\" height=\"50\" style=\"display:block\"><defs>" + defs + "</defs><use href=\"#a" +
         std::to_string(levels) + "\"/></svg>";
}

TEST(WebBounds, APictureTheLibraryGivesUpOnLeavesTheCanvasAsItWasAndShowsAsBroken) {
  // Nine uses a group, six deep: some 600,000 references, past the library's limit, which it gives
  // up at with its drawing state left on the canvas (moved and scaled); ten uses a group, eleven
  // deep (2.6 KB), are given up on before the library follows them.
  for (const auto& [uses, levels] : {std::pair{9, 6}, std::pair{10, 11}}) {
    SCOPED_TRACE(std::to_string(uses) + " uses, " + std::to_string(levels) + " deep");
    auto doc = laidOut("<body style=\"margin:0\">" + useBomb(uses, levels) +
                       "<div style=\"height:20px;background:#ff0000\"></div></body>");
    ASSERT_NE(doc, nullptr);

    // Drawn into a canvas moved by the view round it, as the screen's is.
    kit::GraphicsContext canvas({375, 200}, true, 1);
    canvas.save();
    canvas.translate(0, 30);
    doc->draw(canvas, {0, 0, 375, 170});
    canvas.restore();
    EXPECT_EQ(canvas.ctm(), kit::AffineTransform()) << "the canvas is left as it was";
    EXPECT_EQ(canvas.clipBoundingBox(), kit::Rect(0, 0, 375, 200));
    canvas.setFillColor(kit::Color::blueColor());
    canvas.fillRect({0, 0, 10, 10});
    const cv::Mat pixels = kit::uprightBGRA(*canvas.makeImage());
    EXPECT_EQ(countNear(pixels, {0, 0, 10, 10}, {255, 0, 0}, 5), 100) << "and draws where it is asked to";
    EXPECT_EQ(countNear(pixels, {0, 80, 375, 20}, {0, 0, 255}, 5), 375 * 20) << "the page after the picture too";

    // Made ready, the picture counts as failed: the broken-picture sign in its box.
    doc->preparePictures(1);
    const cv::Mat page = drawn(*doc, 100);
    EXPECT_GT(countNear(page, {0, 0, 20, 50}, {140, 140, 140}, 12), 10) << "the sign's grey frame";
    EXPECT_EQ(countNear(page, {0, 50, 375, 20}, {0, 0, 255}, 5), 375 * 20);
  }
}

TEST(WebBounds, PicturesAreRasterisedOnceWithinTheirBudgetAndDrawnFromTheRasters) {
  const std::string blurred =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><filter id="f" x="-1000%" y="-1000%" )svg"
      R"svg(width="3000%" height="3000%"><feGaussianBlur stdDeviation="500"/></filter>)svg"
      R"svg(<rect width="100" height="100" fill="#00ff00" filter="url(#f)"/></svg>)svg";
  kit::WebPageBudget budget;
  budget.pictureRasterPixels = 200 * 200;
  budget.pageRasterPixels = 300 * 300;
  auto doc = laidOut(R"(<body style="margin:0"><img src="a.svg" width="3000" height="3000" style="display:block">
<img src="b.svg" width="375" height="300" style="display:block"><img src="c.svg" width="375" height="300"></body>)",
                     budget);
  ASSERT_NE(doc, nullptr);
  for (const char* name : {"a.svg", "b.svg", "c.svg"})
    EXPECT_TRUE(doc->setImageData(std::string("http://t.test/") + name, blurred, "image/svg+xml"));
  doc->layout(375);
  doc->preparePictures(2);
  EXPECT_EQ(doc->pictureRasters(), 3u) << "one raster for each picture as it is drawn";
  EXPECT_LE(doc->pictureRasterPixels(), budget.pageRasterPixels + 16 * 16 * 2);

  // Drawn at the scale it was made ready for, the page only paints the rasters.
  kit::GraphicsContext canvas({375, 1000}, true, 2);
  doc->draw(canvas, {0, 0, 375, 1000});
  EXPECT_EQ(doc->pictureRasters(), 3u);
}

// A JPEG of `side` × `side` pixels of one colour (BGR).
std::string jpeg(int side, cv::Scalar bgr) {
  std::vector<uchar> bytes;
  cv::imencode(".jpg", cv::Mat(side, side, CV_8UC3, bgr), bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST(WebBounds, PhotosAreDecodedAtTheSizeDrawnAndHeldWithinTheirBudget) {
  const std::string red = jpeg(1600, {0, 0, 255}), green = jpeg(1600, {0, 255, 0});
  // A photo whose header says 1600 × 1600, and no picture data after it.
  const std::string broken = green.substr(0, green.find("\xFF\xDA")) + "\xFF\xD9";
  // The same photo drawn small twice (60 points at scale 2 takes an eighth of its sides), another,
  // and the broken one.
  const std::string page = R"(<body style="margin:0"><img src="a.jpg" width="60" height="60" style="display:block">
<img src="a.jpg" width="30" height="30" style="display:block"><img src="b.jpg" width="60" height="60"
style="display:block"><img src="c.jpg" width="60" height="60" style="display:block"></body>)";
  struct Case {
    const char* name;
    int64_t budget;
    bool greenShown;
  };
  const Case cases[] = {
      {"within the budget", kit::limits::kPagePictureBytes, true},
      // Room for the photos' bytes and for the red one's pixels at an eighth of its sides, not the green one's too.
      {"past the budget", int64_t(200 * 200 * 4 + red.size() + green.size() + broken.size()), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::WebPageBudget budget;
    budget.pictureBytes = c.budget;
    auto doc = laidOut(page, budget);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->setImageData("http://t.test/a.jpg", red, "image/jpeg"));
    EXPECT_TRUE(doc->setImageData("http://t.test/b.jpg", green, "image/jpeg"));
    EXPECT_TRUE(doc->setImageData("http://t.test/c.jpg", broken, "image/jpeg"));
    doc->layout(375);
    doc->preparePictures(2);
    EXPECT_LE(doc->pictureBytes(), (c.greenShown ? 2 : 1) * 200 * 200 * 4)
        << "each photo held at an eighth of its sides, not at 1600 x 1600 (10 MB)";
    const cv::Mat m = drawn(*doc, 300);
    EXPECT_EQ(countNear(m, {0, 0, 60, 60}, {0, 0, 255}, 30), 60 * 60);
    EXPECT_EQ(countNear(m, {0, 60, 30, 30}, {0, 0, 255}, 30), 30 * 30);
    EXPECT_EQ(countNear(m, {0, 90, 60, 60}, {0, 255, 0}, 30), c.greenShown ? 60 * 60 : 0);
    EXPECT_GT(countNear(m, {0, 150, 20, 60}, {140, 140, 140}, 12), 10) << "the photo that does not decode is broken";
    if (!c.greenShown) {
      EXPECT_GT(countNear(m, {0, 90, 20, 60}, {140, 140, 140}, 12), 10) << "so is the one past the budget";
    }
  }
}

TEST(WebBounds, LargePNGsDrawnSmallAreKeptAtTheSizeDrawnAndAllShown) {
  // Ten PNGs of 1000 × 1000 (4 MB each decoded whole) drawn 60 × 60, within a budget of their
  // bytes and 1 MB.
  std::vector<uchar> encoded;
  ASSERT_TRUE(cv::imencode(".png", cv::Mat(1000, 1000, CV_8UC3, cv::Scalar(0, 255, 0)), encoded));
  const std::string green(encoded.begin(), encoded.end());
  std::string page = "<body style=\"margin:0\">";
  for (int i = 0; i < 10; ++i)
    page += "<img src=\"p" + std::to_string(i) + ".png\" width=\"60\" height=\"60\" style=\"display:block\">";
  kit::WebPageBudget budget;
  budget.pictureBytes = int64_t(10 * green.size()) + 1024 * 1024;
  auto doc = laidOut(page + "</body>", budget);
  ASSERT_NE(doc, nullptr);
  for (int i = 0; i < 10; ++i)
    EXPECT_TRUE(doc->setImageData("http://t.test/p" + std::to_string(i) + ".png", green, "image/png"));
  doc->layout(375);
  doc->preparePictures(2);
  EXPECT_LE(doc->pictureBytes(), 10 * 125 * 125 * 4) << "each held at about the size drawn";
  const cv::Mat m = drawn(*doc, 600);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(countNear(m, {0, 60 * i, 60, 60}, {0, 255, 0}, 30), 60 * 60) << i;
}

TEST(WebBounds, StyleSheetsNestingMediaBlocksVeryDeepAreReadOnlySoDeep) {
  const std::string css = repeated("@media screen{", 10000) + "p{color:red}" + repeated("}", 10000) +
                          repeated("@media screen{", 3) + "div{color:blue}" + repeated("}", 3);
  kit::PageNames names;
  names.add("p", "", "");
  names.add("div", "", "");
  const std::string kept = kit::styleSheetForPage(css, names);
  EXPECT_EQ(kept, "div{color:blue}") << "the rules under a few blocks that always apply stand alone";
  auto doc = laidOut("<style>" + css + "</style><p>一</p><div>二</div>");
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->rectOfText("二"));
}

TEST(WebBounds, AnElementCostsTheBudgetAsFourWords) {
  kit::WebPageBudget budget;
  budget.nodes = 500;
  std::string html;
  for (int i = 0; i < 200; ++i) html += "<div>w" + std::to_string(i) + "</div>";
  auto doc = laidOut(html, budget);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->truncated());
  EXPECT_TRUE(doc->rectOfText("w80"));
  EXPECT_FALSE(doc->rectOfText("w120")) << "each div and its word cost five of the 500";
}

TEST(WebBounds, VeryLongWordsAndAlternativeTextsAreMeasuredInPieces) {
  // A word of 50,000 letters breaks into lines of pieces; of an alternative text as long only its
  // start is shown.
  auto doc = laidOut("<p>" + std::string(50000, 'x') + "</p><img src=\"missing.png\" alt=\"" + std::string(50000, 'y') +
                     "\">");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->setImage("http://t.test/missing.png", nullptr));
  doc->layout(375);
  EXPECT_LT(doc->width(), 20000);
  EXPECT_GT(doc->height(), 40 * 10) << "the word's pieces stand on lines of their own";
}

}  // namespace
