/*
 * Takes pictures through encoding and decoding, size reading, bundle lookup, conversion to and
 * from OpenCV matrices, quarter turns and resizing, and checks the pixels, sizes and refusals that
 * come out. Most cases paint their input in memory, often as four coloured quadrants, so that a
 * lost turn or a swapped channel shows in the corners. Lossy results are compared within a
 * tolerance, exact ones to the unit. The tests stand alone, except that the bundle's resource path
 * is global to the process: the test that changes it has to set it back.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/core/Limits.h"
#include "kit/core/Log.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/system/Device.h"
#include "support/TestEnvironment.h"

namespace {

using kit::ImageOrientation;

// Channels are in BGRA order, as in the CV_8UC4 matrices here, so red has its 255 at index 2.
const cv::Vec4b kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlue{255, 0, 0, 255}, kWhite{255, 255, 255, 255};

// A picture in four coloured quadrants: red top left, green top right, blue bottom left, white
// bottom right. Large flat areas survive JPEG.
cv::Mat quadrants(int w, int h) {
  cv::Mat m(h, w, CV_8UC4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With an odd side the middle column or row falls to the right or bottom: 37 wide gives 18
      // columns on the left and 19 on the right.
      bool right = x >= w / 2, bottom = y >= h / 2;
      m.at<cv::Vec4b>(y, x) = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    }
  }
  return m;
}

// The channels are promoted to int before the subtraction, so a difference below zero does not
// wrap. Alpha counts like the colours.
bool near(const cv::Vec4b& a, const cv::Vec4b& b, int tolerance) {
  for (int c = 0; c < 4; ++c) {
    if (std::abs(a[c] - b[c]) > tolerance) return false;
  }
  return true;
}

// The colours of the four corners of the picture as shown, clockwise from the top left.
std::array<cv::Vec4b, 4> shownCorners(const kit::Image& image) {
  cv::Mat m = kit::uprightBGRA(image);
  // Samples lie one pixel in from the edges: for 40 x 30 they are at columns 1 and 38, rows 1 and
  // 28. `at` takes the row first, which is why h comes before w below.
  int w = m.cols - 2, h = m.rows - 2;
  return {m.at<cv::Vec4b>(1, 1), m.at<cv::Vec4b>(1, w), m.at<cv::Vec4b>(h, w), m.at<cv::Vec4b>(h, 1)};
}

TEST(ImageCodec, JpegAndPngKeepWhatAViewerShowsForEveryOrientation) {
  cv::Mat stored = quadrants(40, 30);
  for (int o = 0; o <= 7; ++o) {
    auto tagged = kit::imageFromMat(stored, 1, ImageOrientation(o));
    // The expectation is taken from the tagged picture as shown, not from the stored pixels, so
    // both formats are held to the same view whichever way they carry the turn.
    auto expected = shownCorners(*tagged);

    auto jpeg = kit::jpegRepresentation(*tagged, 0.9);
    ASSERT_TRUE(jpeg) << o;
    auto fromJpeg = kit::Image::imageWithData(*jpeg);
    ASSERT_TRUE(fromJpeg) << o;
    // JPEG brings the orientation back as a tag. The PNG below comes back as Up with the same
    // shown corners, so its pixels themselves have been turned.
    EXPECT_EQ(fromJpeg->imageOrientation(), ImageOrientation(o)) << o;
    EXPECT_EQ(fromJpeg->size(), tagged->size()) << o;

    auto png = kit::pngRepresentation(*tagged);
    ASSERT_TRUE(png) << o;
    auto fromPng = kit::Image::imageWithData(*png);
    ASSERT_TRUE(fromPng) << o;
    EXPECT_EQ(fromPng->imageOrientation(), ImageOrientation::Up) << o;
    EXPECT_EQ(fromPng->size(), tagged->size()) << o;

    auto jc = shownCorners(*fromJpeg), pc = shownCorners(*fromPng);
    for (int i = 0; i < 4; ++i) {
      // The lossy JPEG may be off by 12 a channel, while PNG has to match exactly.
      EXPECT_TRUE(near(jc[i], expected[i], 12)) << "jpeg orientation " << o << " corner " << i;
      EXPECT_EQ(pc[i], expected[i]) << "png orientation " << o << " corner " << i;
    }
  }
}

TEST(ImageCodec, ImageTaggedRightShowsTurnedClockwise) {
  auto image = kit::Image::imageWithData(
      *kit::jpegRepresentation(*kit::imageFromMat(quadrants(40, 30), 1, ImageOrientation::Right), 1));
  ASSERT_TRUE(image);
  // The size is that of the picture as shown, with its sides swapped, while the pixel width stays
  // that of the stored rows.
  EXPECT_EQ(image->size(), (kit::Size{30, 40}));
  EXPECT_EQ(image->pixelWidth(), 40);
  // Turned a quarter clockwise: the stored bottom-left (blue) comes to the top left.
  auto c = shownCorners(*image);
  EXPECT_TRUE(near(c[0], kBlue, 12));
  EXPECT_TRUE(near(c[1], kRed, 12));
  EXPECT_TRUE(near(c[2], kGreen, 12));
  EXPECT_TRUE(near(c[3], kWhite, 12));
}

TEST(ImageCodec, PngKeepsAlphaAndJpegPutsTransparencyOverBlack) {
  cv::Mat m(2, 2, CV_8UC4, cv::Scalar(40, 80, 200, 128));
  // A wholly clear pixel that still carries a colour. After the PNG only its alpha is checked, as
  // its colour cannot be seen.
  m.at<cv::Vec4b>(0, 0) = {10, 20, 30, 0};
  auto image = kit::imageFromMat(m);
  auto png = kit::Image::imageWithData(*kit::pngRepresentation(*image));
  EXPECT_EQ(kit::matOf(*png).at<cv::Vec4b>(1, 1), (cv::Vec4b{40, 80, 200, 128}));
  EXPECT_EQ(kit::matOf(*png).at<cv::Vec4b>(0, 0)[3], 0);
  auto jpeg = kit::Image::imageWithData(*kit::jpegRepresentation(*image, 1));
  EXPECT_EQ(kit::matOf(*jpeg).at<cv::Vec4b>(0, 0)[3], 255);  // JPEG has no alpha
  // Over black the clear pixel's red is 0 and its neighbours' about 200 * 128 / 255 = 100. The
  // limit of 70 leaves room for lossy coding to mix them, yet is far from the 255 that a white
  // ground would give.
  EXPECT_LT(kit::matOf(*jpeg).at<cv::Vec4b>(0, 0)[2], 70);
}

TEST(ImageCodec, PngDrawnSmallIsReducedByWholeBlocksOfItsPixels) {
  // 400 × 200 in quadrants, the white one half transparent; the top left block of 4 × 4 pixels
  // transparent black in its left half.
  cv::Mat bgra = quadrants(400, 200);
  bgra(cv::Rect(200, 100, 200, 100)).setTo(cv::Scalar(255, 255, 255, 128));
  bgra(cv::Rect(0, 0, 2, 4)).setTo(cv::Scalar(0, 0, 0, 0));
  cv::Mat bgr, grey, deep;
  cv::cvtColor(quadrants(400, 200), bgr, cv::COLOR_BGRA2BGR);
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  // 255 * 257 = 65535, so each 8-bit value spreads over the full 16-bit range.
  bgr.convertTo(deep, CV_16U, 257);
  struct Case {
    const char* name;
    cv::Mat pixels;
    kit::PixelSize drawn;
    int width, height;  // of the picture decoded
  };
  // The side needing the smaller reduction decides the block. For 60 x 60, 400 / 60 is 6.7 but 200
  // / 60 is 3.3, so blocks are 3 wide, and the leftover pixels round the result up to 134 x 67.
  // For 250 x 120 both ratios are below 2, so nothing is reduced.
  const Case cases[] = {
      {"colour and alpha, at a quarter", bgra, {100, 50}, 100, 50},
      {"colour, at a third", bgr, {60, 60}, 134, 67},
      {"grey", grey, {100, 50}, 100, 50},
      {"16 bits a channel", deep, {100, 50}, 100, 50},
      {"drawn more than half as large: whole", bgr, {250, 120}, 400, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uchar> encoded;
    ASSERT_TRUE(cv::imencode(".png", c.pixels, encoded));
    const std::string bytes(encoded.begin(), encoded.end());
    auto whole = kit::Image::imageWithData(bytes, 2);
    auto reduced = kit::Image::imageWithData(bytes, 2, c.drawn);
    ASSERT_TRUE(whole && reduced);
    EXPECT_EQ(reduced->pixelWidth(), c.width);
    EXPECT_EQ(reduced->pixelHeight(), c.height);
    // The scale has to follow the rounded pixel count: 134 pixels over 200 points is 0.67, and 67
    // / 0.67 gives the 100 points of height. Dividing the scale of 2 by 3 would give 201 points.
    EXPECT_NEAR(reduced->size().width, 200, 0.01) << "its size in points stays the whole picture's";
    EXPECT_NEAR(reduced->size().height, 100, 0.01);
    const cv::Mat w = kit::matOf(*whole), r = kit::matOf(*reduced);
    // The middle of each quadrant is sampled, since a block of 3 across the seam at column 200
    // mixes two colours.
    for (const auto& [x, y] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}})
      EXPECT_TRUE(
          near(r.at<cv::Vec4b>(int(y * r.rows), int(x * r.cols)), w.at<cv::Vec4b>(int(y * w.rows), int(x * w.cols)), 2))
          << "the quadrant at " << x << ", " << y;
  }
  std::vector<uchar> encoded;
  cv::imencode(".png", bgra, encoded);
  const std::string bytes(encoded.begin(), encoded.end());
  // Half of the block's 16 pixels are clear and half opaque red: alpha averages 127.5, about 128,
  // while red stays 255 because colours are weighted by alpha. A plain average would halve the red
  // too.
  EXPECT_TRUE(
      near(kit::matOf(*kit::Image::imageWithData(bytes, 1, {100, 50})).at<cv::Vec4b>(0, 0), {0, 0, 255, 128}, 2))
      << "transparent pixels lend a block no colour";
  EXPECT_EQ(kit::Image::imageWithData(bytes.substr(0, bytes.size() / 2), 1, {100, 50}), nullptr)
      << "a PNG whose rows end early";
}

TEST(ImageCodec, NonPicturesGiveNothing) {
  EXPECT_EQ(kit::Image::imageWithData(""), nullptr);
  EXPECT_EQ(kit::Image::imageWithData("not a picture at all"), nullptr);
  std::string truncated = *kit::jpegRepresentation(*kit::imageFromMat(quadrants(8, 8)), 0.5);
  // Twenty bytes still begin as a JPEG does but end long before any image data.
  truncated.resize(20);
  EXPECT_EQ(kit::Image::imageWithData(truncated), nullptr);
  EXPECT_EQ(kit::Image::imageWithContentsOfFile("/no/such/file.png"), nullptr);
  EXPECT_FALSE(kit::pngRepresentation(*kit::imageFromMat(cv::Mat())));
}

TEST(ImageCodec, SizeIsReadFromTheHeaderOfEveryFormat) {
  // The sides are unequal and odd, so swapped or rounded dimensions would be noticed.
  const cv::Mat picture = quadrants(37, 23);
  cv::Mat bgr;
  cv::cvtColor(picture, bgr, cv::COLOR_BGRA2BGR);
  for (const char* extension : {".png", ".jpg", ".bmp", ".webp", ".tiff"}) {
    // OpenCV may be built without some of these formats; those are skipped.
    if (!cv::haveImageWriter(extension)) continue;
    std::vector<uchar> bytes;
    ASSERT_TRUE(cv::imencode(extension, bgr, bytes)) << extension;
    const std::string data(bytes.begin(), bytes.end());
    auto size = kit::encodedPixelSize(data);
    ASSERT_TRUE(size) << extension;
    EXPECT_EQ(size->width, 37) << extension;
    EXPECT_EQ(size->height, 23) << extension;
    auto image = kit::Image::imageWithData(data);
    ASSERT_TRUE(image) << extension;
    EXPECT_EQ(image->size(), (kit::Size{37, 23})) << extension;
  }
  // A GIF signature cut off before the dimensions.
  EXPECT_FALSE(kit::encodedPixelSize("GIF8"));
  EXPECT_FALSE(kit::encodedPixelSize("\xff\xd8\xff\xda"));  // image data before any frame header
}

// Most significant byte first, as PNG stores its numbers: 16384 becomes 00 00 40 00.
std::string be32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// Least significant byte first. The upper half of the argument is dropped, which le32 relies on
// when it passes the whole value for its low half.
std::string le16(uint32_t v) {
  return {char(v), char(v >> 8)};
}
std::string le32(uint32_t v) {
  return le16(v) + le16(v >> 16);
}
// The length counts the body alone, while the checksum covers the type and the body.
std::string pngChunk(const std::string& type, const std::string& body) {
  const std::string typed = type + body;
  return be32(uint32_t(body.size())) + typed +
         be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// Small files whose headers declare far more pixels than a phone should decode: they are refused
// from the header, before any pixel memory is allocated.
TEST(ImageCodec, PicturesPastThePixelLimitAreRefusedFromTheHeader) {
  std::string zeros(4096, '\0'), idat(8192, '\0');
  uLongf packed = uLongf(idat.size());
  // `packed` goes in as the room available and comes back as the bytes written, to which idat is
  // then cut. The stream is valid zlib data but holds only 4096 bytes, far fewer than the declared
  // picture needs.
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(idat.data()), &packed, reinterpret_cast<const Bytef*>(zeros.data()),
                     uLong(zeros.size())),
            Z_OK);
  idat.resize(packed);
  // Strings with zero bytes inside are given an explicit length, or they would end at the first
  // zero. The BMP's negative height marks rows stored top first and is reported as a positive
  // 20000. WebP stores each side less one in three bytes, hence 16383 for 16384.
  struct Row {
    const char* name;
    std::string data;
    // 64 bits wide, because the last row's sides do not fit a signed 32-bit integer.
    int64_t width, height;
  } rows[] = {
      {"png 16384 x 16384",
       "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", be32(16384) + be32(16384) + std::string("\x08\x00\x00\x00\x00", 5)) +
           pngChunk("IDAT", idat) + pngChunk("IEND", ""),
       16384, 16384},
      {"gif 65535 x 65535", "GIF89a" + le16(65535) + le16(65535) + std::string("\x00\x00\x00;", 4), 65535, 65535},
      {"bmp 20000 x -20000", "BM" + le32(0) + le32(0) + le32(54) + le32(40) + le32(20000) + le32(uint32_t(-20000)),
       20000, 20000},
      {"webp 16384 x 16384",
       "RIFF" + le32(30) + "WEBPVP8X" + le32(10) + le32(0) + le32(16383).substr(0, 3) + le32(16383).substr(0, 3), 16384,
       16384},
      // Sides whose product passes 64 bits: judged side by side, never multiplied.
      {"png 4227858431 x 4294910463",
       "\x89PNG\r\n\x1a\n" +
           pngChunk("IHDR", be32(4227858431u) + be32(4294910463u) + std::string("\x08\x00\x00\x00\x00", 5)) +
           std::string(23, '\0'),
       4227858431, 4294910463},
  };
  for (const auto& row : rows) {
    auto size = kit::encodedPixelSize(row.data);
    ASSERT_TRUE(size) << row.name;
    EXPECT_EQ(size->width, row.width) << row.name;
    EXPECT_EQ(size->height, row.height) << row.name;
    kit::ConsoleCaptureForTests console;
    EXPECT_EQ(kit::Image::imageWithData(row.data), nullptr) << row.name;
    // These files would fail to decode anyway for want of pixel data, so a null picture proves
    // little; the logged message shows that the limit refused them. The capture is made anew for
    // each row, so an earlier row's message cannot count.
    EXPECT_TRUE(console.contains("past the limit")) << row.name;
  }
  // The smallest area in the table has to exceed the limit, or the rows would no longer test it.
  EXPECT_GT(int64_t{16384} * 16384, kit::limits::kImagePixels);
}

TEST(ImageCodec, LowerJpegQualityGivesFewerBytes) {
  // Noise compresses badly, so the quality setting has a clear effect on the length.
  cv::Mat noise(64, 64, CV_8UC4);
  cv::randu(noise, 0, 255);
  noise.forEach<cv::Vec4b>([](cv::Vec4b& p, const int*) { p[3] = 255; });
  auto image = kit::imageFromMat(noise);
  EXPECT_LT(kit::jpegRepresentation(*image, 0.1)->size(), kit::jpegRepresentation(*image, 0.95)->size());
}

TEST(ImageNamed, FollowsTheScaleRuleOfTheBundle) {
  std::string root = kit::fs::join(lqtest::sandboxRoot(), "res");
  auto icon = kit::imageFromMat(quadrants(20, 10));
  ASSERT_TRUE(kit::writePNG(*icon, kit::fs::join(root, "images/icon@2x.png")));
  ASSERT_TRUE(kit::writePNG(*icon, kit::fs::join(root, "images/plain.png")));
  kit::Bundle::setResourcePathForTests(root);
  auto twice = kit::Image::imageNamed("icon");
  auto plain = kit::Image::imageNamed("plain");
  auto missing = kit::Image::imageNamed("nothing");
  auto fromFile = kit::Image::imageWithContentsOfFile(kit::fs::join(root, "images/icon@2x.png"));
  // Restored before the assertions, because a failing ASSERT returns at once and would leave later
  // tests with the sandbox path.
  kit::Bundle::setResourcePathForTests(std::string(LACQUER_SOURCE_DIR) + "/resources");
  ASSERT_TRUE(twice && plain && fromFile);
  EXPECT_EQ(twice->scale(), 2);
  // The @2x suffix sets the scale: 20 x 10 pixels become 10 x 5 points. A name without a suffix
  // has scale 1.
  EXPECT_EQ(twice->size(), (kit::Size{10, 5}));
  EXPECT_EQ(plain->scale(), 1);
  EXPECT_EQ(fromFile->scale(), 2);
  EXPECT_EQ(missing, nullptr);
}

TEST(ImageConversions, SharesBgraAndConvertsGreyAndBgr) {
  cv::Mat bgra(2, 3, CV_8UC4, cv::Scalar(10, 20, 30, 255));
  auto image = kit::imageFromAnyMat(bgra);
  EXPECT_EQ(kit::matOf(*image).data, bgra.data);  // no copy
  EXPECT_EQ(kit::uprightBGRA(*image).data, bgra.data);

  cv::Mat bgr = kit::uprightBGR(*image);
  EXPECT_EQ(bgr.type(), CV_8UC3);
  EXPECT_EQ(bgr.at<cv::Vec3b>(1, 2), (cv::Vec3b{10, 20, 30}));
  cv::Mat grey = kit::uprightGrey(*image);
  EXPECT_EQ(grey.type(), CV_8UC1);
  // cv::Size is width first, while the matrix was made with rows first.
  EXPECT_EQ(grey.size(), cv::Size(3, 2));

  auto fromGrey = kit::imageFromAnyMat(cv::Mat(2, 3, CV_8UC1, cv::Scalar(77)));
  EXPECT_EQ(kit::matOf(*fromGrey).at<cv::Vec4b>(0, 0), (cv::Vec4b{77, 77, 77, 255}));
  auto fromBgr = kit::imageFromAnyMat(cv::Mat(2, 3, CV_8UC3, cv::Scalar(10, 20, 30)));
  EXPECT_EQ(kit::matOf(*fromBgr).at<cv::Vec4b>(1, 1), (cv::Vec4b{10, 20, 30, 255}));
  EXPECT_EQ(kit::imageFromAnyMat(cv::Mat(2, 2, CV_32FC1)), nullptr);
  EXPECT_EQ(kit::imageFromAnyMat(cv::Mat()), nullptr);

  // A turned picture is converted as shown.
  auto right = kit::imageFromMat(quadrants(4, 2), 1, ImageOrientation::Right);
  EXPECT_EQ(kit::uprightBGR(*right).size(), cv::Size(2, 4));
}

// A large buffer is handed out again once nothing holds it, never while a matrix or a view of it
// lives; other sizes get their own.
TEST(ImageConversions, ReusablePixelsAreReusedOnlyOnceReleased) {
  cv::Mat first = kit::reusablePixels(1080, 1920, CV_8UC4);
  // A bare address for comparison only; it does not keep the buffer in use.
  const uchar* pixels = first.data;
  cv::Mat view = first.rowRange(10, 20);
  const cv::Mat second = kit::reusablePixels(1080, 1920, CV_8UC4);
  EXPECT_NE(second.data, pixels);
  first.release();
  EXPECT_NE(kit::reusablePixels(1080, 1920, CV_8UC4).data, pixels);  // the view still holds it
  view.release();
  EXPECT_EQ(kit::reusablePixels(1080, 1920, CV_8UC4).data, pixels);
  // The matrix returned in the line above was a temporary, so the buffer is free again here. The
  // swapped sides need just as many bytes and still must not get it.
  EXPECT_NE(kit::reusablePixels(1920, 1080, CV_8UC4).data, pixels);
}

// A quarter turn gives cv::rotate's pixels at every size (the four-by-four blocks and the rows and
// columns left over), from a view into wider rows and into one, and into a buffer of another size.
TEST(ImageConversions, QuarterTurnsGiveTheSamePixelsAsOpenCV) {
  // A fixed seed, so a failure can be repeated.
  cv::RNG rng(7);
  for (cv::Size size :
       {cv::Size(1, 1), cv::Size(3, 2), cv::Size(4, 4), cv::Size(9, 6), cv::Size(16, 7), cv::Size(37, 61)}) {
    // Five columns wider than the picture, so the view's rows are not contiguous and a turn that
    // ignored the row step would read wrong pixels.
    cv::Mat wide(size.height, size.width + 5, CV_8UC4);
    rng.fill(wide, cv::RNG::UNIFORM, 0, 256);
    const cv::Mat src = wide.colRange(2, 2 + size.width);
    for (bool clockwise : {true, false}) {
      cv::Mat expected;
      cv::rotate(src, expected, clockwise ? cv::ROTATE_90_CLOCKWISE : cv::ROTATE_90_COUNTERCLOCKWISE);
      // `fresh` has the wrong size for every case and must be allocated anew. `into` has the right
      // size already, with three columns of 9 beside it that the turn must leave alone.
      cv::Mat fresh(3, 3, CV_8UC4), padded(size.width, size.height + 3, CV_8UC4, cv::Scalar::all(9));
      cv::Mat into = padded.colRange(0, size.height);
      kit::turnQuarter(src, fresh, clockwise);
      kit::turnQuarter(src, into, clockwise);
      EXPECT_EQ(cv::norm(fresh, expected, cv::NORM_INF), 0) << size << " clockwise " << clockwise;
      EXPECT_EQ(cv::norm(into, expected, cv::NORM_INF), 0) << size << " clockwise " << clockwise;
      EXPECT_EQ(into.data, padded.data);  // written where it was
      EXPECT_EQ(padded.at<cv::Vec4b>(0, size.height), (cv::Vec4b{9, 9, 9, 9}));
    }
  }
}

TEST(ImageResizing, CapsAndFrames) {
  auto image = kit::imageFromMat(cv::Mat(31, 21, CV_8UC4, cv::Scalar::all(255)));
  auto stretchable = image->stretchableImageWithLeftCapWidth(10, 15);
  EXPECT_TRUE(stretchable->isResizable());
  // One pixel is left to stretch each way: 21 - 10 - 1 = 10 on the right and 31 - 15 - 1 = 15 at
  // the bottom.
  EXPECT_EQ(stretchable->capInsets(), (kit::EdgeInsets{15, 10, 15, 10}));
  EXPECT_EQ(stretchable->resizingMode(), kit::ImageResizingMode::Stretch);
  // Making a resizable picture leaves the one it came from unchanged.
  EXPECT_FALSE(image->isResizable());

  // Caps larger than the picture are cut to fit it.
  auto big = image->resizableImageWithCapInsets({40, 30, 40, 30});
  EXPECT_DOUBLE_EQ(big->capInsets().left + big->capInsets().right, 21);
  EXPECT_DOUBLE_EQ(big->capInsets().top + big->capInsets().bottom, 31);

  auto other = kit::imageFromMat(cv::Mat(4, 4, CV_8UC4), 2);
  auto animated = kit::Image::animatedImageWithImages({image, other, nullptr}, 0.5);
  ASSERT_TRUE(animated);
  // The null frame is dropped, and the size is taken from the first frame although the second is
  // smaller.
  EXPECT_EQ(animated->images().size(), 2u);
  EXPECT_DOUBLE_EQ(animated->duration(), 0.5);
  EXPECT_EQ(animated->size(), image->size());
  EXPECT_EQ(kit::Image::animatedImageWithImages({}, 1), nullptr);
}

}  // namespace
