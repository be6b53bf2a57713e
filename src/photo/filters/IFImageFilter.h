#pragma once

#include <array>

#include "lq/images/ImagePipeline.h"

namespace iflooks {

// What a look program reads: the picture's texture coordinate and the maps on inputs 1 to 5.
class Sampler {
 public:
  virtual ~Sampler() = default;
  // Map k (1–5) at texture coordinate (x, y), 0–1 each, as red, green, blue on 0–1; black for an
  // input without a map.
  virtual std::array<float, 3> map(int k, float x, float y) const = 0;
};

// A look's program: turns the colour in progress (red, green, blue on 0–1, starting with the
// picture's colour at (tx, ty)) into the look's colour. Alpha is always 1.
using Program = void (*)(std::array<float, 3>& colour, float tx, float ty, const Sampler& maps);

}  // namespace iflooks

// A look filter: the picture on input 0 and up to five maps (curves, lookup tables, vignettes,
// textures) on inputs 1 to 5, run through the look's program pixel by pixel. The output has the
// picture's size and is opaque.
class IFImageFilter : public lq::Filter {
 public:
  explicit IFImageFilter(iflooks::Program program);

  // Stop waiting for input 1 … 5.
  void disableSecondFrameCheck() { disableFrameCheck(1); }
  void disableThirdFrameCheck() { disableFrameCheck(2); }
  void disableFourthFrameCheck() { disableFrameCheck(3); }
  void disableFifthFrameCheck() { disableFrameCheck(4); }
  void disableSixthFrameCheck() { disableFrameCheck(5); }

 protected:
  kit::ImagePtr renderFrame(const std::vector<kit::ImagePtr>& inputs) override;

 private:
  iflooks::Program program_;
};
