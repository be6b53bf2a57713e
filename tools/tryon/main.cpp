// lacquer-tryon: the try-on on the desktop. Finds the hand and the nails in a photo, a folder of
// photos or a video, and draws a nail design from the design library on each nail found, as the
// live camera does with every frame.
//
//   lacquer-tryon [--design ID|NAME] [--out DIR] [--format png|jpg] [--paint-record] [--json]
//                 <photo|folder|video>...
//
// A photo's picture is written in its own kind: a JPEG for a JPEG photo, a PNG for any other
// (--format asks for one or the other whatever the photo). With --paint-record, beside a JPEG
// picture <name>-tryon.paint.png records how much the try-on changed each pixel, which the JPEG's
// own loss hides (what lacquer-vision-eval --tried scores a JPEG by). Photos and videos are taken in as the camera
// takes pictures in: past the picture limit refused, larger than the camera's largest frame (1080 x 1920) tried on at
// that size, what is transparent seen as black. A photo or video without a hand with nails says so and writes nothing;
// the program then ends with 1.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>
#include <thread>
#include <vector>

#include "kit/capture/FrameIntake.h"
#include "kit/graphics/FastPng.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/PictureLimit.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "tryon/designs/VZNailsDataBaseManager.h"
#include "tryon/pipeline/VZDesktopTryOn.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string design;
  std::string outDir = "out";
  std::string format;        // empty: a photo's own kind
  bool paintRecord = false;  // a JPEG picture's record of its paint, for the evaluation
  bool json = false;
  std::vector<std::string> inputs;
};

int usage(FILE* to) {
  std::fprintf(to,
               "usage: lacquer-tryon [--design ID|NAME] [--out DIR] [--format png|jpg] [--paint-record] "
               "[--json] <photo|folder|video>...\n");
  return 2;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool hasExtension(const fs::path& p, std::initializer_list<const char*> exts) {
  std::string e = lower(p.extension().string());
  return std::any_of(exts.begin(), exts.end(), [&](const char* x) { return e == x; });
}
bool isVideo(const fs::path& p) {
  return hasExtension(p, {".mp4", ".mov", ".avi", ".mkv", ".webm", ".m4v"});
}
bool isPhoto(const fs::path& p) {
  const std::string name = lower(p.string());
  return hasExtension(p, {".jpg", ".jpeg", ".png", ".bmp", ".webp"}) && !name.ends_with(".mask.png") &&
         !name.ends_with("-tryon.paint.png");
}

double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// A progress line on standard error while a long run goes: done of total, rate and time left. Only
// on a terminal, so that piped output stays clean; cleared before other output and at the end.
class Progress {
 public:
  explicit Progress(bool enabled) : enabled_(enabled) {}
  ~Progress() { clear(); }

  // `what` names the items ("pictures"), `rate` their rate ("pictures/s", "fps").
  void start(std::string what, int64_t total, std::string rate) {
    what_ = std::move(what), rate_ = std::move(rate), total_ = total, done_ = 0, begun_ = Clock::now(), drawn_ = {};
  }
  void step() {
    ++done_;
    auto now = Clock::now();
    if (!enabled_ || (shown_ && now - drawn_ < std::chrono::milliseconds(100) && done_ != total_)) return;
    drawn_ = now;
    const double seconds = std::chrono::duration<double>(now - begun_).count();
    const double rate = seconds > 0 ? done_ / seconds : 0;
    std::string line = what_ + " " + std::to_string(done_);
    if (total_ > 0) line += "/" + std::to_string(total_);
    char tail[96];
    std::snprintf(tail, sizeof tail, "  %.1f %s", rate, rate_.c_str());
    line += tail;
    if (total_ > done_ && rate > 0) {
      std::snprintf(tail, sizeof tail, "  %.0f s left", (total_ - done_) / rate);
      line += tail;
    }
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    shown_ = true;
  }
  void clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
  }

 private:
  bool enabled_;
  bool shown_ = false;
  std::string what_, rate_;
  int64_t total_ = 0, done_ = 0;
  Clock::time_point begun_, drawn_;
};

json point(kit::Point p) {
  return json::array({p.x, p.y});
}

// The design's five textures: by library ID, service id or name; without one, the first design
// as the library lists it (newest first, as the camera's catalogue shows them).
std::optional<std::pair<std::string, std::vector<std::string>>> findDesign(const std::string& wanted) {
  auto manager = VZNailsDataBaseManager::defaultManager();
  auto items = manager->getAllNailsWithType(2);
  if (!items) return std::nullopt;
  std::string byId;  // the service id of the row whose library ID is `wanted`
  if (!wanted.empty() && std::all_of(wanted.begin(), wanted.end(), ::isdigit)) {
    json rows = manager->getAllInfo();
    if (rows.is_array())
      for (const auto& row : rows)
        if (row.value("ID", int64_t{-1}) == std::stoll(wanted)) byId = row.value("Service_ID", "");
  }
  for (const auto& item : *items) {
    const std::string name = item->name.value_or(""), service = item->serviceID.value_or("");
    bool match = wanted.empty() || name == wanted || service == wanted || (!byId.empty() && service == byId);
    auto paths = item->fullPathFor2D();
    if (match && paths) return std::make_pair(name.empty() ? service : name, *paths);
  }
  return std::nullopt;
}

std::vector<fs::path> expand(const std::vector<std::string>& inputs) {
  std::vector<fs::path> out;
  for (const auto& in : inputs) {
    std::error_code ec;
    if (fs::is_directory(in, ec)) {
      std::vector<fs::path> found;
      for (const auto& e : fs::directory_iterator(in, ec))
        if (e.is_regular_file() && (isPhoto(e.path()) || isVideo(e.path()))) found.push_back(e.path());
      std::sort(found.begin(), found.end());
      out.insert(out.end(), found.begin(), found.end());
    } else {
      out.emplace_back(in);
    }
  }
  return out;
}

json nailsJson(const std::vector<VZDesktopTryOn::Nail>& nails) {
  json out = json::array();
  for (const auto& n : nails)
    out.push_back({{"tip", point(n.tip)},
                   {"base", point(n.base)},
                   {"angle", n.angle},
                   {"painted", n.painted},
                   {"centre", point(n.centre)}});
  return out;
}

// The kind of picture written for a photo: the one asked for, else a JPEG for a JPEG photo (a
// photograph's own kind, written in a few milliseconds) and a PNG, which loses nothing, for others.
std::string formatFor(const fs::path& photo, const Options& opt) {
  if (!opt.format.empty()) return opt.format;
  return hasExtension(photo, {".jpg", ".jpeg"}) ? "jpg" : "png";
}

// A PNG is written for speed (kit::fastPngRepresentation: the "up" filter, deflate's fastest level,
// without alpha where every pixel is opaque): the same pixels, a fifth of the time.
std::optional<std::string> encodePicture(const kit::Image& picture, const std::string& format) {
  if (format == "jpg") return kit::jpegRepresentation(picture, 0.9);
  return kit::fastPngRepresentation(picture);
}

// The record of a lossy picture's paint: each pixel the largest change the try-on made to any of
// the photo's colour channels there, as a one-channel PNG (nearly all zeros, written at the
// encoder's fastest setting). A JPEG changes nearly every pixel a little, and the blocks round the
// paint by more: the paint is told from that loss here, where the picture is still exact.
bool writePaintRecord(const kit::Image& photo, const kit::Image& picture, const fs::path& target) {
  // The photo as the try-on took it in (reduced where it was larger than the camera's frames).
  cv::Mat before, after = kit::uprightBGR(picture);
  const cv::Mat seen = kit::asCameraSees(kit::uprightBGRA(photo), kit::knownOpaque(photo));
  if (!seen.empty()) cv::cvtColor(seen, before, cv::COLOR_BGRA2BGR);
  if (before.empty() || before.size() != after.size()) return false;
  cv::Mat diff, most;
  cv::absdiff(before, after, diff);
  cv::Mat channels[3];
  cv::split(diff, channels);
  most = cv::max(cv::max(channels[0], channels[1]), channels[2]);
  std::vector<uint8_t> out;
  try {
    if (!cv::imencode(".png", most, out, {cv::IMWRITE_PNG_COMPRESSION, 1})) return false;
  } catch (const cv::Exception&) {
    return false;
  }
  return kit::fs::writeFileAtomic(target.string(), std::string(out.begin(), out.end()));
}

// Writes the photos' pictures, each made durable (written, synced and moved into its place) before
// what is said of it is printed, on a thread of its own: the wait for the disk overlaps the next
// photo's work. What each photo says goes through it in the photos' order; at most two wait.
class PictureWriter {
 public:
  PictureWriter() : thread_([this] { run(); }) {}
  ~PictureWriter() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  // `write` runs first, where there is one; `said` then gets whether it succeeded.
  void add(std::function<bool()> write, std::function<void(bool)> said) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.size() < 2; });
    jobs_.push_back({std::move(write), std::move(said)});
    changed_.notify_all();
  }
  // Until everything added is written and said.
  void drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }
  int failures() {
    std::lock_guard lock(mutex_);
    return failures_;
  }

 private:
  struct Job {
    std::function<bool()> write;
    std::function<void(bool)> said;
  };
  void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      changed_.notify_all();
      lock.unlock();
      const bool ok = !job.write || job.write();
      if (job.said) job.said(ok);
      lock.lock();
      busy_ = false;
      failures_ += ok ? 0 : 1;
      changed_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool busy_ = false, stopping_ = false;
  int failures_ = 0;
  std::thread thread_;
};

// What is said of a picture or video in which no hand with nails was found; the reason, where the
// picture gives one a person would not see.
constexpr const char* kNoColour = " (the picture has no colour, and a hand is found by its skin's colour)";
constexpr const char* kShowsNothing = " (the picture is transparent everywhere: it shows nothing)";
void reportNoHand(const fs::path& path, const char* reason = "") {
  std::fprintf(stderr, "lacquer-tryon: %s: no hand with nails found%s\n", path.string().c_str(), reason);
}

// Whether every pixel of the picture is transparent (seen as black, it has no colour either).
bool transparentEverywhere(const kit::Image& picture) {
  if (kit::knownOpaque(picture)) return false;
  const cv::Mat bgra = kit::uprightBGRA(picture);
  if (bgra.empty() || bgra.channels() != 4) return false;
  cv::Mat alpha;
  cv::extractChannel(bgra, alpha, 3);
  return cv::countNonZero(alpha) == 0;
}

// One photo: one locked frame, without warm-up or smoothing. A photo past the picture limit is
// refused before it is decoded; a larger one than the camera's frames is tried on at their size.
// Its picture is encoded here and written by `writer`, which then says what came of it.
bool tryOnPhoto(const fs::path& path, VZDesktopTryOn& tryOn, const Options& opt, Progress& progress,
                PictureWriter& writer) {
  auto t0 = Clock::now();
  progress.clear();
  const auto bytes = kit::fs::readFile(path.string());
  if (const auto size = bytes ? kit::encodedPixelSize(*bytes) : std::nullopt)
    if (const auto refusal = kit::pictureSizeRefusal(size->width, size->height)) {
      writer.drain();
      std::fprintf(stderr, "lacquer-tryon: %s: %s\n", path.string().c_str(), refusal->c_str());
      return false;
    }
  auto picture = bytes ? kit::Image::imageWithData(*bytes, kit::Bundle::scaleInFileName(path.string())) : nullptr;
  if (!picture || picture->isEmpty()) {
    writer.drain();
    std::fprintf(stderr, "lacquer-tryon: %s: not a picture that can be read\n", path.string().c_str());
    return false;
  }
  auto t1 = Clock::now();
  auto r = tryOn.tryOnPhoto(*picture);
  json out = {{"file", path.filename().string()},
              {"nails", nailsJson(r.nails)},
              {"orientation", r.orientation},
              {"condition", r.condition}};
  if (!r.found) {
    writer.drain();
    reportNoHand(path, transparentEverywhere(*picture) ? kShowsNothing : r.colourless ? kNoColour : "");
    if (opt.json) std::cout << out.dump() << "\n";
    return false;
  }
  const std::string format = formatFor(path, opt);
  fs::path target = fs::path(opt.outDir) / (path.stem().string() + "-tryon." + format);
  auto t2 = Clock::now();
  auto encoded = encodePicture(*r.picture, format);
  const fs::path record = fs::path(opt.outDir) / (path.stem().string() + "-tryon.paint.png");
  const bool recorded = format == "jpg" && opt.paintRecord;
  if (!encoded || (recorded && !writePaintRecord(*picture, *r.picture, record))) {
    writer.drain();
    std::fprintf(stderr, "lacquer-tryon: %s: cannot write %s\n", path.string().c_str(),
                 (encoded ? record : target).string().c_str());
    return false;
  }
  auto t3 = Clock::now();
  out["output"] = target.string();
  if (recorded) out["paint"] = record.string();
  out["ms"] = {{"decode", ms(t0, t1)},   {"detect", r.detectMs}, {"plate", r.plateMs}, {"draw", r.drawMs},
               {"compose", r.composeMs}, {"encode", ms(t2, t3)}, {"total", ms(t0, t3)}};
  const auto painted = std::count_if(r.nails.begin(), r.nails.end(), [](const auto& n) { return n.painted; });
  writer.add([target, bytes = std::move(*encoded)] { return kit::fs::writeFileAtomic(target.string(), bytes); },
             [path, target, painted, count = r.nails.size(), line = opt.json ? out.dump() : std::string()](bool ok) {
               if (!ok) {
                 std::fprintf(stderr, "lacquer-tryon: %s: cannot write %s\n", path.string().c_str(),
                              target.string().c_str());
               } else if (!line.empty()) {
                 std::cout << line << "\n";
               } else {
                 std::printf("%s: %td of %zu nails painted -> %s\n", path.filename().string().c_str(), painted, count,
                             target.string().c_str());
               }
             });
  return true;
}

// A video: every frame goes through the camera's frame loop (warm-up, lock, smoothing, reset). Its
// picture is written only when some frame painted a design on a nail; a video without one (no hand,
// or one ending within the warm-up, where nothing is drawn yet) gets the photo's answer. Frames past the picture limit
// are refused before one is decoded.
bool tryOnVideo(const fs::path& path, const std::vector<std::string>& textures, const Options& opt,
                Progress& progress) {
  cv::VideoCapture capture;
  try {
    capture.open(path.string());
  } catch (const cv::Exception&) {
  }
  if (!capture.isOpened()) {
    std::fprintf(stderr, "lacquer-tryon: %s: not a video that can be read\n", path.string().c_str());
    return false;
  }
  if (const auto refusal = kit::pictureSizeRefusal(static_cast<int64_t>(capture.get(cv::CAP_PROP_FRAME_WIDTH)),
                                                   static_cast<int64_t>(capture.get(cv::CAP_PROP_FRAME_HEIGHT)))) {
    std::fprintf(stderr, "lacquer-tryon: %s: %s\n", path.string().c_str(), refusal->c_str());
    return false;
  }
  double fps = capture.get(cv::CAP_PROP_FPS);
  if (!(fps > 0 && fps < 1000)) fps = 30;
  const fs::path target = fs::path(opt.outDir) / (path.stem().string() + "-tryon.avi");
  // Written beside its place and moved there once it is known to show nails.
  const fs::path partial = fs::path(opt.outDir) / ("." + path.stem().string() + "-tryon.avi");
  cv::VideoWriter writer;
  VZDesktopTryOn tryOn(textures);
  const double frameCount = capture.get(cv::CAP_PROP_FRAME_COUNT);
  progress.start(path.filename().string() + ": frame", frameCount > 0 ? static_cast<int64_t>(frameCount) : 0, "fps");
  int index = 0, withDesigns = 0;
  bool colourless = true;
  cv::Size firstSize;
  cv::Mat bgr;
  while (capture.read(bgr) && !bgr.empty()) {
    if (index == 0) firstSize = bgr.size();
    if (bgr.size() != firstSize) break;  // a stream that changes size mid-way ends here
    auto t0 = Clock::now();
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    auto r = tryOn.tryOnVideoFrame(*kit::imageFromMat(bgra));
    if (!r.picture) break;
    cv::Mat shown;
    cv::cvtColor(kit::matOf(*r.picture), shown, cv::COLOR_BGRA2BGR);
    if (!writer.isOpened()) {
      writer.open(partial.string(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), fps, shown.size());
      if (!writer.isOpened()) {
        std::fprintf(stderr, "lacquer-tryon: %s: cannot write %s\n", path.string().c_str(), target.string().c_str());
        return false;
      }
    }
    writer.write(shown);
    auto t1 = Clock::now();
    if (std::any_of(r.nails.begin(), r.nails.end(), [](const auto& n) { return n.painted; })) ++withDesigns;
    colourless = colourless && r.colourless;
    if (opt.json) {
      json out = {{"file", path.filename().string()}, {"frame", index},           {"nails", nailsJson(r.nails)},
                  {"orientation", r.orientation},     {"condition", r.condition}, {"locked", r.locked}};
      out["ms"] = {{"frame", r.detectMs}, {"compose", r.composeMs}, {"total", ms(t0, t1)}};
      std::cout << out.dump() << "\n";
    }
    ++index;
    progress.step();
  }
  progress.clear();
  writer.release();
  std::error_code ec;
  if (index == 0) {
    fs::remove(partial, ec);
    std::fprintf(stderr, "lacquer-tryon: %s: the video has no frames\n", path.string().c_str());
    return false;
  }
  if (withDesigns == 0) {
    fs::remove(partial, ec);
    reportNoHand(path, colourless ? kNoColour : "");
    return false;
  }
  fs::rename(partial, target, ec);
  if (ec) {
    fs::remove(partial, ec);
    std::fprintf(stderr, "lacquer-tryon: %s: cannot write %s\n", path.string().c_str(), target.string().c_str());
    return false;
  }
  if (!opt.json)
    std::printf("%s: %d frames, nails in %d -> %s\n", path.filename().string().c_str(), index, withDesigns,
                target.string().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--design" || a == "--out" || a == "--format") {
      auto v = value();
      if (!v) return usage(stderr);
      (a == "--design" ? opt.design : a == "--out" ? opt.outDir : opt.format) = *v;
    } else if (a == "--json") {
      opt.json = true;
    } else if (a == "--paint-record") {
      opt.paintRecord = true;
    } else if (a == "-h" || a == "--help") {
      usage(stdout);
      return 0;
    } else if (a.starts_with("--")) {
      return usage(stderr);
    } else {
      opt.inputs.push_back(a);
    }
  }
  if (opt.format == "jpeg") opt.format = "jpg";
  if (opt.inputs.empty() || (!opt.format.empty() && opt.format != "png" && opt.format != "jpg")) return usage(stderr);
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);

  auto design = findDesign(opt.design);
  if (!design) {
    std::fprintf(stderr, "lacquer-tryon: no design %s in the library\n",
                 opt.design.empty() ? "at all" : ("\"" + opt.design + "\"").c_str());
    return 1;
  }
  if (!kit::fs::createDirectory(opt.outDir)) {
    std::fprintf(stderr, "lacquer-tryon: cannot create the folder %s\n", opt.outDir.c_str());
    return 1;
  }
  if (!opt.json) std::printf("design: %s\n", design->first.c_str());

  int failures = 0;
  VZDesktopTryOn photos(design->second);
  const auto paths = expand(opt.inputs);
  const auto photoCount = std::count_if(paths.begin(), paths.end(), [](const fs::path& p) { return !isVideo(p); });
  Progress progress(!opt.json && isatty(STDERR_FILENO));
  Progress photoProgress(!opt.json && isatty(STDERR_FILENO) && photoCount > 1);
  photoProgress.start("pictures", photoCount, "pictures/s");
  PictureWriter writer;
  for (const auto& path : paths) {
    bool ok = true;
    if (isVideo(path)) {
      writer.drain();
      photoProgress.clear();
      ok = tryOnVideo(path, design->second, opt, progress);
    } else {
      ok = tryOnPhoto(path, photos, opt, photoProgress, writer);
      photoProgress.step();
    }
    if (!ok) ++failures;
  }
  writer.drain();
  photoProgress.clear();
  return failures + writer.failures() == 0 ? 0 : 1;
}
