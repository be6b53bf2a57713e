#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/graphics/Image.h"

// Writes pictures as an animated GIF file (one global colour table built from all the frames, a
// loop extension, delays in hundredths of a second) and returns its path. A file is written to a
// temporary name and moved into place only once complete: a failure leaves no file behind and any
// older file where it was. Keeps no state between calls.
class CreateGifTool : public kit::Object {
 public:
  // Each picture redrawn at its size in points (scale 1), endless loop. Without a path the file is
  // Documents/gifNail.gif. Nothing (and nothing written) for fewer than two pictures or when the
  // file cannot be written.
  std::optional<std::string> createGifWithImageArray(const std::vector<kit::ImagePtr>& images,
                                                     const std::optional<std::string>& sevePath, float delay);
  // The pictures at their pixel size, 0.1 s a frame, played once; without a path
  // Documents/gif/gifNail.gif.
  std::optional<std::string> createGifWithImageArray(const std::vector<kit::ImagePtr>& images,
                                                     const std::optional<std::string>& sevePath);
  // Documents/animated.gif: each picture redrawn at its size in points, 0.1 s a frame, endless;
  // nothing when it cannot be written ("failed to finalize image destination").
  std::optional<std::string> makeAnimatedGif(const std::vector<kit::ImagePtr>& images);
  // The two resource pictures "test_gif_1" and "test_gif_2" to Documents/gifNail.gif, 0.3 s each.
  std::optional<std::string> createGif();

  // The picture redrawn into a bitmap of `size` points at scale 1.
  kit::ImagePtr scalarImage(const kit::ImagePtr& image, kit::Size toSize);
  // A test frame: white, with a red dot (a tenth of the width across) a quarter of the width from
  // the centre, turned by the angle.
  kit::ImagePtr frameImage(kit::Size size, double radians);
  void drawNialForEachImageItem() {}

  void setItemImageSize(kit::Size size) { itemImageSize_ = size; }

 private:
  std::vector<kit::ImagePtr> redrawn(const std::vector<kit::ImagePtr>& images);

  kit::Size itemImageSize_;
};
