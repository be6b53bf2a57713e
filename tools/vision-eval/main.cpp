// lacquer-vision-eval: runs the hand and nail detector over a folder of pictures the way the camera
// runs it, and prints one JSON object per picture; with --truth, also how many drawn nails it found.
//
//   lacquer-vision-eval [--truth manifest.json] <folder or picture>...
//
// Each picture is turned into a camera frame: a portrait picture by a quarter turn (its top becomes
// the frame's left edge, its bottom the right edge, where the camera's frames have the arm), wrapped
// as BGRA rows with a padded stride. A new facade runs the automatic detection on each frame. Tips
// and bases are printed in the picture's own pixels; the angle is the facade's own (frame axes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "Scoring.h"
#include "kit/Make.h"
#include "vision/LQInterface.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

constexpr int kRowPaddingPixels = 16;
constexpr size_t kNailsUsed = 5;  // the camera draws at most five nails

int usage() {
  std::fprintf(stderr, "usage: lacquer-vision-eval [--truth manifest.json] <folder or picture>...\n");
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

// Drawn nails per picture file name, from a manifest's entries that carry nail centroids and areas.
std::map<std::string, std::vector<visioneval::NailTruth>> readTruth(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open the manifest " + path);
  const json manifest = json::parse(in, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_array()) {
    throw std::runtime_error("the manifest " + path + " is not a JSON list of pictures");
  }
  std::map<std::string, std::vector<visioneval::NailTruth>> truth;
  for (const auto& entry : manifest) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
    const auto ann = entry.value("annotations", json::object());
    if (!ann.is_object()) continue;
    const auto centroids = ann.value("nail_centroids", json());
    const auto areas = ann.value("nail_areas_px", json());
    if (!centroids.is_array() || !areas.is_array() || centroids.size() != areas.size()) continue;
    std::vector<visioneval::NailTruth> nails;
    bool valid = true;
    for (size_t i = 0; i < centroids.size() && valid; ++i) {
      const auto& c = centroids[i];
      valid = c.is_array() && c.size() == 2 && c[0].is_number() && c[1].is_number() && areas[i].is_number();
      if (valid) nails.push_back({{c[0].get<double>(), c[1].get<double>()}, areas[i].get<double>()});
    }
    if (valid) {
      truth[fs::path(entry["file"].get<std::string>()).filename().string()] = std::move(nails);
    } else {
      std::fprintf(stderr, "lacquer-vision-eval: ignoring the malformed nails of %s in the manifest\n",
                   entry["file"].get<std::string>().c_str());
    }
  }
  return truth;
}

// A picture as the camera would deliver it: landscape BGRA rows with a padded stride.
struct CameraFrame {
  cv::Mat buffer;  // owns the rows and their padding
  BGRAVideoFrame frame;
  bool turned = false;
  int pictureWidth = 0;

  // Back from frame pixels to the picture's own.
  kit::Point toPicture(kit::Point p) const { return turned ? kit::Point{pictureWidth - 1 - p.y, p.x} : p; }
};

CameraFrame cameraFrame(const cv::Mat& picture) {
  CameraFrame f;
  f.pictureWidth = picture.cols;
  cv::Mat landscape = picture;
  if (picture.rows > picture.cols) {
    cv::rotate(picture, landscape, cv::ROTATE_90_COUNTERCLOCKWISE);
    f.turned = true;
  }
  f.buffer.create(landscape.rows, landscape.cols + kRowPaddingPixels, CV_8UC4);
  f.buffer.setTo(cv::Scalar::all(0));
  cv::Mat view = f.buffer.colRange(0, landscape.cols);
  cv::cvtColor(landscape, view, cv::COLOR_BGR2BGRA);
  f.frame.width = static_cast<uint64_t>(landscape.cols);
  f.frame.height = static_cast<uint64_t>(landscape.rows);
  f.frame.stride = f.buffer.step[0];
  f.frame.data = f.buffer.data;
  return f;
}

json point(kit::Point p) {
  return json::array({p.x, p.y});
}

json optionalNumber(const std::optional<double>& v) {
  return v ? json(*v) : json(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string truthPath;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--truth") {
      if (i + 1 >= argc) return usage();
      truthPath = argv[++i];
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
    try {
      truth = readTruth(truthPath);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lacquer-vision-eval: %s\n", e.what());
      return 1;
    }
  }

  visioneval::Totals totals;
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

    const CameraFrame camera = cameraFrame(picture);
    const auto start = std::chrono::steady_clock::now();
    auto facade = kit::make<LQInterface>();
    const bool detected = facade->DetectHandOnly_BitMap(camera.frame);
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
        nails.push_back(nail);
        tips.push_back(tip);
      }
    }
    out["width"] = picture.cols;
    out["height"] = picture.rows;
    out["turned"] = camera.turned;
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
    std::cout << out.dump() << "\n";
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
