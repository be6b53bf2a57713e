/*
 * Draws QR and Interleaved 2 of 5 codes as black rectangles on a white single-channel picture, and
 * pastes such a picture into a colour frame. Both drawings count in modules or narrow bars and
 * scale to pixels at the end.
 */
#include "support/CodePictures.h"

#include <qrencode.h>

#include <opencv2/imgproc.hpp>
#include <stdexcept>

namespace lqtest {

cv::Mat drawQRCode(const std::string& text, int moduleSize) {
  QRcode* code =
      QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M);
  if (!code) throw std::runtime_error("qrencode failed");
  // The smallest symbol is 21 modules wide, so at 6 pixels a module the picture is (21 + 8) * 6 =
  // 174 pixels square.
  const int quiet = 4, n = code->width + 2 * quiet;
  cv::Mat out(n * moduleSize, n * moduleSize, CV_8UC1, cv::Scalar(255));
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // The lowest bit of a libqrencode module is its colour, 1 for black; the higher bits
      // describe its role.
      if (code->data[y * code->width + x] & 1) {
        out(cv::Rect((x + quiet) * moduleSize, (y + quiet) * moduleSize, moduleSize, moduleSize)).setTo(0);
      }
    }
  }
  QRcode_free(code);
  return out;
}

cv::Mat drawInterleaved2of5(const std::string& digits, int narrow, int height) {
  static const char* kPatterns[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                      "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
  std::string elements = "nnnn";  // start: bar, space, bar, space
  // The first digit of a pair gives the bars, the second the spaces: "12" becomes wnnwnnnnww. An
  // odd last digit is dropped, and other characters would index outside the table.
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    const char* bars = kPatterns[digits[i] - '0'];
    const char* spaces = kPatterns[digits[i + 1] - '0'];
    for (int k = 0; k < 5; ++k) elements += std::string{bars[k], spaces[k]};
  }
  elements += "wnn";  // stop: wide bar, space, bar
  const int quiet = 10 * narrow;
  int width = 2 * quiet;
  for (char e : elements) width += e == 'w' ? 3 * narrow : narrow;
  cv::Mat out(height, width, CV_8UC1, cv::Scalar(255));
  int x = quiet;
  bool bar = true;
  for (char e : elements) {
    const int w = e == 'w' ? 3 * narrow : narrow;
    if (bar) out(cv::Rect(x, 0, w, height)).setTo(0);
    x += w;
    bar = !bar;
  }
  return out;
}

void pasteGrey(cv::Mat& bgraFrame, const cv::Mat& grey, int x, int y) {
  cv::Mat bgra;
  cv::cvtColor(grey, bgra, cv::COLOR_GRAY2BGRA);
  bgra.copyTo(bgraFrame(cv::Rect(x, y, grey.cols, grey.rows)));
}

}  // namespace lqtest
