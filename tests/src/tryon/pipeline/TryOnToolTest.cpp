#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "support/SyntheticHand.h"
#include "support/TestEnvironment.h"

namespace {

struct ToolRun {
  int status = -1;
  std::vector<nlohmann::json> lines;  // one JSON object per line of standard output
  std::string errors;                 // standard error
};

// The built lacquer-tryon with --json on the pictures, in the test's own sandbox.
ToolRun runTryOn(const std::vector<std::string>& pictures, const std::string& outDir, const std::string& options = "") {
  auto quoted = [](const std::string& s) { return "'" + s + "'"; };
  std::string command = "LACQUER_HOME=" + quoted(lqtest::sandboxRoot()) + " " + quoted(LACQUER_TRYON_TOOL) +
                        " --json --out " + quoted(outDir) + " " + options;
  for (const auto& p : pictures) command += " " + quoted(p);
  const std::string errors = kit::fs::join(lqtest::sandboxRoot(), "tool-errors.txt");
  command += " 2>" + quoted(errors);
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
  run.errors = kit::fs::readFile(errors).value_or("");
  return run;
}

TEST(TryOnTool, JsonGivesEachNailThePaintedCentreOnItsFingerInThePicturesOwnPixels) {
  lqtest::SyntheticHand::Params params;
  params.seed = 6;
  const auto hand = lqtest::SyntheticHand::generate(params);
  ASSERT_FALSE(hand.fingers.empty());
  struct Case {
    const char* name;
    bool portrait;  // the landscape frame turned a quarter clockwise, as a phone held upright takes it
  } cases[] = {{"landscape", false}, {"portrait", true}};
  const std::string outDir = kit::fs::join(lqtest::sandboxRoot(), "out");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cv::Mat picture = hand.frame.clone(), mask = hand.mask.clone();
    std::vector<cv::Point2d> tips;
    for (const auto& f : hand.fingers) tips.push_back(f.tip);
    if (c.portrait) {
      cv::rotate(picture, picture, cv::ROTATE_90_CLOCKWISE);
      cv::rotate(mask, mask, cv::ROTATE_90_CLOCKWISE);
      for (auto& t : tips) t = {hand.frame.rows - 1 - t.y, t.x};
    }
    const std::string path = kit::fs::join(lqtest::sandboxRoot(), std::string(c.name) + ".png");
    ASSERT_TRUE(cv::imwrite(path, picture));

    const ToolRun run = runTryOn({path}, outDir);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const auto& out = run.lines[0];
    ASSERT_TRUE(out.is_object());
    ASSERT_TRUE(out.contains("nails") && out["nails"].is_array());
    EXPECT_EQ(out["nails"].size(), 5u);
    const cv::Mat painted = cv::imread(out.value("output", ""), cv::IMREAD_COLOR);
    ASSERT_EQ(painted.size(), picture.size());
    cv::Mat original;
    cv::cvtColor(picture, original, cv::COLOR_BGRA2BGR);

    for (const auto& nail : out["nails"]) {
      EXPECT_EQ(nail.value("painted", false), true) << nail.dump();
      ASSERT_TRUE(nail.contains("centre") && nail["centre"].is_array() && nail["centre"].size() == 2) << nail.dump();
      const cv::Point2d centre(nail["centre"][0].get<double>(), nail["centre"][1].get<double>());
      const cv::Point px(cvRound(centre.x), cvRound(centre.y));
      ASSERT_TRUE(cv::Rect(0, 0, picture.cols, picture.rows).contains(px)) << nail.dump();
      // On the hand, within a finger width of a true fingertip, and painted there.
      EXPECT_EQ(mask.at<uchar>(px), 255) << nail.dump();
      size_t nearest = 0;
      for (size_t i = 1; i < tips.size(); ++i)
        if (cv::norm(tips[i] - centre) < cv::norm(tips[nearest] - centre)) nearest = i;
      EXPECT_LE(cv::norm(tips[nearest] - centre), hand.fingers[nearest].width) << nail.dump();
      EXPECT_GT(cv::norm(painted.at<cv::Vec3b>(px), original.at<cv::Vec3b>(px)), 40) << nail.dump();
      // The centre lies from the tip towards the base, along the reported angle.
      const double a = nail["angle"].get<double>() * CV_PI / 180;
      const cv::Point2d tip(nail["tip"][0].get<double>(), nail["tip"][1].get<double>());
      const cv::Point2d along = centre - tip;
      EXPECT_GT(along.x * std::sin(a) + along.y * std::cos(a), 0.9 * cv::norm(along)) << nail.dump();
    }
  }
}

TEST(TryOnTool, APhotosPictureIsWrittenInItsOwnKindUnlessAnotherIsAskedFor) {
  // A JPEG photo's picture is a JPEG (written in a few milliseconds where a PNG takes a hundred at
  // 1080p), a PNG's a PNG; --format asks for either whatever the photo.
  lqtest::SyntheticHand::Params params;
  params.seed = 6;
  const auto hand = lqtest::SyntheticHand::generate(params);
  const std::string jpeg = kit::fs::join(lqtest::sandboxRoot(), "hand.jpg");
  const std::string png = kit::fs::join(lqtest::sandboxRoot(), "hand.png");
  ASSERT_TRUE(cv::imwrite(jpeg, hand.frame, {cv::IMWRITE_JPEG_QUALITY, 95}));
  ASSERT_TRUE(cv::imwrite(png, hand.frame));
  struct Case {
    std::string photo, options, extension, magic;
  } cases[] = {{jpeg, "", ".jpg", "\xFF\xD8\xFF"},
               {png, "", ".png", "\x89PNG"},
               {jpeg, "--format png", ".png", "\x89PNG"},
               {png, "--format jpg", ".jpg", "\xFF\xD8\xFF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photo + " " + c.options);
    const ToolRun run = runTryOn({c.photo}, kit::fs::join(lqtest::sandboxRoot(), "out"), c.options);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const std::string output = run.lines[0].value("output", "");
    EXPECT_TRUE(output.ends_with("-tryon" + c.extension)) << output;
    const auto bytes = kit::fs::readFile(output);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->starts_with(c.magic));
    const cv::Mat written = cv::imread(output, cv::IMREAD_COLOR);
    EXPECT_EQ(written.size(), hand.frame.size());
  }
}

TEST(TryOnTool, AJpegPictureComesWithTheRecordOfItsPaintWhenAskedAsAPictureThatLosesNothingShowsIt) {
  // The evaluation tells the paint from a JPEG's own loss by this record: each pixel the largest
  // change of a colour channel, exactly as the same photo's PNG picture shows it. A person's photo
  // has no use for it, and it costs as much again as the JPEG: it is written only when asked for.
  lqtest::SyntheticHand::Params params;
  params.seed = 6;
  const auto hand = lqtest::SyntheticHand::generate(params);
  const std::string photo = kit::fs::join(lqtest::sandboxRoot(), "hand.jpg");
  ASSERT_TRUE(cv::imwrite(photo, hand.frame, {cv::IMWRITE_JPEG_QUALITY, 95}));
  const std::string plainDir = kit::fs::join(lqtest::sandboxRoot(), "plain");
  const ToolRun plain = runTryOn({photo}, plainDir);
  const ToolRun jpeg = runTryOn({photo}, kit::fs::join(lqtest::sandboxRoot(), "jpeg"), "--paint-record");
  const ToolRun png = runTryOn({photo}, kit::fs::join(lqtest::sandboxRoot(), "png"), "--format png --paint-record");
  ASSERT_EQ(plain.lines.size(), 1u);
  ASSERT_EQ(jpeg.lines.size(), 1u);
  ASSERT_EQ(png.lines.size(), 1u);
  EXPECT_FALSE(plain.lines[0].contains("paint")) << plain.lines[0].dump();
  EXPECT_FALSE(std::filesystem::exists(kit::fs::join(plainDir, "hand-tryon.paint.png")));
  const std::string recordPath = jpeg.lines[0].value("paint", "");
  EXPECT_TRUE(recordPath.ends_with("hand-tryon.paint.png")) << jpeg.lines[0].dump();
  EXPECT_FALSE(png.lines[0].contains("paint"));  // a PNG is its own record
  const cv::Mat record = cv::imread(recordPath, cv::IMREAD_UNCHANGED);
  const cv::Mat original = cv::imread(photo, cv::IMREAD_COLOR);
  const cv::Mat lossless = cv::imread(png.lines[0].value("output", ""), cv::IMREAD_COLOR);
  ASSERT_EQ(record.type(), CV_8UC1);
  ASSERT_EQ(record.size(), original.size());
  ASSERT_EQ(lossless.size(), original.size());
  cv::Mat diff, channels[3];
  cv::absdiff(original, lossless, diff);
  cv::split(diff, channels);
  const cv::Mat expected = cv::max(cv::max(channels[0], channels[1]), channels[2]);
  EXPECT_EQ(cv::norm(record, expected, cv::NORM_INF), 0);
  EXPECT_GT(cv::countNonZero(record > 10), 0);  // the nails are in it
}

TEST(TryOnTool, JsonSaysThatNoNailIsPaintedOnAHandSeenFromItsPalmSide) {
  // The detector finds fingertips on this palm (tests/fixtures/hands), but no finger can be measured:
  // its nails are listed as not painted and the picture written (a PNG, which loses nothing) is the
  // photo as it was.
  const std::string photo = lqtest::fixturePath("hands/neg-005.jpg");
  const ToolRun run = runTryOn({photo}, kit::fs::join(lqtest::sandboxRoot(), "out"), "--format png");
  ASSERT_EQ(run.lines.size(), 1u);
  const auto& out = run.lines[0];
  ASSERT_TRUE(out.is_object() && out.contains("nails") && out["nails"].is_array());
  ASSERT_FALSE(out["nails"].empty());
  for (const auto& nail : out["nails"]) {
    EXPECT_EQ(nail.value("painted", true), false) << nail.dump();
  }
  const cv::Mat written = cv::imread(out.value("output", ""), cv::IMREAD_COLOR);
  const cv::Mat original = cv::imread(photo, cv::IMREAD_COLOR);
  ASSERT_EQ(written.size(), original.size());
  EXPECT_LE(cv::norm(written, original, cv::NORM_INF), 2);
}

// Each kind of bad input gets one answer, from a photo and from a video alike: no hand (nothing,
// a picture too small, one of one colour, a grey one, one whose every pixel is transparent, a video
// of a hand that ends within the warm-up, before any design is drawn) is "no hand with nails found",
// exit 1 and nothing written; a picture past the limit is refused before it is decoded, saying so.
TEST(TryOnTool, EveryKindOfBadInputGetsOneAnswerFromAPhotoAndAVideo) {
  lqtest::SyntheticHand::Params params;
  params.seed = 6;
  const auto hand = lqtest::SyntheticHand::generate(params);
  params.hand = false;
  const cv::Mat background = lqtest::SyntheticHand::generate(params).frame;
  cv::Mat grey, invisible = hand.frame.clone();
  cv::cvtColor(hand.frame, grey, cv::COLOR_BGRA2GRAY);
  invisible.forEach<cv::Vec4b>([](cv::Vec4b& p, const int*) { p[3] = 0; });
  // A PNG whose header says 12000 x 11000 pixels (its pixels never come).
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x2e\xe0\0\0\x2a\xf8\x08\x06\0\0\0", 29);
  huge += std::string(64, '\0');

  const std::string dir = kit::fs::join(lqtest::sandboxRoot(), "bad");
  ASSERT_TRUE(kit::fs::createDirectory(dir));
  auto picture = [&](const std::string& name, const cv::Mat& m) {
    const std::string path = kit::fs::join(dir, name);
    EXPECT_TRUE(cv::imwrite(path, m));
    return path;
  };
  auto video = [&](const std::string& name, const cv::Mat& m, int frames = 30) {
    const std::string path = kit::fs::join(dir, name);
    cv::Mat bgr;
    cv::cvtColor(m, bgr, m.channels() == 1 ? cv::COLOR_GRAY2BGR : cv::COLOR_BGRA2BGR);
    cv::VideoWriter writer(path, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30, bgr.size());
    for (int i = 0; i < frames; ++i) writer.write(bgr);
    return path;
  };
  const cv::Mat tiny(24, 32, CV_8UC4, cv::Scalar(90, 120, 200, 255)),
      flat(720, 1280, CV_8UC4, cv::Scalar(90, 120, 200, 255));
  const std::string noHand = "no hand with nails found";
  const std::string noColour = noHand + " (the picture has no colour";
  const std::string showsNothing = noHand + " (the picture is transparent everywhere: it shows nothing)";
  struct Case {
    std::string path, answer;
  } cases[] = {
      {picture("nothing.png", background), noHand},
      {picture("tiny.png", tiny), noHand},
      {picture("flat.png", flat), noHand},
      {picture("grey.png", grey), noColour},
      {picture("invisible.png", invisible), showsNothing},
      {video("nothing.avi", background), noHand},
      {video("tiny.avi", tiny), noHand},
      {video("flat.avi", flat), noHand},
      {video("grey.avi", grey), noColour},
      {video("two-frames.avi", hand.frame, 2), noHand},
  };
  const std::string hugePath = kit::fs::join(dir, "huge.png");
  ASSERT_TRUE(kit::fs::writeFileAtomic(hugePath, huge));
  const std::string outDir = kit::fs::join(lqtest::sandboxRoot(), "bad-out");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const ToolRun run = runTryOn({c.path}, outDir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(c.answer), std::string::npos) << run.errors;
    for (const auto& line : run.lines) EXPECT_FALSE(line.contains("output")) << line.dump();
  }
  const ToolRun refused = runTryOn({hugePath}, outDir);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("12000 x 11000 pixels is past the limit"), std::string::npos) << refused.errors;
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(outDir)) written.push_back(entry.path().string());
  EXPECT_TRUE(written.empty()) << written.front();
}

}  // namespace
