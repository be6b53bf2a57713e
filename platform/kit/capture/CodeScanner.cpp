/*
 * Finds codes in a BGRA frame with ZBar. A scan clips the normalised crop to whole pixels, turns
 * just that part grey, lends the grey pixels to ZBar and maps the symbols it finds back to the
 * whole frame's normalised space. The ZBar scanner and the grey buffer live in Impl and are reused
 * from scan to scan, so what setSymbology sets holds for later scans.
 */
#include "kit/capture/CodeScanner.h"

#include <zbar.h>

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace kit {

struct CodeScanner::Impl {
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  cv::Mat grey;
  ~Impl() { zbar::zbar_image_scanner_destroy(scanner); }
};

CodeScanner::CodeScanner() : impl_(std::make_unique<Impl>()) {}

CodeScanner::~CodeScanner() = default;

bool CodeScanner::setSymbology(int symbology, int config, int value) {
  return zbar::zbar_image_scanner_set_config(impl_->scanner, zbar::zbar_symbol_type_t(symbology),
                                             zbar::zbar_config_t(config), value) == 0;
}

std::vector<CodeSymbol> CodeScanner::scan(const uint8_t* bgra, int width, int height, size_t stride, const Rect& crop) {
  if (!bgra || width <= 0 || height <= 0 || stride < size_t(width) * 4) return {};
  // The crop in pixels, clipped to the frame.
  const int x0 = std::clamp(int(std::floor(crop.minX() * width)), 0, width);
  // Floor at the start and ceil at the end keep each row the crop touches: 0.25 to 0.75 of 101
  // rows is 25.25 to 75.75, so rows 25 up to 76, 51 in all.
  const int y0 = std::clamp(int(std::floor(crop.minY() * height)), 0, height);
  const int x1 = std::clamp(int(std::ceil(crop.maxX() * width)), 0, width);
  const int y1 = std::clamp(int(std::ceil(crop.maxY() * height)), 0, height);
  if (x1 - x0 < 1 || y1 - y0 < 1) return {};
  const cv::Mat rows(height, width, CV_8UC4, const_cast<uint8_t*>(bgra), stride);
  cv::cvtColor(rows(cv::Rect(x0, y0, x1 - x0, y1 - y0)), impl_->grey, cv::COLOR_BGRA2GRAY);
  const cv::Mat& g = impl_->grey;

  zbar::zbar_image_t* image = zbar::zbar_image_create();
  zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image, unsigned(g.cols), unsigned(g.rows));
  // With no cleanup handler the pixels stay owned by grey, which must not change until the image
  // is destroyed.
  zbar::zbar_image_set_data(image, g.data, size_t(g.cols) * g.rows, nullptr);
  std::vector<CodeSymbol> found;
  if (zbar::zbar_scan_image(impl_->scanner, image) > 0) {
    for (auto* s = zbar::zbar_image_first_symbol(image); s; s = zbar::zbar_symbol_next(s)) {
      CodeSymbol c;
      c.type = int(zbar::zbar_symbol_get_type(s));
      c.text.assign(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s));
      // The span starts inside out, so the first corner sets both ends.
      double minX = 1, minY = 1, maxX = 0, maxY = 0;
      for (unsigned i = 0, n = zbar::zbar_symbol_get_loc_size(s); i < n; ++i) {
        // ZBar counts from the crop's corner: with x0 = 160 and a width of 640, its x of 40
        // becomes 200 / 640 = 0.3125.
        const Point p{double(x0 + zbar::zbar_symbol_get_loc_x(s, i)) / width,
                      double(y0 + zbar::zbar_symbol_get_loc_y(s, i)) / height};
        c.corners.push_back(p);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
      }
      if (!c.corners.empty()) c.bounds = {minX, minY, maxX - minX, maxY - minY};
      found.push_back(std::move(c));
    }
  }
  zbar::zbar_image_destroy(image);
  return found;
}

}  // namespace kit
