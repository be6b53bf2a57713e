// lacquer-webshot: draws a web page from a file as the application's web view does, and times it.
//
//   lacquer-webshot [--width 375] [--scale 2] [--max-height POINTS] [--runs N] PAGE.html OUT.png
//   lacquer-webshot --montage LEFT.png RIGHT.png OUT.png [--max-height PIXELS]
//
// The first form parses the page (with its styles), lays it out at the width, gives it the
// pictures it names that lie in files, and draws its top (up to --max-height points) at the scale;
// it prints one JSON line: the page's size, the median times of N runs in milliseconds of parsing
// with styles, laying out and drawing, and whether the page was cut at its budget. The pictures
// are rasterised (as the web view does on the pages' queue) before the draws are timed. The second puts two pictures
// side by side (at half size, left and right, on grey) for comparing them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "kit/graphics/Color.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/web/WebDocument.h"

namespace {

using Clock = std::chrono::steady_clock;

int usage() {
  std::fprintf(stderr,
               "usage: lacquer-webshot [--width W] [--scale S] [--max-height POINTS] [--runs N] PAGE.html OUT.png\n"
               "       lacquer-webshot --montage LEFT.png RIGHT.png OUT.png [--max-height PIXELS]\n");
  return 2;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int montage(const std::string& left, const std::string& right, const std::string& out, int maxHeight) {
  cv::Mat a = cv::imread(left, cv::IMREAD_COLOR), b = cv::imread(right, cv::IMREAD_COLOR);
  if (a.empty() || b.empty()) {
    std::fprintf(stderr, "lacquer-webshot: cannot read %s or %s\n", left.c_str(), right.c_str());
    return 1;
  }
  cv::resize(a, a, {}, 0.5, 0.5, cv::INTER_AREA);
  cv::resize(b, b, {}, 0.5, 0.5, cv::INTER_AREA);
  const int gap = 12, height = std::min(maxHeight, std::max(a.rows, b.rows));
  cv::Mat m(height, a.cols + b.cols + gap, CV_8UC3, cv::Scalar(128, 128, 128));
  a.rowRange(0, std::min(a.rows, height)).copyTo(m(cv::Rect(0, 0, a.cols, std::min(a.rows, height))));
  b.rowRange(0, std::min(b.rows, height)).copyTo(m(cv::Rect(a.cols + gap, 0, b.cols, std::min(b.rows, height))));
  return cv::imwrite(out, m) ? 0 : 1;
}

// The file a page's address names, for file: addresses.
std::string pathOf(const std::string& url) {
  if (url.rfind("file://", 0) != 0) return "";
  std::string path = url.substr(7);
  path = path.substr(0, path.find_first_of("?#"));
  std::string decoded;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size()) {
      decoded += char(std::stoi(path.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += path[i];
    }
  }
  return decoded;
}

}  // namespace

int main(int argc, char** argv) {
  double width = 375, scale = 2, maxHeight = 6000;
  int runs = 5;
  bool asMontage = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    try {
      if (a == "--width")
        width = std::stod(value());
      else if (a == "--scale")
        scale = std::stod(value());
      else if (a == "--max-height")
        maxHeight = std::stod(value());
      else if (a == "--runs")
        runs = std::max(1, std::stoi(value()));
      else if (a == "--montage")
        asMontage = true;
      else if (!a.empty() && a[0] == '-')
        return usage();
      else
        files.push_back(a);
    } catch (const std::exception&) {
      return usage();
    }
  }
  if (asMontage) return files.size() == 3 ? montage(files[0], files[1], files[2], int(maxHeight)) : usage();
  if (files.size() != 2 || width < 1 || scale <= 0 || maxHeight < 1) return usage();

  std::ifstream in(files[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lacquer-webshot: cannot read %s\n", files[0].c_str());
    return 1;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string html = bytes.str();
  char* real = realpath(files[0].c_str(), nullptr);
  const std::string base = "file://" + std::string(real ? real : files[0].c_str());
  std::free(real);

  std::vector<double> parse, layout, draw;
  std::unique_ptr<kit::WebDocument> doc;
  for (int run = 0; run < runs; ++run) {
    kit::Error error;
    kit::WebPageOptions options;
    options.scale = scale;
    auto start = Clock::now();
    auto parsed = kit::WebDocument::parse(html, base, &error, "", nullptr, options);
    parse.push_back(msSince(start));
    doc = std::move(parsed);  // the page before is freed outside the timing, as a browser keeps it
    if (!doc) {
      std::fprintf(stderr, "lacquer-webshot: %s: %s\n", files[0].c_str(), error.localizedDescription.c_str());
      return 1;
    }
    start = Clock::now();
    doc->layout(width);
    layout.push_back(msSince(start));
  }
  // Each picture as the web view gives it: its bytes (SVG drawn as vectors), or a failure when
  // its file cannot be read, whose box then shows the picture's alternative text.
  int pictures = 0;
  for (const auto& url : doc->imageURLs()) {
    std::ifstream file(pathOf(url), std::ios::binary);
    std::stringstream data;
    if (file && (data << file.rdbuf())) {
      const std::string path = pathOf(url);
      const bool svg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
      if (doc->setImageData(url, data.str(), svg ? "image/svg+xml" : "")) ++pictures;
    } else {
      doc->setImage(url, nullptr);
    }
  }
  doc->layout(width);
  // As the web view makes them ready off the main thread: rasterised once at the size drawn.
  doc->preparePictures(scale);

  const double shown = std::min(doc->height(), maxHeight);
  kit::GraphicsContext canvas({width, std::max(1.0, shown)}, true, scale);
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    // On white, as the web view draws a page without a background of its own.
    canvas.setFillColor(kit::Color::whiteColor());
    canvas.fillRect({0, 0, width, std::max(1.0, shown)});
    doc->draw(canvas, {0, 0, width, std::max(1.0, shown)});
    draw.push_back(msSince(start));
  }
  if (!cv::imwrite(files[1], kit::uprightBGRA(*canvas.makeImage()))) {
    std::fprintf(stderr, "lacquer-webshot: cannot write %s\n", files[1].c_str());
    return 1;
  }
  nlohmann::ordered_json out = {{"page", files[0]},        {"width", doc->width()},     {"height", doc->height()},
                                {"pictures", pictures},    {"parse_ms", median(parse)}, {"layout_ms", median(layout)},
                                {"draw_ms", median(draw)}, {"drawn_height", shown},     {"cut", doc->truncated()}};
  std::cout << out.dump() << "\n";
  return 0;
}
