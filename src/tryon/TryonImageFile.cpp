/*
 * Loads picture files as four-channel 8-bit images and saves images, with OpenCV exceptions turned
 * into null or false.
 */
#include "tryon/TryonImageFile.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/FileSystem.h"
#include "kit/ImageCV.h"

kit::ImagePtr tryonImageWithContentsOfFile(const std::string& path) {
  if (path.empty() || !kit::fs::exists(path) || kit::fs::isDirectory(path)) return nullptr;
  cv::Mat m;
  try {
    // IMREAD_UNCHANGED keeps the alpha channel; it also keeps grey and 16-bit data as stored, so
    // both are converted below.
    m = cv::imread(path, cv::IMREAD_UNCHANGED);
  } catch (const cv::Exception&) {
    return nullptr;
  }
  if (m.empty()) return nullptr;
  if (m.depth() != CV_8U) {
    cv::Mat scaled;
    // Dividing by 257 fits the full 16-bit range into a byte: 65535 / 257 = 255.
    m.convertTo(scaled, CV_8U, m.depth() == CV_16U ? 1.0 / 257 : 1.0);
    m = scaled;
  }
  cv::Mat bgra;
  switch (m.channels()) {
    case 1:
      cv::cvtColor(m, bgra, cv::COLOR_GRAY2BGRA);
      break;
    case 3:
      cv::cvtColor(m, bgra, cv::COLOR_BGR2BGRA);
      break;
    case 4:
      bgra = m;
      break;
    default:
      return nullptr;
  }
  return kit::imageFromMat(bgra);
}

bool tryonWritePNG(const kit::Image& image, const std::string& path) {
  try {
    return cv::imwrite(path, kit::matOf(image));
  } catch (const cv::Exception&) {
    return false;
  }
}
