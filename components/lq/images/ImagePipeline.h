#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/graphics/Image.h"
#include "kit/views/View.h"

namespace lq {

// The image-filter pipeline, on the CPU: picture sources push frames to targets; filters take up
// to six numbered inputs, render once every awaited input has a frame and push the result on.
// All processing is serialised by one lock (the pipeline's processing queue); a render runs on
// the thread that pushed the frame that completed its inputs. Frames are BGRA pictures.

class ImageInput;

// Something that pushes frames to targets, each target at an input index of its own.
class ImageOutput {
 public:
  virtual ~ImageOutput();

  // Links the target at its next free input.
  void addTarget(const std::shared_ptr<ImageInput>& target);
  void addTarget(const std::shared_ptr<ImageInput>& target, int index);
  void removeTarget(const std::shared_ptr<ImageInput>& target);
  virtual void removeAllTargets();
  std::vector<std::shared_ptr<ImageInput>> targets() const;

  // The next rendered frame is kept for imageFromCurrentFramebuffer().
  void useNextFrameForImageCapture();
  // The kept frame: waits (real time, up to the capture time-out) for the armed frame to be
  // rendered; nullptr on time-out or when nothing was armed.
  kit::ImagePtr imageFromCurrentFramebuffer();

  // The capture time-out in seconds (3 by default).
  static double captureTimeout();
  static void setCaptureTimeoutForTests(double seconds);

 protected:
  // Hands a frame to every target and to an armed capture.
  void pushFrame(const kit::ImagePtr& frame);
  virtual void didAddTarget(const std::shared_ptr<ImageInput>& target, int index);

 private:
  struct Link {
    std::shared_ptr<ImageInput> target;
    int index;
  };
  std::vector<Link> links_;
  bool captureArmed_ = false;
  kit::ImagePtr captured_;
};

// Something that receives frames at numbered inputs.
class ImageInput {
 public:
  virtual ~ImageInput() = default;
  virtual void newFrame(const kit::ImagePtr& frame, int index) = 0;
  // The input a source linked without an index takes.
  virtual int nextAvailableTextureIndex() const { return 0; }
  // An output was linked to, or unlinked from, that input.
  virtual void linkInput(int /*index*/, bool /*linked*/) {}
};

// The serial processing lock: everything that renders holds it.
std::recursive_mutex& processingLock();

// A still picture as a source. processImage() pushes it to every target; a target linked after
// that receives it at once, until removeAllTargets() makes the source unprocessed again.
class Picture : public ImageOutput {
 public:
  explicit Picture(kit::ImagePtr image);
  // False for a missing or empty picture: nothing is pushed.
  bool processImage();
  void removeAllTargets() override;
  bool hasProcessedImage() const { return processed_; }
  const kit::ImagePtr& image() const { return image_; }

 protected:
  void didAddTarget(const std::shared_ptr<ImageInput>& target, int index) override;

 private:
  kit::ImagePtr image_;
  bool processed_ = false;
};

// A filter with up to six inputs. It renders when each of its inputs has received a frame since
// the last render; an input whose frame check is off is not waited for and lends the frame it
// last received (or none). A source linked without an index takes the input after the highest one
// in use. A zero-size frame frees its input (frame and link) and is not counted.
class Filter : public ImageOutput, public ImageInput {
 public:
  static constexpr int kMaxInputs = 6;

  explicit Filter(int inputCount = 1);

  void newFrame(const kit::ImagePtr& frame, int index) override;
  int nextAvailableTextureIndex() const override;
  void linkInput(int index, bool linked) override;

  // Input `index` is (not) waited for.
  void disableFrameCheck(int index, bool disabled = true);
  bool isFrameCheckDisabled(int index) const;
  bool hasReceivedFrame(int index) const;
  bool hasFrame(int index) const;
  bool isInputLinked(int index) const;
  int inputCount() const { return inputCount_; }
  // Renders done so far.
  int renderCount() const { return renderCount_; }

 protected:
  // The output frame for the inputs (input 0 first; absent inputs are nullptr).
  virtual kit::ImagePtr renderFrame(const std::vector<kit::ImagePtr>& inputs) = 0;

 private:
  struct InputSlot {
    kit::ImagePtr frame;
    bool received = false;
    bool linked = false;
    bool checkDisabled = false;
  };
  bool readyToRender() const;
  int inputCount_;
  std::array<InputSlot, kMaxInputs> inputs_;
  int renderCount_ = 0;
};

// Passes input 0 through unchanged.
class PassthroughFilter : public Filter {
 protected:
  kit::ImagePtr renderFrame(const std::vector<kit::ImagePtr>& inputs) override;
};

// A Gaussian blur: radius in pixels and the spacing of its samples in texels.
class GaussianBlurFilter : public Filter {
 public:
  double blurRadiusInPixels() const { return blurRadiusInPixels_; }
  void setBlurRadiusInPixels(double radius) { blurRadiusInPixels_ = radius; }
  double texelSpacingMultiplier() const { return texelSpacingMultiplier_; }
  void setTexelSpacingMultiplier(double spacing) { texelSpacingMultiplier_ = spacing; }

 protected:
  kit::ImagePtr renderFrame(const std::vector<kit::ImagePtr>& inputs) override;

 private:
  double blurRadiusInPixels_ = 2.0;
  double texelSpacingMultiplier_ = 1.0;
};

// The edge-preserving (bilateral) blur: a Gaussian blur whose samples weigh less the more their
// colour differs; the distance normalisation factor sets how fast (larger keeps edges sharper).
class BilateralFilter : public GaussianBlurFilter {
 public:
  BilateralFilter();
  double distanceNormalizationFactor() const { return distanceNormalizationFactor_; }
  void setDistanceNormalizationFactor(double factor) { distanceNormalizationFactor_ = factor; }

 protected:
  kit::ImagePtr renderFrame(const std::vector<kit::ImagePtr>& inputs) override;

 private:
  double distanceNormalizationFactor_ = 8.0;
};

// A view showing the last frame it received (as its layer's contents, stretched over its bounds),
// set on the main run loop.
class PipelineView : public kit::View, public ImageInput {
 public:
  void newFrame(const kit::ImagePtr& frame, int index) override;
  const kit::ImagePtr& lastFrame() const { return lastFrame_; }

 private:
  kit::ImagePtr lastFrame_;
};

}  // namespace lq
