// The nails of the beautify page drawn onto a photo at the photo's own resolution: each nail mapped
// from the aspect-fit photo view to the photo, scaled and turned about its centre as shown.
#include <cmath>

#include "kit/controls/ImageView.h"
#include "kit/graphics/GraphicsContext.h"
#include "photo/editing/VZFilterViewController.h"

namespace {

// The one mode that is compared; getScaleRateWithImageSize and getTranslatePositionWithImageSize
// treat every other value as aspect fit.
constexpr int64_t kAspectFill = 2;
constexpr int64_t kAspectFit = 1;

// The view is wider than the image (equal ratios count as not wider); ratios in float.
bool wider(kit::Size image, kit::Size view) {
  // Both heights must be non-zero. A 375 x 464 view (0.808) is wider than a 1200 x 1600 photo
  // (0.75).
  const float viewRatio = static_cast<float>(view.width) / static_cast<float>(view.height);
  const float imageRatio = static_cast<float>(image.width) / static_cast<float>(image.height);
  return viewRatio > imageRatio;
}

// The image fills the view's height: shift x by the half band (or crop), scale by Ih / Vh.
kit::Point byHeight(kit::Size image, kit::Size view, kit::Point p) {
  const float rate = static_cast<float>(image.height) / static_cast<float>(view.height);
  const float shown =
      static_cast<float>(image.width) * (static_cast<float>(view.height) / static_cast<float>(image.height));
  // Negative for a band beside the image, positive for a crop. Photo 1200 x 1600 in view 375 x
  // 464: shown width 348, half = -13.5, so x = 100 becomes 86.5 * 3.448, about 298, and y = 232
  // becomes 800.
  const float half = (shown - static_cast<float>(view.width)) * 0.5f;
  const float x = static_cast<float>(p.x) + half;
  return {static_cast<double>(x * rate), static_cast<double>(static_cast<float>(p.y) * rate)};
}

// The image fills the view's width: shift y by the half band (or crop), scale by Iw / Vw.
kit::Point byWidth(kit::Size image, kit::Size view, kit::Point p) {
  const float rate = static_cast<float>(image.width) / static_cast<float>(view.width);
  const float shown =
      static_cast<float>(image.height) * (static_cast<float>(view.width) / static_cast<float>(image.width));
  // Photo 1600 x 1200 in view 375 x 464: shown height 281.25, half = -91.375, so the view's
  // middle, y = 232, becomes 140.625 * 4.267 = 600, the photo's middle.
  const float half = (shown - static_cast<float>(view.height)) * 0.5f;
  const float y = static_cast<float>(p.y) + half;
  return {static_cast<double>(static_cast<float>(p.x) * rate), static_cast<double>(y * rate)};
}

}  // namespace

float VZFilterViewController::getScaleRateWithImageSize(kit::Size imageSize, kit::Size imageViewSize,
                                                        int64_t contentMode) {
  if (contentMode == kAspectFill) return getScaleRateWithImageSize(imageSize, imageViewSize);
  // Photo pixels per view point. Fit takes the larger of the two side ratios: for 1200 x 1600 in
  // 375 x 464 that is 1600 / 464 = 3.448, not 1200 / 375 = 3.2.
  return wider(imageSize, imageViewSize)
             ? static_cast<float>(imageSize.height) / static_cast<float>(imageViewSize.height)
             : static_cast<float>(imageSize.width) / static_cast<float>(imageViewSize.width);
}

float VZFilterViewController::getScaleRateWithImageSize(kit::Size imageSize, kit::Size imageViewSize) {
  // Fill takes the opposite side from fit, the smaller ratio: 3.2 for the same sizes.
  return wider(imageSize, imageViewSize)
             ? static_cast<float>(imageSize.width) / static_cast<float>(imageViewSize.width)
             : static_cast<float>(imageSize.height) / static_cast<float>(imageViewSize.height);
}

kit::Point VZFilterViewController::getTranslatePositionWithImageSize(kit::Size imageSize, kit::Size imageViewSize,
                                                                     kit::Point originPosition, int64_t contentModle) {
  if (contentModle == kAspectFill) return getTranslatePositionWithImageSize(imageSize, imageViewSize, originPosition);
  // The side chosen here must agree with the one in getScaleRateWithImageSize, or nails would be
  // placed at one scale and sized at another.
  return wider(imageSize, imageViewSize) ? byHeight(imageSize, imageViewSize, originPosition)
                                         : byWidth(imageSize, imageViewSize, originPosition);
}

kit::Point VZFilterViewController::getTranslatePositionWithImageSize(kit::Size imageSize, kit::Size imageViewSize,
                                                                     kit::Point originPosition) {
  // Under fill a wider view is filled by the image's width and the excess height is cropped, hence
  // the swapped helpers.
  return wider(imageSize, imageViewSize) ? byWidth(imageSize, imageViewSize, originPosition)
                                         : byHeight(imageSize, imageViewSize, originPosition);
}

kit::Size VZFilterViewController::getTranslateSizeWithImageSize(kit::Size imageSize, kit::Size imageViewSize,
                                                                kit::Size originSize, int64_t contentMode) {
  const float rate = getScaleRateWithImageSize(imageSize, imageViewSize, contentMode);
  return {static_cast<double>(static_cast<float>(originSize.width) * rate),
          static_cast<double>(static_cast<float>(originSize.height) * rate)};
}

kit::Size VZFilterViewController::getTranslateSizeWithImageSize(kit::Size imageSize, kit::Size imageViewSize,
                                                                kit::Size originSize) {
  return getTranslateSizeWithImageSize(imageSize, imageViewSize, originSize, kAspectFill);
}

float VZFilterViewController::halfDiagonalLengthWithWidth(float width, float height) {
  const float w2 = width * width, h2 = height * height;
  // Distance from a nail's centre to its corner: 60 x 80 gives sqrt(900 + 1600) = 50.
  return static_cast<float>(std::sqrt(static_cast<double>(w2) / 4 + static_cast<double>(h2) / 4));
}

float VZFilterViewController::programWithWidth(float width, float height) {
  const float d = halfDiagonalLengthWithWidth(width, height);
  if (d == 0) return static_cast<float>(M_PI_2);  // a nail of no size has no corner
  // Angle from the centre to the upper left corner, with y counted upwards. For 60 x 80 it is
  // acos(-30 / 50), about 2.21 radians.
  return static_cast<float>(std::acos((0 - width * 0.5) / d));
}

kit::Point VZFilterViewController::getTranslateCornerPositionWithScaleRate(float scaleRate, kit::Size layerSize,
                                                                           float transformAngle) {
  const auto w = static_cast<float>(layerSize.width), h = static_cast<float>(layerSize.height);
  const float d = halfDiagonalLengthWithWidth(w, h);
  const float theta = programWithWidth(w, h);
  const double reach = static_cast<double>(d) * scaleRate;
  // Offset from the nail's centre to its turned upper left corner, in photo pixels; the minus sign
  // turns y downwards again. For 60 x 80 at rate 2, reach is 100: angle 0 gives (-60, -80), a
  // quarter turn gives (80, -60).
  return {reach * std::cos(theta - transformAngle), -(reach * std::sin(theta - transformAngle))};
}

kit::ImagePtr VZFilterViewController::saveImageWithUIImage(const kit::ImagePtr& image) {
  if (!image || image->isEmpty()) return nullptr;
  const kit::Size I = image->size();
  // Without a photo view the photo's own size stands in, which makes the mapping one to one.
  const kit::Size V = filterImageView_ ? filterImageView_->bounds().size : I;
  kit::GraphicsContext canvas(I, false, 1);
  canvas.drawImage(*image, kit::Rect{0, 0, I.width, I.height});
  // A view without area would mean dividing by zero; the photo is then returned without nails.
  if (V.width > 0 && V.height > 0) {
    // Drawn in list order, so later nails cover earlier ones, in the order createNailGif adds
    // their views.
    for (const VZNailRecord& nail : nailsInfoArray_) {
      if (!nail.image) continue;
      // nail.position is taken as the centre. A 60 x 80 nail at (100, 232), unturned, on a 1200 x
      // 1600 photo shown in 375 x 464: T is about (298, 800), C (-103, -138) and D 207 x 276, so
      // its corner lands near (195, 662).
      const kit::Point T = getTranslatePositionWithImageSize(I, V, nail.position, kAspectFit);
      const float r = getScaleRateWithImageSize(I, V, kAspectFit);
      const kit::Point C = getTranslateCornerPositionWithScaleRate(r, nail.endScaleSize, nail.endDeltaAngle);
      const kit::Size D = getTranslateSizeWithImageSize(I, V, nail.endScaleSize, kAspectFit);
      // Save and restore keep one nail's shift and turn from carrying over to the next.
      canvas.save();
      canvas.translate(T.x, T.y);
      canvas.translate(C.x, C.y);
      // Turning comes after both shifts: C already allows for the angle, so the picture turns
      // about its corner and its centre still falls on T.
      canvas.rotate(nail.endDeltaAngle);
      canvas.drawImage(*nail.image, kit::Rect{0, 0, D.width, D.height});
      canvas.restore();
    }
  }
  return canvas.makeImage();
}
