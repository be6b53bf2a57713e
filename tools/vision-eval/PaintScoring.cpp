/*
 * Measures how well paint landed on a picture's nails. Painted pixels come either from comparing
 * the picture before and after or from a stored record of changes; both give a mask that
 * scorePaint sets against the nail mask. The score holds pixel counts and, for each nail matched
 * to a patch of paint, its coverage and distance. PaintTotals gathers such scores over many
 * pictures.
 */
#include "PaintScoring.h"

#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace visioneval {

std::optional<double> PaintScore::spill() const {
  if (paintedPx <= 0) return std::nullopt;
  return offNailsPx / paintedPx;
}

// A nail that no patch was matched to has no entry in found, so it does not pull this median down.
std::optional<double> PaintScore::medianCoverage() const {
  std::vector<double> v;
  for (const auto& n : found) v.push_back(n.coverage);
  return median(v);
}

std::optional<double> PaintScore::medianDistance() const {
  std::vector<double> v;
  for (const auto& n : found) v.push_back(n.distance);
  return median(v);
}

// A pixel is painted when its largest channel difference exceeds the threshold: at a threshold of
// 10, differences of 3, 11 and 0 count, while 10, 10 and 10 do not. Alpha is ignored.
cv::Mat paintedPixels(const cv::Mat& photo, const cv::Mat& tried, int threshold) {
  CV_Assert(photo.size() == tried.size() && photo.depth() == CV_8U && tried.depth() == CV_8U);
  auto bgr = [](const cv::Mat& m) {
    cv::Mat out;
    if (m.channels() == 4) {
      cv::cvtColor(m, out, cv::COLOR_BGRA2BGR);
    } else if (m.channels() == 1) {
      cv::cvtColor(m, out, cv::COLOR_GRAY2BGR);
    } else {
      out = m;
    }
    return out;
  };
  cv::Mat diff;
  cv::absdiff(bgr(photo), bgr(tried), diff);
  std::vector<cv::Mat> channels;
  cv::split(diff, channels);
  cv::Mat most = cv::max(cv::max(channels[0], channels[1]), channels[2]);
  return most > threshold;
}

cv::Mat paintedFromChanges(const cv::Mat& changes, int threshold) {
  CV_Assert(changes.type() == CV_8UC1);
  return changes > threshold;
}

namespace {

cv::Mat readPicture(const std::filesystem::path& path, int flags) {
  try {
    return cv::imread(path.string(), flags);
  } catch (const cv::Exception&) {
    return {};
  }
}

}  // namespace

// With ok set but not tried, no result exists; with tried set but not ok, one exists that cannot
// be used, and painted is left empty. A PNG wins over a JPEG of the same stem.
TriedPaint readTriedPaint(const std::string& photoPath, const cv::Mat& photo, const std::string& triedDir) {
  namespace fs = std::filesystem;
  const std::string stem = fs::path(photoPath).stem().string();
  const fs::path dir(triedDir);
  TriedPaint out;
  std::error_code ec;
  auto unusable = [&](const fs::path& p, const std::string& why) {
    out.ok = false, out.painted.release();
    out.error = p.filename().string() + " " + why;
    return out;
  };
  out.ok = true;
  if (const fs::path png = dir / (stem + "-tryon.png"); fs::exists(png, ec)) {
    out.tried = true;
    const cv::Mat tried = readPicture(png, cv::IMREAD_COLOR);
    if (tried.empty() || tried.size() != photo.size())
      return unusable(png, "cannot be read or is not the photograph's size");
    out.painted = paintedPixels(photo, tried);
    return out;
  }
  for (const char* jpeg : {"-tryon.jpg", "-tryon.jpeg"}) {
    if (!fs::exists(dir / (stem + jpeg), ec)) continue;
    out.tried = true;
    const fs::path record = dir / (stem + "-tryon.paint.png");
    if (!fs::exists(record, ec))
      return unusable(dir / (stem + jpeg),
                      "is a JPEG without the record of its paint (" + record.filename().string() +
                          ", which lacquer-tryon --paint-record writes), and its own loss would count as paint");
    const cv::Mat changes = readPicture(record, cv::IMREAD_UNCHANGED);
    // An empty Mat also reports CV_8UC1, so a failed read is caught by the size test.
    if (changes.type() != CV_8UC1 || changes.size() != photo.size())
      return unusable(record, "cannot be read as one channel of the photograph's size");
    out.painted = paintedFromChanges(changes);
    return out;
  }
  return out;  // none: lacquer-tryon writes no picture where it finds no hand
}

PaintScore scorePaint(const cv::Mat& painted, const cv::Mat& mask, double minPatchPx) {
  CV_Assert(painted.size() == mask.size() && painted.type() == CV_8UC1 && mask.type() == CV_8UC1);
  PaintScore s;
  const cv::Mat nailPixels = mask > 0, paint = painted > 0;

  cv::Mat nailLabels, nailStats, nailCentroids;
  const int nailCount = cv::connectedComponentsWithStats(nailPixels, nailLabels, nailStats, nailCentroids, 8);
  std::vector<NailTruth> nails;
  for (int i = 1; i < nailCount; ++i)
    nails.push_back({{nailCentroids.at<double>(i, 0), nailCentroids.at<double>(i, 1)},
                     double(nailStats.at<int>(i, cv::CC_STAT_AREA))});
  s.nails = static_cast<int>(nails.size());
  s.paintedPx = cv::countNonZero(paint);
  s.offNailsPx = s.paintedPx - cv::countNonZero(paint & nailPixels);

  // Patches: painted pixels joined across small gaps; each patch's centre is that of its own
  // painted pixels.
  cv::Mat joined, patchLabels;
  // The kernel reaches two pixels along a row: paint at x = 0 and x = 5 grows to 0-2 and 3-5,
  // which touch and become one patch.
  cv::dilate(paint, joined, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
  const int patchCount = cv::connectedComponents(joined, patchLabels, 8, CV_32S);
  std::vector<double> sx(patchCount), sy(patchCount), n(patchCount);
  for (int y = 0; y < paint.rows; ++y) {
    const uchar* p = paint.ptr<uchar>(y);
    const int* l = patchLabels.ptr<int>(y);
    for (int x = 0; x < paint.cols; ++x)
      if (p[x]) sx[l[x]] += x, sy[l[x]] += y, n[l[x]] += 1;
  }
  std::vector<kit::Point> centres;
  // Label 0 is the background. Size is judged on painted pixels, not on the dilated area.
  for (int i = 1; i < patchCount; ++i)
    if (n[i] >= minPatchPx && n[i] > 0) centres.push_back({sx[i] / n[i], sy[i] / n[i]});

  for (const auto& m : matchTips(centres, nails)) {
    // Nails were filled from label 1 upwards, so index 0 is label 1. Coverage counts all paint on
    // the nail, whichever patch it belongs to: 30 of 120 pixels give 0.25.
    const cv::Mat thisNail = nailLabels == m.nail + 1;
    const double covered = cv::countNonZero(thisNail & paint);
    s.found.push_back({m.nail, covered / nails[m.nail].areaPx, m.distance});
  }
  return s;
}

// An empty result is scored as nothing painted, so the mask's nails are still counted.
PaintScore scoreTried(const cv::Mat& photo, const cv::Mat& tried, const cv::Mat& mask) {
  if (tried.empty()) return scorePaint(cv::Mat(mask.size(), CV_8UC1, cv::Scalar(0)), mask);
  return scorePaint(paintedPixels(photo, tried), mask);
}

PaintScore scoreTriedPaint(const cv::Mat& painted, const cv::Mat& mask) {
  if (painted.empty()) return scorePaint(cv::Mat(mask.size(), CV_8UC1, cv::Scalar(0)), mask);
  return scorePaint(painted, mask);
}

void PaintTotals::add(const PaintScore& s) {
  nails_ += s.nails;
  for (const auto& n : s.found) coverages_.push_back(n.coverage), distances_.push_back(n.distance);
  // A picture without paint has no spill and adds no entry, though its nails were counted above.
  if (auto spill = s.spill()) spills_.push_back(*spill);
  paintedPx_ += s.paintedPx, offNailsPx_ += s.offNailsPx;
}

// Weighs pictures by their paint: 50 of 100 pixels off and 90 of 900 off pool to 140 / 1000 =
// 0.14, where the mean of the two shares would be 0.3.
std::optional<double> PaintTotals::pooledSpill() const {
  if (paintedPx_ <= 0) return std::nullopt;
  return offNailsPx_ / paintedPx_;
}

std::optional<double> PaintTotals::recall() const {
  if (nails_ == 0) return std::nullopt;
  return static_cast<double>(found()) / nails_;
}

}  // namespace visioneval
