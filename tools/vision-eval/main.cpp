// lacquer-vision-eval: runs the hand and nail detector over a folder of pictures the way the camera
// runs it, and prints one JSON object per picture; with --truth, also how many drawn nails it found.
// With --tried, also how the try-on painted each picture that has a nail mask beside it
// (<name>.mask.png): DIR holds the try-on's pictures as lacquer-tryon --out writes them; painted
// pixels are those the try-on changed, read from <name>-tryon.png, which loses nothing, or beside a
// JPEG picture from the record of its paint, <name>-tryon.paint.png, which lacquer-tryon
// --paint-record writes (a JPEG's own loss is no paint).
// A picture with a mask but no try-on picture (lacquer-tryon writes none where it finds no hand) was
// painted nowhere.
//
//   lacquer-vision-eval [--truth manifest.json] [--tried DIR] <folder or picture>...
//   lacquer-vision-eval --clip moving|still [--size WxH] [--frames N] [--photos] [--each-frame]
//                       <folder or picture>...
//
// With --clip, each picture becomes a clip (Clip.h: moved and scaled, or still, with noise in every
// frame) that runs through the try-on's video path (or with --photos frame by frame through its
// photo path) with the library's default design; printed per clip: the painted designs, those off
// the nails moved with the frames (when the picture has a mask) and the frames with any, each frame
// scored as --tried scores a photograph (each nail painted at the median, the paint off the nails
// pooled over the frames), the share of painted pixels changing from frame to frame, and the frames
// a second; with --each-frame, also a
// line for each frame (its designs, the centres of those off the nails, its changing share and the
// nails reported, in the picture's pixels).
//
// Both modes end with a line for each folder and kind of picture (the kind the folder's
// manifest.json gives it: "dorsal", "palm", "curled", "other"): a set decided on is read beside a
// set kept for checking, each nail painted and the paint off the nails on the backs of hands, and
// how many pictures of the palm side were given a design.
//
// Each picture is read as the try-on takes pictures in (PictureReading.h: past the picture limit
// refused, larger than the camera's largest frame reduced to it, with its mask, what is transparent
// black) and turned into a camera frame: a portrait picture by a quarter turn (its top becomes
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
#include "Clip.h"
#include "Figures.h"
#include "Manifest.h"
#include "PaintScoring.h"
#include "PictureReading.h"
#include "Scoring.h"
#include "kit/capture/FrameIntake.h"
#include "kit/core/Make.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "tryon/pipeline/VZDesktopTryOn.h"
#include "tryon/pipeline/VZTryOnCompositor.h"
#include "vision/LQInterface.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

constexpr size_t kNailsUsed = 5;  // the camera draws at most five nails

int usage() {
  std::fprintf(stderr,
               "usage: lacquer-vision-eval [--truth manifest.json] [--tried DIR] <folder or picture>...\n"
               "       lacquer-vision-eval --clip moving|still [--size WxH] [--frames N] [--photos] "
               "[--each-frame] <folder or picture>...\n");
  return 2;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool isPicture(const fs::path& p) {
  const std::string name = lower(p.filename().string());
  if (name.ends_with(".mask.png") || name.ends_with("-tryon.paint.png")) return false;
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

// The picture's nail mask (<name>.mask.png beside it), at the size the picture was taken in at;
// empty without one; false when it cannot be read or is not the picture's size.
bool readMask(const fs::path& path, const cv::Mat& picture, cv::Mat& mask) {
  const fs::path maskPath = path.parent_path() / (path.stem().string() + ".mask.png");
  std::error_code ec;
  mask.release();
  if (!fs::exists(maskPath, ec)) return true;
  try {
    mask = cv::imread(maskPath.string(), cv::IMREAD_GRAYSCALE);
  } catch (const cv::Exception&) {
    mask.release();
  }
  mask = visioneval::maskAtTakenSize(mask, picture.size());
  return !mask.empty() && mask.size() == picture.size();
}

// The designs painted on a picture (pieces of paint, as a clip's frames count them).
int designsOn(const cv::Mat& painted) {
  if (painted.empty()) return 0;
  visioneval::ClipScore one;
  one.addPainted(painted, {});
  return one.designs();
}

json paintTotalsJson(const visioneval::PaintTotals& t) {
  return {{"nails", t.nails()},
          {"found", t.found()},
          {"recall", optionalNumber(t.recall())},
          {"median_coverage", optionalNumber(t.medianCoverage())},
          {"median_spill", optionalNumber(t.medianSpill())},
          {"pooled_spill", optionalNumber(t.pooledSpill())},
          {"median_centre_distance", optionalNumber(t.medianDistance())}};
}

// One line for each folder and kind of picture: what the photo try-on (or the clips) made of it.
// Pictures of the palm side count the pictures given any design, which they should not be.
void printSets(const visioneval::FolderFigures& figures, bool clips) {
  for (const auto& [key, f] : figures.sets()) {
    json set = {{"folder", key.first}, {"kind", key.second}, {clips ? "clips" : "pictures", f.pictures}};
    set[clips ? "clips_with_designs" : "pictures_with_designs"] = f.picturesWithDesigns;
    if (clips) {
      set["frames"] = f.frames, set["designs"] = f.designs;
      set["designs_off"] = f.designsOff;
      set["off_share"] = f.designsOnDrawnNails > 0 ? json(double(f.designsOff) / f.designsOnDrawnNails) : json(nullptr);
      set["changing_share"] = f.eitherPx > 0 ? json(f.changedPx / f.eitherPx) : json(nullptr);
    }
    if (f.paint.nails() > 0) set["paint"] = paintTotalsJson(f.paint);
    std::cout << json{{"set", set}}.dump() << "\n";
  }
}

struct ClipOptions {
  visioneval::Clip::Params params;
  bool photos = false;     // each frame through the photo path
  bool eachFrame = false;  // a line for every frame as well
};

// Each picture as a clip through the try-on; one JSON line per clip, then the figures over all.
int runClips(const std::vector<fs::path>& pictures, const ClipOptions& options) {
  std::vector<std::string> design;
  for (int i = 0; i < 5; ++i)
    design.push_back(kit::fs::join(kit::Bundle::main().resourcePath(), "nails/dots_2D_" + std::to_string(i) + ".png"));
  int failures = 0;
  int designs = 0, off = 0, frames = 0, framesOff = 0;
  double changed = 0, either = 0, seconds = 0;
  visioneval::PaintTotals paint;  // every frame of every clip with a mask
  visioneval::PictureKinds kinds;
  visioneval::FolderFigures sets;
  for (const auto& path : pictures) {
    json out = {{"file", path.filename().string()}};
    const auto read = visioneval::readPicture(path.string());
    const cv::Mat& picture = read.bgr;
    cv::Mat mask;
    if (picture.empty()) {
      ++failures;
      std::fprintf(stderr, "lacquer-vision-eval: %s: %s; skipped\n", path.string().c_str(), read.error.c_str());
      out["error"] = read.error;
      std::cout << out.dump() << "\n";
      continue;
    }
    if (!readMask(path, picture, mask)) {
      ++failures;
      std::fprintf(stderr, "lacquer-vision-eval: cannot read %s and its mask; skipped\n", path.string().c_str());
      out["error"] = "unreadable picture or mask";
      std::cout << out.dump() << "\n";
      continue;
    }
    const visioneval::Clip clip(picture, mask, options.params);
    visioneval::ClipScore score;
    const std::string kind = kinds.of(path.parent_path().string(), path.filename().string());
    auto& set = sets.of(path.parent_path().string(), kind);
    VZDesktopTryOn tryOn(design);
    double spent = 0;
    for (int i = 0; i < clip.frames(); ++i) {
      const cv::Mat frame = clip.frame(i);
      auto image = kit::imageFromMat(frame);
      const auto start = std::chrono::steady_clock::now();
      const auto result = options.photos ? tryOn.tryOnPhoto(*image) : tryOn.tryOnVideoFrame(*image);
      spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      score.add(frame, kit::matOf(*result.picture), clip.mask(i));
      if (const auto& scored = score.lastFrame().paint) paint.add(*scored), set.paint.add(*scored);
      if (options.eachFrame) {
        const auto& f = score.lastFrame();
        json line = {{"file", path.filename().string()}, {"frame", i}, {"designs", f.designs}};
        json offs = json::array(), nails = json::array();
        for (const auto& p : f.off) offs.push_back(point(p));
        for (const auto& n : result.nails)
          nails.push_back({{"tip", point(n.tip)}, {"centre", point(n.centre)}, {"painted", n.painted}});
        line["off"] = offs;
        line["changing"] = f.either > 0 ? json(f.changed / f.either) : json(nullptr);
        line["changed_px"] = f.changed, line["either_px"] = f.either;
        line["nails"] = nails;
        std::cout << line.dump() << "\n";
      }
    }
    out["kind"] = kind;
    out["frames"] = clip.frames();
    out["designs"] = score.designs();
    ++set.pictures, set.picturesWithDesigns += score.designs() > 0 ? 1 : 0;
    set.frames += clip.frames(), set.designs += score.designs();
    set.changedPx += score.changedPx(), set.eitherPx += score.eitherPx();
    if (!mask.empty()) set.designsOff += score.designsOff(), set.designsOnDrawnNails += score.designs();
    if (!mask.empty()) {
      out["designs_off"] = score.designsOff();
      out["off_share"] = optionalNumber(score.offShare());
      out["frames_with_designs_off"] = score.framesWithDesignsOff();
      out["paint"] = {{"coverage", optionalNumber(score.paint().medianCoverage())},
                      {"spill", optionalNumber(score.paint().pooledSpill())}};
    }
    out["changing_share"] = optionalNumber(score.changingShare());
    out["fps"] = spent > 0 ? json(clip.frames() / spent) : json(nullptr);
    std::cout << out.dump() << "\n";
    designs += score.designs(), frames += clip.frames(), seconds += spent;
    if (!mask.empty()) off += score.designsOff(), framesOff += score.framesWithDesignsOff();
    changed += score.changedPx(), either += score.eitherPx();
  }
  json summary = {{"clips", pictures.size() - failures},
                  {"frames", frames},
                  {"designs", designs},
                  {"designs_off", off},
                  {"off_share", designs > 0 ? json(double(off) / designs) : json(nullptr)},
                  {"frames_with_designs_off", framesOff},
                  {"changing_share", either > 0 ? json(changed / either) : json(nullptr)},
                  {"paint",
                   {{"median_coverage", optionalNumber(paint.medianCoverage())},
                    {"median_spill", optionalNumber(paint.medianSpill())},
                    {"pooled_spill", optionalNumber(paint.pooledSpill())}}},
                  {"fps", seconds > 0 ? json(frames / seconds) : json(nullptr)}};
  printSets(sets, true);
  std::cout << json{{"clips", summary}}.dump() << "\n";
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string truthPath, triedDir;
  std::vector<std::string> inputs;
  std::optional<ClipOptions> clips;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--clip" || a == "--size" || a == "--frames") {
      if (i + 1 >= argc) return usage();
      const std::string v = argv[++i];
      if (!clips) clips = ClipOptions{};
      int w = 0, h = 0, n = 0;
      char tail = 0;
      if (a == "--clip" && (v == "moving" || v == "still")) {
        clips->params.moving = v == "moving";
      } else if (a == "--size" && std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w > 0 && h > 0 &&
                 w <= 8192 && h <= 8192) {
        clips->params.width = w, clips->params.height = h;
      } else if (a == "--frames" && std::sscanf(v.c_str(), "%d%c", &n, &tail) == 1 && n > 0 && n <= 100000) {
        clips->params.frames = n;
      } else {
        return usage();
      }
    } else if (a == "--photos" || a == "--each-frame") {
      if (!clips) clips = ClipOptions{};
      (a == "--photos" ? clips->photos : clips->eachFrame) = true;
    } else if (a == "--truth") {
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
  if (clips) {
    // A clip's frames are taken in as every picture is: no larger than the largest camera frame.
    auto& p = clips->params;
    if (p.width > 0 && p.height > 0) {
      const auto taken = kit::takenFrameSize(p.width, p.height);
      if (taken && (taken->width != p.width || taken->height != p.height)) {
        std::fprintf(stderr, "lacquer-vision-eval: clips of %d x %d are made at %d x %d, the largest camera frame\n",
                     p.width, p.height, taken->width, taken->height);
        p.width = taken->width, p.height = taken->height;
      }
    }
    return runClips(collectPictures(inputs), *clips);
  }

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
  visioneval::PictureKinds kinds;
  visioneval::FolderFigures sets;
  int failures = 0;
  for (const auto& path : collectPictures(inputs)) {
    const std::string name = path.filename().string();
    json out = {{"file", name}};
    const auto read = visioneval::readPicture(path.string());
    const cv::Mat& picture = read.bgr;
    if (picture.empty()) {
      ++failures;
      std::fprintf(stderr, "lacquer-vision-eval: %s: %s; skipped\n", path.string().c_str(), read.error.c_str());
      out["error"] = read.error;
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
      cv::Mat mask;
      const auto tried = visioneval::readTriedPaint(path.string(), picture, triedDir);
      if (!tried.ok)
        std::fprintf(stderr, "lacquer-vision-eval: %s: its try-on picture %s\n", path.string().c_str(),
                     tried.error.c_str());
      if (!readMask(path, picture, mask) || !tried.ok) {
        ++failures;
        out["error"] = "unreadable mask or try-on picture";
        std::cout << out.dump() << "\n";
        continue;
      }
      const std::string kind = kinds.of(path.parent_path().string(), name);
      auto& set = sets.of(path.parent_path().string(), kind);
      const int designs = designsOn(tried.painted);
      ++set.pictures, set.picturesWithDesigns += designs > 0 ? 1 : 0;
      out["kind"] = kind;
      out["designs"] = designs;
      if (!mask.empty()) {
        const auto score = visioneval::scoreTriedPaint(tried.painted, mask);
        paintTotals.add(score);
        set.paint.add(score);
        json coverages = json::array();
        for (const auto& n : score.found) coverages.push_back(n.coverage);
        out["paint"] = {{"nails", score.nails},
                        {"found", score.found.size()},
                        {"coverage", optionalNumber(score.medianCoverage())},
                        {"spill", optionalNumber(score.spill())},
                        {"centre_distance", optionalNumber(score.medianDistance())},
                        {"coverages", coverages}};
        if (!tried.tried) out["paint"]["tried"] = false;
      }
    }
    std::cout << out.dump() << "\n";
  }

  if (!triedDir.empty()) {
    printSets(sets, false);
    std::cout << json{{"paint", paintTotalsJson(paintTotals)}}.dump() << "\n";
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
