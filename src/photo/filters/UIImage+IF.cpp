/*
 * Makes new pictures from old ones by two routes: drawing through a canvas transform, or working
 * on pixel matrices with OpenCV. The longer resizedImage takes a transform such as
 * transformForOrientation computes; the shorter one starts from upright pixels instead. Cropping
 * relies on imageRotatedByDegrees, after taking the orientation off the picture so that it is
 * applied once.
 */
#include "photo/filters/UIImage+IF.h"

#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"

namespace {

// A value outside the named ones is read as linear. High gives area averaging, which resizedImage
// swaps for cubic when enlarging.
int interpolationOf(int quality) {
  switch (static_cast<kit::InterpolationQuality>(quality)) {
    case kit::InterpolationQuality::None:
      return cv::INTER_NEAREST;
    case kit::InterpolationQuality::Low:
      return cv::INTER_LINEAR;
    case kit::InterpolationQuality::High:
      return cv::INTER_AREA;
    default:
      return cv::INTER_LINEAR;
  }
}

// A canvas side for a computed length: up to the next pixel, forgiving rounding noise.
int canvasSide(double length) {
  // 100.0000001 stays 100 and 100.2 becomes 101; the floor of 1 keeps a thin picture from getting
  // a matrix without pixels.
  return std::max(1, static_cast<int>(std::ceil(length - 1e-6)));
}

}  // namespace

kit::AffineTransform transformForOrientation(const kit::Image& receiver, kit::Size newSize) {
  using O = kit::ImageOrientation;
  const double w = newSize.width, h = newSize.height;
  // A turn about the origin swings the picture off the canvas, so each is paired with the shift
  // that brings it back: a half turn sends (w, h) to (-w, -h), and the shift by (w, h) ends at the
  // origin.
  kit::AffineTransform t = kit::AffineTransform::identity();
  switch (receiver.imageOrientation()) {
    case O::Down:
    case O::DownMirrored:
      t = t.translated(w, h).rotated(M_PI);
      break;
    case O::Left:
    case O::LeftMirrored:
      t = t.translated(w, 0).rotated(M_PI_2);
      break;
    case O::Right:
    case O::RightMirrored:
      t = t.translated(0, h).rotated(-M_PI_2);
      break;
    default:
      break;
  }
  // Mirroring makes x negative, hence another shift. For the left and right cases it is h, because
  // a picture stored sideways has h as its width.
  switch (receiver.imageOrientation()) {
    case O::UpMirrored:
    case O::DownMirrored:
      t = t.translated(w, 0).scaled(-1, 1);
      break;
    case O::LeftMirrored:
    case O::RightMirrored:
      t = t.translated(h, 0).scaled(-1, 1);
      break;
    default:
      break;
  }
  return t;
}

kit::ImagePtr resizedImage(const kit::Image& receiver, kit::Size newSize, const kit::AffineTransform& transform,
                           bool drawTransposed, int quality) {
  const kit::Rect target = kit::Rect{0, 0, newSize.width, newSize.height}.integral();
  const int width = static_cast<int>(target.size.width), height = static_cast<int>(target.size.height);
  if (receiver.isEmpty() || width < 1 || height < 1) return nullptr;
  auto canvas = kit::GraphicsContext::bitmap(width, height);
  canvas->concat(transform);
  canvas->setInterpolationQuality(static_cast<kit::InterpolationQuality>(quality));
  // A picture stored sideways fills the canvas only once turned, so its rectangle has the sides
  // swapped: 300 × 400 for a canvas of 400 × 300.
  const kit::Rect transposed{0, 0, target.size.height, target.size.width};
  canvas->drawRawImage(receiver, drawTransposed ? transposed : target);
  return canvas->makeImage();
}

kit::ImagePtr resizedImage(const kit::Image& receiver, kit::Size newSize, int quality) {
  // The same pixels as drawing through transformForOrientation, computed directly.
  const kit::Rect target = kit::Rect{0, 0, newSize.width, newSize.height}.integral();
  const int width = static_cast<int>(target.size.width);
  const int height = static_cast<int>(target.size.height);
  if (receiver.isEmpty() || width < 1 || height < 1) return nullptr;
  cv::Mat upright = kit::uprightBGRA(receiver);
  int interpolation = interpolationOf(quality);
  // Area averaging only shrinks well; enlarging at high quality is cubic.
  if (interpolation == cv::INTER_AREA && (width > upright.cols || height > upright.rows)) {
    // One growing side is enough: 400 × 300 to 200 × 400 is cubic although the width shrinks.
    interpolation = cv::INTER_CUBIC;
  }
  cv::Mat out;
  if (width == upright.cols && height == upright.rows) {
    out = upright.clone();
  } else {
    cv::resize(upright, out, cv::Size(width, height), 0, 0, interpolation);
  }
  return kit::imageFromMat(out);
}

kit::ImagePtr cropImageWithBounds(const kit::Image& receiver, const kit::Rect& bounds) {
  if (receiver.isEmpty()) return nullptr;
  using O = kit::ImageOrientation;
  // Rewrapping the bare pixels drops the orientation; otherwise imageRotatedByDegrees would apply
  // it as well as the turn below.
  auto stored = kit::imageFromMat(kit::matOf(receiver));
  double degrees = 0;
  switch (receiver.imageOrientation()) {
    case O::Left:
    case O::LeftMirrored:
      degrees = -90;
      break;
    case O::Right:
    case O::RightMirrored:
      degrees = 90;
      break;
    case O::Down:
    case O::DownMirrored:
      degrees = 180;
      break;
    default:
      break;
  }
  auto turned = degrees == 0 ? stored : imageRotatedByDegrees(*stored, degrees);
  const cv::Mat& m = kit::matOf(*turned);
  const kit::Rect r = bounds.integral();
  // The intersection trims bounds that stick out: x 80 and width 50 on a picture 100 wide leave 20
  // columns.
  const cv::Rect cut = cv::Rect(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                                static_cast<int>(r.size.width), static_cast<int>(r.size.height)) &
                       cv::Rect(0, 0, m.cols, m.rows);
  if (cut.empty()) return nullptr;
  return kit::imageFromMat(m(cut).clone());
}

kit::ImagePtr imageRotatedByDegrees(const kit::Image& receiver, double degrees) {
  if (receiver.isEmpty()) return nullptr;
  // Drawn at the picture's size in points into a canvas of scale 1.
  const kit::Size size = receiver.size();
  cv::Mat upright = kit::uprightBGRA(receiver);
  const int width = canvasSide(size.width), height = canvasSide(size.height);
  if (upright.cols != width || upright.rows != height) {
    cv::resize(upright, upright, cv::Size(width, height), 0, 0, cv::INTER_AREA);
  }
  // -90 is -1 turn, which the wrap below makes 3, the counterclockwise case; 450 is 5 turns and
  // becomes case 1.
  const double turns = degrees / 90;
  if (std::abs(turns - std::round(turns)) < 1e-9) {
    // Quarter turns move pixels exactly.
    const int quarter = ((static_cast<int>(std::lround(turns)) % 4) + 4) % 4;
    cv::Mat out;
    switch (quarter) {
      case 0:
        out = upright.clone();
        break;
      case 1:
        cv::rotate(upright, out, cv::ROTATE_90_CLOCKWISE);
        break;
      case 2:
        cv::rotate(upright, out, cv::ROTATE_180);
        break;
      default:
        cv::rotate(upright, out, cv::ROTATE_90_COUNTERCLOCKWISE);
        break;
    }
    return kit::imageFromMat(out);
  }
  const double radians = degrees * M_PI / 180;
  const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  // The sides of the box around the turned picture: 100 × 50 at 30° needs 111.6 × 93.3, so the
  // canvas is 112 × 94.
  const int outWidth = canvasSide(size.width * c + size.height * s);
  const int outHeight = canvasSide(size.width * s + size.height * c);
  // OpenCV turns counter-clockwise for a positive angle with y growing downward.
  cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(upright.cols / 2.0f, upright.rows / 2.0f), -degrees, 1.0);
  // The matrix turns about the old centre; half the growth moves that to the new centre, here 6
  // across and 22 down for 100 × 50 becoming 112 × 94.
  turn.at<double>(0, 2) += (outWidth - upright.cols) / 2.0;
  turn.at<double>(1, 2) += (outHeight - upright.rows) / 2.0;
  cv::Mat out;
  cv::warpAffine(upright, out, turn, cv::Size(outWidth, outHeight), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                 cv::Scalar(0, 0, 0, 0));
  return kit::imageFromMat(out);
}
