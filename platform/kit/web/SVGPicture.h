#pragma once

#include <memory>
#include <string_view>

#include "kit/core/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

// An SVG picture of a page, drawn as vectors on cairo. It loads nothing outside its own bytes.
class SVGPicture {
 public:
  // nullptr when the bytes are not an SVG document that reads. `userStyleSheet` (CSS) styles the
  // picture below its own style sheets and attributes, as a reader's style sheet does.
  static std::shared_ptr<SVGPicture> fromData(std::string_view data, std::string_view userStyleSheet = {});
  // Whether the bytes look like SVG markup (an <svg> root near the start).
  static bool looksLikeSVG(std::string_view data);
  ~SVGPicture();
  SVGPicture(const SVGPicture&) = delete;
  SVGPicture& operator=(const SVGPicture&) = delete;

  // The size it declares in CSS pixels; from its viewBox when it declares none.
  Size size() const { return size_; }
  // The whole picture drawn into a surface of its own of `width` × `height` pixels, or nullptr
  // where the library gives up on it (past its limits on the elements it references and draws,
  // a picture it cannot draw) or the surface cannot be made: a canvas it gives up on is left in
  // a state of the library's, so it never draws into the caller's. A picture whose references
  // instance more elements than the library's limit is given up on at once, without the seconds
  // the library takes to find it so. The caller owns the surface.
  cairo_surface_t* rasterize(int width, int height) const;

 private:
  struct Handle;
  SVGPicture() = default;
  std::unique_ptr<Handle> handle_;
  Size size_;
  bool pastLimits_ = false;
};

}  // namespace kit
