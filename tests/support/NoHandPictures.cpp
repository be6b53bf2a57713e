#include "support/NoHandPictures.h"

#include <cmath>
#include <cstdint>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace lqtest {

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Colours, blue, green, red: the first four inside the skin band, the others outside it.
const cv::Scalar kFur(100, 140, 190), kStripe(80, 115, 165), kPale(125, 165, 205), kPeach(110, 150, 215),
    kSkin(125, 155, 205), kWood(80, 125, 180);
const cv::Scalar kGrass(60, 120, 70), kCloth(160, 110, 70), kHair(30, 30, 40), kSky(220, 180, 140);

// Fine texture over the whole picture (fur, grain, sand, noise of the sensor), then the
// softness of a lens.
cv::Mat finish(cv::Mat bgr, cv::RNG& rng, double grain) {
  cv::Mat noise(bgr.size(), CV_16SC3);
  rng.fill(noise, cv::RNG::NORMAL, 0, grain);
  cv::Mat wide;
  bgr.convertTo(wide, CV_16SC3);
  wide += noise;
  wide.convertTo(bgr, CV_8UC3);
  cv::GaussianBlur(bgr, bgr, {0, 0}, 1.2);
  return bgr;
}

// A tabby sitting on grass, seen from behind its shoulder: its legs and tail stick out of its body
// like fingers, with stripes across them.
cv::Mat animal(cv::RNG& rng) {
  cv::Mat m(kHeight, kWidth, CV_8UC3, kGrass);
  const cv::Point body(700, 470), head(640, 230);
  cv::ellipse(m, body, cv::Size(170, 190), 10, 0, 360, kFur, -1);
  cv::circle(m, head, 95, kFur, -1);
  for (int side : {-1, 1}) {  // ears
    const cv::Point ear[] = {head + cv::Point(side * 30, -70), head + cv::Point(side * 85, -150),
                             head + cv::Point(side * 90, -40)};
    cv::fillConvexPoly(m, ear, 3, kFur);
  }
  // The tail, curling up and away from the body, with darker stripes across it and a paler tip.
  std::vector<cv::Point> tail;
  for (int i = 0; i <= 20; ++i) {
    const double t = i / 20.0;
    tail.push_back(cv::Point(int(850 + 220 * t), int(600 - 380 * t * t)));
  }
  cv::polylines(m, tail, false, kFur, 42, cv::LINE_AA);
  for (size_t i = 3; i + 1 < tail.size(); i += 3) {
    const cv::Point2d along = tail[i + 1] - tail[i - 1];
    const cv::Point2d across = cv::Point2d(-along.y, along.x) * (22 / cv::norm(along));
    const cv::Point2d c = tail[i];
    cv::line(m, c - across, c + across, kStripe, 9, cv::LINE_AA);
  }
  cv::circle(m, tail.back(), 20, kPale, -1, cv::LINE_AA);
  for (int k = 0; k < 4; ++k) {  // legs, striped, with pale paws
    const int x = 580 + 70 * k, top = body.y + 40, bottom = kHeight - 30;
    cv::rectangle(m, cv::Rect(x, top, 48, bottom - top), kFur, -1);
    for (int y = top + 40; y < bottom - 40; y += 30) cv::line(m, {x, y}, {x + 47, y + 6}, kStripe, 8);
    cv::rectangle(m, cv::Rect(x, bottom - 22, 48, 22), kPale, -1);
  }
  for (int k = -2; k <= 2; ++k)  // the stripes of the forehead
    cv::line(m, head + cv::Point(18 * k, -85), head + cv::Point(14 * k, -45), kStripe, 7);
  cv::circle(m, head + cv::Point(-35, -10), 10, kHair, -1);  // eyes and nose
  cv::circle(m, head + cv::Point(35, -10), 10, kHair, -1);
  cv::circle(m, head + cv::Point(0, 35), 12, kHair, -1);
  return finish(m, rng, 12);
}

// A dog or cat standing side on, on grass: four legs straight down, the tail up, the head forward.
cv::Mat standing(cv::RNG& rng) {
  cv::Mat m(kHeight, kWidth, CV_8UC3, kGrass);
  const cv::Point body(620, 330);
  cv::ellipse(m, body, cv::Size(260, 110), 0, 0, 360, kFur, -1);
  const cv::Point head(930, 210);
  cv::line(m, body + cv::Point(200, -40), head, kFur, 90);  // the neck
  cv::ellipse(m, head, cv::Size(80, 65), -15, 0, 360, kFur, -1);
  cv::ellipse(m, head + cv::Point(75, 25), cv::Size(50, 30), -10, 0, 360, kFur, -1);  // the muzzle
  // The ears.
  for (int side : {0, 1}) {
    const cv::Point base = head + cv::Point(-30 + 45 * side, -45);
    const cv::Point ear[] = {base + cv::Point(-25, 0), base + cv::Point(0, -75), base + cv::Point(25, 0)};
    cv::fillConvexPoly(m, ear, 3, kFur);
  }
  // The tail, raised behind, striped across, with a paler tip.
  std::vector<cv::Point> tail;
  for (int i = 0; i <= 20; ++i) {
    const double t = i / 20.0;
    tail.push_back(cv::Point(int(380 - 120 * t), int(300 - 220 * t + 60 * t * t)));
  }
  cv::polylines(m, tail, false, kFur, 36, cv::LINE_AA);
  for (size_t i = 3; i + 1 < tail.size(); i += 3) {
    const cv::Point2d along = tail[i + 1] - tail[i - 1];
    const cv::Point2d across = cv::Point2d(-along.y, along.x) * (19 / cv::norm(along));
    cv::line(m, cv::Point2d(tail[i]) - across, cv::Point2d(tail[i]) + across, kStripe, 8, cv::LINE_AA);
  }
  cv::circle(m, tail.back(), 17, kPale, -1, cv::LINE_AA);
  // The legs, striped, with pale paws on one ground.
  for (int x : {420, 500, 720, 800}) {
    const int top = body.y + 40, bottom = 640;
    cv::rectangle(m, cv::Rect(x, top, 46, bottom - top), kFur, -1);
    for (int y = top + 40; y < bottom - 30; y += 30) cv::line(m, {x, y}, {x + 45, y + 5}, kStripe, 8);
    cv::ellipse(m, cv::Point(x + 30, bottom), cv::Size(32, 16), 0, 0, 360, kPale, -1);
  }
  for (int k = -2; k <= 2; ++k)
    cv::line(m, body + cv::Point(60 * k, -100), body + cv::Point(60 * k + 10, -40), kStripe, 10);
  cv::circle(m, head + cv::Point(20, -10), 9, kHair, -1);
  cv::circle(m, head + cv::Point(120, 20), 10, kHair, -1);
  return finish(m, rng, 12);
}

cv::Mat fruit(cv::RNG& rng) {
  cv::Mat m(kHeight, kWidth, CV_8UC3, kCloth);
  const cv::Point peaches[] = {{420, 400}, {600, 360}, {770, 420}, {520, 540}, {690, 560}};
  for (const auto& c : peaches) cv::circle(m, c, 95, kPeach, -1);
  // Two pears with their stems.
  for (int k = 0; k < 2; ++k) {
    const cv::Point c(1000 + 120 * k, 470 - 40 * k);
    cv::circle(m, c, 80, kPeach, -1);
    cv::ellipse(m, c + cv::Point(0, -90), cv::Size(45, 70), 0, 0, 360, kPeach, -1);
    cv::line(m, c + cv::Point(0, -150), c + cv::Point(10, -200), cv::Scalar(30, 60, 90), 8);
  }
  for (const auto& c : peaches) cv::ellipse(m, c, cv::Size(60, 60), 0, 200, 300, cv::Scalar(90, 110, 200), 14);
  return finish(m, rng, 7);
}

cv::Mat face(cv::RNG& rng) {
  cv::Mat m(kHeight, kWidth, CV_8UC3, cv::Scalar(170, 170, 160));
  cv::rectangle(m, cv::Rect(590, 470, 100, 120), kSkin, -1);                                  // neck
  cv::ellipse(m, cv::Point(640, kHeight + 40), cv::Size(330, 160), 0, 180, 360, kCloth, -1);  // shoulders
  cv::ellipse(m, cv::Point(640, 330), cv::Size(150, 195), 0, 0, 360, kSkin, -1);
  cv::ellipse(m, cv::Point(490, 340), cv::Size(22, 45), 0, 0, 360, kSkin, -1);  // ears
  cv::ellipse(m, cv::Point(790, 340), cv::Size(22, 45), 0, 0, 360, kSkin, -1);
  cv::ellipse(m, cv::Point(640, 230), cv::Size(165, 120), 0, 180, 360, kHair, -1);
  for (int side : {-1, 1}) cv::ellipse(m, cv::Point(640 + side * 60, 320), cv::Size(28, 12), 0, 0, 360, kHair, -1);
  cv::ellipse(m, cv::Point(640, 440), cv::Size(50, 18), 0, 0, 180, cv::Scalar(90, 80, 170), 10);
  return finish(m, rng, 5);
}

cv::Mat wood(cv::RNG& rng) {
  cv::Mat m(kHeight, kWidth, CV_8UC3, kWood);
  // Planks with dark seams and a grain that wanders along them, a knot here and there.
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      const double grain = std::sin(x * 0.09 + 6 * std::sin(y * 0.011 + x * 0.002)) * 14;
      auto& p = m.at<cv::Vec3b>(y, x);
      for (int c = 0; c < 3; ++c) p[c] = cv::saturate_cast<uchar>(p[c] + grain * (c == 2 ? 1.0 : 0.8));
    }
  }
  for (int x = 150; x < kWidth; x += 210) cv::line(m, {x, 0}, {x + 12, kHeight}, cv::Scalar(30, 45, 70), 7);
  cv::ellipse(m, cv::Point(500, 300), cv::Size(26, 16), 15, 0, 360, cv::Scalar(40, 60, 100), -1);
  cv::ellipse(m, cv::Point(930, 520), cv::Size(20, 13), -10, 0, 360, cv::Scalar(40, 60, 100), -1);
  return finish(m, rng, 6);
}

cv::Mat sand(cv::RNG& rng) {
  cv::Mat m(kHeight, kWidth, CV_8UC3, cv::Scalar(120, 160, 200));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double ripple = std::sin(y * 0.05 + 3 * std::sin(x * 0.006)) * 12;
      auto& p = m.at<cv::Vec3b>(y, x);
      for (int c = 0; c < 3; ++c) p[c] = cv::saturate_cast<uchar>(p[c] + ripple);
    }
  }
  for (int k = 0; k < 25; ++k)
    cv::circle(m, cv::Point(rng.uniform(0, kWidth), rng.uniform(0, kHeight)), rng.uniform(6, 20),
               cv::Scalar(70, 80, 90), -1);
  cv::ellipse(m, cv::Point(640, 360), cv::Size(45, 110), 20, 0, 360, cv::Scalar(95, 125, 160), -1);  // a footprint
  return finish(m, rng, 16);
}

cv::Mat wall(cv::RNG& rng) {
  cv::Mat m(kHeight, kWidth, CV_8UC3, kSkin);
  cv::rectangle(m, cv::Rect(0, 0, kWidth, 90), kSky, -1);
  cv::rectangle(m, cv::Rect(0, 640, kWidth, 80), cv::Scalar(110, 110, 110), -1);
  cv::rectangle(m, cv::Rect(560, 330, 160, 310), cv::Scalar(30, 50, 80), -1);  // the door and its step
  cv::rectangle(m, cv::Rect(540, 630, 200, 14), cv::Scalar(150, 150, 150), -1);
  for (int x : {120, 330, 830, 1040})
    for (int y : {160, 400}) cv::rectangle(m, cv::Rect(x, y, 120, 150), cv::Scalar(120, 100, 80), -1);
  cv::line(m, {0, 300}, {kWidth, 300}, cv::Scalar(100, 130, 170), 5);  // a ledge
  cv::Mat out = finish(m, rng, 4);
  std::vector<uchar> bytes;
  cv::imencode(".jpg", out, bytes, {cv::IMWRITE_JPEG_QUALITY, 45});  // re-saved before it came here
  return cv::imdecode(bytes, cv::IMREAD_COLOR);
}

// As a photograph comes: a JPEG, read back as the camera's four channels.
cv::Mat photographed(const cv::Mat& bgr) {
  std::vector<uchar> bytes;
  cv::imencode(".jpg", bgr, bytes, {cv::IMWRITE_JPEG_QUALITY, 88});
  cv::Mat bgra;
  cv::cvtColor(cv::imdecode(bytes, cv::IMREAD_COLOR), bgra, cv::COLOR_BGR2BGRA);
  return bgra;
}

}  // namespace

std::vector<NoHandPicture> noHandPictures() {
  // Each picture from a random stream of its own.
  const struct {
    const char* name;
    cv::Mat (*draw)(cv::RNG&);
    uint64_t seed;
  } pictures[] = {{"a tabby sitting", animal, 100},
                  {"the tabby in other noise", animal, 121},
                  {"an animal standing", standing, 127},
                  {"fruit", fruit, 122},
                  {"face", face, 123},
                  {"wood", wood, 124},
                  {"sand", sand, 125},
                  {"wall with a door", wall, 126}};
  std::vector<NoHandPicture> out;
  for (const auto& p : pictures) {
    cv::RNG rng(p.seed);
    out.push_back({p.name, photographed(p.draw(rng))});
  }
  return out;
}

}  // namespace lqtest
