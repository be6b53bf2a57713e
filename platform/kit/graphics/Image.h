#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/Geometry.h"

namespace kit {

// The platform's orientation tags, numbered as the platform numbers them.
enum class ImageOrientation : int {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
  UpMirrored = 4,
  DownMirrored = 5,
  LeftMirrored = 6,
  RightMirrored = 7,
};

// How the middle of a resizable image fills a larger rectangle.
enum class ImageResizingMode : int { Tile = 0, Stretch = 1 };

class Image;
using ImagePtr = std::shared_ptr<const Image>;

// Width and height in pixels, as encoded bytes declare them.
struct PixelSize {
  int64_t width = 0, height = 0;
};
// The size that encoded bytes (PNG, JPEG, GIF, BMP, WebP, TIFF) declare in their header, read
// without decoding; nothing for other formats or a damaged header.
std::optional<PixelSize> encodedPixelSize(std::string_view data);
// The size in points, at `scale` pixels a point, of the picture `Image::imageWithData` makes of the
// bytes, read from their header without decoding (a JPEG's turned by its EXIF orientation);
// nothing when the header cannot be read or declares more than limits::kImagePixels.
std::optional<Size> encodedImageSize(std::string_view data, double scale = 1);

// An immutable picture: BGRA pixels (8 bits, straight alpha) with a scale and an orientation.
// Its pixels are reached through kit/ImageCV.h, so that this header stays light.
class Image {
 public:
  struct Storage;

  Image(std::shared_ptr<const Storage> storage, double scale, ImageOrientation orientation);

  // A picture from encoded bytes (JPEG, PNG, GIF, BMP, WebP, TIFF); the EXIF orientation of a
  // JPEG becomes the orientation tag and the stored pixels stay as encoded. nullptr when the
  // bytes are not a picture, or when their header declares more than limits::kImagePixels
  // (refused, and reported, before anything is decoded).
  static ImagePtr imageWithData(std::string_view data, double scale = 1);
  // The same picture decoded no larger than it needs to be drawn `drawn` pixels large (either way
  // round): a JPEG at a half, a quarter or an eighth of its sides, a PNG (not interlaced) reduced by
  // whole blocks of its pixels as its rows are read, with its scale divided as its sides are, so
  // that its size in points stays the whole picture's; other pictures whole.
  static ImagePtr imageWithData(std::string_view data, double scale, PixelSize drawn);
  // A picture file; a name ending in "@2x"/"@3x" gives that scale.
  static ImagePtr imageWithContentsOfFile(const std::string& path);
  // A picture of the resource bundle by name, with the "@2x"/"@3x" rule. nullptr when missing.
  static ImagePtr imageNamed(const std::string& name);
  // The same pixels with another scale and orientation.
  static ImagePtr imageWithImage(const Image& image, double scale, ImageOrientation orientation);
  // An animated picture: the frames in order, shown over `duration` seconds (0: 1/30 s per frame).
  // Its size, scale and pixels are those of the first frame. nullptr for no frames.
  static ImagePtr animatedImageWithImages(std::vector<ImagePtr> images, double duration);

  // Size in points as shown: the stored pixels turned by the orientation, divided by the scale.
  Size size() const;
  double scale() const { return scale_; }
  ImageOrientation imageOrientation() const { return orientation_; }
  // Size of the stored pixels, before the orientation.
  int pixelWidth() const;
  int pixelHeight() const;
  bool isEmpty() const { return pixelWidth() == 0 || pixelHeight() == 0; }

  // Resizable images: the caps (in points) are drawn unscaled, the middle fills the rest.
  ImagePtr resizableImageWithCapInsets(const EdgeInsets& insets,
                                       ImageResizingMode mode = ImageResizingMode::Tile) const;
  // The older form: the column at `leftCapWidth` and the row at `topCapHeight` are stretched
  // (0 leaves that direction unstretched: the whole picture is scaled along it).
  ImagePtr stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const;
  const EdgeInsets& capInsets() const { return capInsets_; }
  ImageResizingMode resizingMode() const { return resizingMode_; }
  bool isResizable() const { return resizable_; }
  int leftCapWidth() const { return leftCap_; }
  int topCapHeight() const { return topCap_; }

  // The frames of an animated picture (empty for a still one) and their total duration.
  const std::vector<ImagePtr>& images() const { return frames_; }
  double duration() const { return duration_; }

  const std::shared_ptr<const Storage>& storage() const { return storage_; }

 private:
  std::shared_ptr<const Storage> storage_;
  double scale_ = 1;
  ImageOrientation orientation_ = ImageOrientation::Up;
  EdgeInsets capInsets_;
  ImageResizingMode resizingMode_ = ImageResizingMode::Tile;
  bool resizable_ = false;
  int leftCap_ = 0, topCap_ = 0;
  std::vector<ImagePtr> frames_;
  double duration_ = 0;
};

// The encoded bytes of a picture. JPEG keeps the orientation as its EXIF tag; transparent pixels
// come out over black. `quality` runs from 0 (smallest) to 1 (best). PNG is written upright (the
// orientation applied), with its alpha. nullopt for an empty picture.
std::optional<std::string> jpegRepresentation(const Image& image, double quality);
std::optional<std::string> pngRepresentation(const Image& image);
// Writes the PNG of the picture to a file (atomically); false when it cannot.
bool writePNG(const Image& image, const std::string& path);

}  // namespace kit
