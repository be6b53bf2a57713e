// lacquer-vision-eval: runs the hand and nail detector over a folder of pictures the way the camera
// runs it, and prints one JSON object per picture; with --truth, also how many drawn nails it found.
// With --tried, also how the try-on painted each picture that has a nail mask beside it
// (<name>.mask.png): DIR holds the try-on's pictures (<name>-tryon.png, as lacquer-tryon --out
// writes them); painted pixels are those the try-on changed.
//
//   lacquer-vision-eval [--truth manifest.json] [--tried DIR] <folder or picture>...
//
// Each picture is turned into a camera frame: a portrait picture by a quarter turn (its top becomes
// the frame's left edge, its bottom the right edge, where the camera's frames have the arm), wrapped
// as BGRA rows with a padded stride. A new facade runs the automatic detection on each frame. Tips,
// bases and the centres of the nails as the camera screen paints them are printed in the picture's own
// pixels; the angle is the facade's own (frame axes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "CameraFrame.h"
#include "Manifest.h"
#include "PaintScoring.h"
#include "Scoring.h"
#include "kit/core/Make.h"
#include "tryon/pipeline/VZTryOnCompositor.h"
#include "vision/LQInterface.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

constexpr size_t kNailsUsed = 5;  // the camera draws at most five nails

int usage() {
  std::fprintf(stderr, "usage: lacquer-vision-eval [--truth manifest.json] [--tried DIR] <folder or picture>...\n");
  return 2;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool isPicture(const fs::path& p) {
  const std::string name = lower(p.filename().string());
  if (name.ends_with(".mask.png")) return false;
  for (const char* ext : {".jpg", ".jpeg", ".png", ".bmp", ".webp"}) {
    if (name.ends_with(ext)) return true;
  }
  return false;
}

std::vector<fs::path> collectPictures(const std::vector<std::string>& args) {
  std::vector<fs::path> pictures;
  for (const auto& a : args) {
    std::error_code ec;
    if (fs::is_directory(a, ec)) {
      std::vector<fs::path> found;
      for (const auto& entry : fs::directory_iterator(a, ec)) {
        if (entry.is_regular_file(ec) && isPicture(entry.path())) found.push_back(entry.path());
      }
      std::sort(found.begin(), found.end());
      pictures.insert(pictures.end(), found.begin(), found.end());
    } else {
      pictures.emplace_back(a);  // a missing file is reported when it is read
    }
  }
  return pictures;
}

json point(kit::Point p) {
  return json::array({p.x, p.y});
}

json optionalNumber(const std::optional<double>& v) {
  return v ? json(*v) : json(nullptr);
}

// How the try-on painted the picture at `path`, when it has a nail mask and a try-on picture of
// its own size in `triedDir`.
std::optional<visioneval::PaintScore> paintScore(const fs::path& path, const cv::Mat& picture,
                                                 const std::string& triedDir) {
  const std::string stem = path.stem().string();
  const fs::path maskPath = path.parent_path() / (stem + ".mask.png");
  const fs::path triedPath = fs::path(triedDir) / (stem + "-tryon.png");
  std::error_code ec;
  if (!fs::exists(maskPath, ec) || !fs::exists(triedPath, ec)) return std::nullopt;
  cv::Mat mask, tried;
  try {
    mask = cv::imread(maskPath.string(), cv::IMREAD_GRAYSCALE);
    tried = cv::imread(triedPath.string(), cv::IMREAD_COLOR);
  } catch (const cv::Exception&) {
    return std::nullopt;
  }
  if (mask.size() != picture.size() || tried.size() != picture.size()) {
    std::fprintf(stderr, "lacquer-vision-eval: %s: the mask or the try-on picture is not the picture's size\n",
                 path.string().c_str());
    return std::nullopt;
  }
  return visioneval::scorePaint(visioneval::paintedPixels(picture, tried), mask);
}

}  // namespace

int main(int argc, char** argv) {
  std::string truthPath, triedDir;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--truth") {
      if (i + 1 >= argc) return usage();
      truthPath = argv[++i];
    } else if (a == "--tried") {
      if (i + 1 >= argc) return usage();
      triedDir = argv[++i];
    } else if (a == "-h" || a == "--help") {
      usage();
      return 0;
    } else if (a.starts_with("--")) {
      return usage();
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.empty()) return usage();
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);  // our own message names bad files

  std::map<std::string, std::vector<visioneval::NailTruth>> truth;
  if (!truthPath.empty()) {
    std::ifstream in(truthPath, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "lacquer-vision-eval: cannot open the manifest %s\n", truthPath.c_str());
      return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto manifest = visioneval::Manifest::parse(text);
    if (!manifest.error.empty()) {
      std::fprintf(stderr, "lacquer-vision-eval: the manifest %s is %s\n", truthPath.c_str(), manifest.error.c_str());
      return 1;
    }
    for (const auto& w : manifest.warnings) std::fprintf(stderr, "lacquer-vision-eval: %s\n", w.c_str());
    truth = std::move(manifest.nails);
  }

  visioneval::Totals totals;
  visioneval::PaintTotals paintTotals;
  int failures = 0;
  for (const auto& path : collectPictures(inputs)) {
    const std::string name = path.filename().string();
    json out = {{"file", name}};
    cv::Mat picture;
    try {
      picture = cv::imread(path.string(), cv::IMREAD_COLOR);
    } catch (const cv::Exception&) {
      picture.release();
    }
    if (picture.empty()) {
      ++failures;
      std::fprintf(stderr, "lacquer-vision-eval: cannot read %s as a picture; skipped\n", path.string().c_str());
      out["error"] = "unreadable picture";
      std::cout << out.dump() << "\n";
      continue;
    }

    const auto camera = visioneval::CameraFrame::fromPicture(picture);
    const auto start = std::chrono::steady_clock::now();
    auto facade = kit::make<LQInterface>();
    const bool detected = facade->DetectHandOnly_BitMap(camera.frame());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    std::vector<kit::Point> tips;
    json nails = json::array();
    const auto tipList = facade->getNailsPosition_test();
    const auto baseList = facade->getNailsBottom_test();
    const auto angleList = facade->getNailsAngles_test();
    if (detected && tipList) {
      const size_t n = std::min(tipList->size(), kNailsUsed);
      for (size_t i = 0; i < n; ++i) {
        const kit::Point tip = camera.toPicture((*tipList)[i]);
        json nail = {{"tip", point(tip)}};
        nail["base"] = baseList && i < baseList->size() ? point(camera.toPicture((*baseList)[i])) : json(nullptr);
        nail["angle"] = angleList && i < angleList->size() ? json((*angleList)[i]) : json(nullptr);
        // Where the camera screen paints this nail (the design drawn centred on the tip, turned by the angle).
        nail["centre"] =
            angleList && i < angleList->size()
                ? point(camera.toPicture(VZTryOnCompositor::paintedNailCentre(
                      (*tipList)[i], (*angleList)[i], {double(camera.frame().width), double(camera.frame().height)})))
                : json(nullptr);
        nails.push_back(nail);
        tips.push_back(tip);
      }
    }
    out["width"] = picture.cols;
    out["height"] = picture.rows;
    out["turned"] = camera.turned();
    out["detected"] = detected;
    out["nails"] = nails;
    out["orientation"] = facade->getHandOrientation();
    out["condition"] = facade->getHandCondition();
    out["time_ms"] = ms;

    const auto drawn = truth.find(name);
    if (drawn != truth.end()) {
      const auto matches = visioneval::matchTips(tips, drawn->second);
      totals.add(static_cast<int>(drawn->second.size()), static_cast<int>(tips.size()), matches);
      json distances = json::array();
      for (const auto& m : matches) distances.push_back(m.distance);
      out["truth"] = {{"nails", drawn->second.size()}, {"found", matches.size()}, {"distances", distances}};
    }
    if (!triedDir.empty()) {
      if (auto score = paintScore(path, picture, triedDir)) {
        paintTotals.add(*score);
        json coverages = json::array();
        for (const auto& n : score->found) coverages.push_back(n.coverage);
        out["paint"] = {{"nails", score->nails},
                        {"found", score->found.size()},
                        {"coverage", optionalNumber(score->medianCoverage())},
                        {"spill", optionalNumber(score->spill())},
                        {"centre_distance", optionalNumber(score->medianDistance())},
                        {"coverages", coverages}};
      }
    }
    std::cout << out.dump() << "\n";
  }

  if (!triedDir.empty()) {
    json paint = {{"nails", paintTotals.nails()},
                  {"found", paintTotals.found()},
                  {"recall", optionalNumber(paintTotals.recall())},
                  {"median_coverage", optionalNumber(paintTotals.medianCoverage())},
                  {"median_spill", optionalNumber(paintTotals.medianSpill())},
                  {"pooled_spill", optionalNumber(paintTotals.pooledSpill())},
                  {"median_centre_distance", optionalNumber(paintTotals.medianDistance())}};
    std::cout << json{{"paint", paint}}.dump() << "\n";
  }
  if (!truthPath.empty()) {
    json summary = {{"pictures", totals.pictures()},
                    {"nails", totals.nails()},
                    {"tips", totals.tips()},
                    {"found", totals.found()},
                    {"recall", optionalNumber(totals.recall())},
                    {"precision", optionalNumber(totals.precision())},
                    {"median_distance", optionalNumber(totals.medianDistance())}};
    std::cout << json{{"summary", summary}}.dump() << "\n";
  }
  return failures ? 1 : 0;
}
