#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

// Plays an animated GIF in a plain view: the frames of the file, one after another at a fixed
// interval on a repeating main run-loop timer (advanced once at creation), shown as the layer's
// contents. A file that cannot be read gives no frames and shows nothing. Leaving the superview
// stops the timer.
class GifView : public kit::View {
 public:
  ~GifView() override;

  virtual void initWithFrame(const kit::Rect& frame, const std::string& filePath, double timeVal);
  void setFilePath(const std::string& filePath, double timeVal);

  const std::vector<kit::ImagePtr>& frames() const { return frames_; }
  size_t currentIndex() const { return index_; }
  bool isPlaying() const { return timer_ && timer_->isValid(); }

  // The frames of a GIF file, composed as they show (empty when the file is no GIF). A canvas or
  // frame past the picture limit, or more frames than frame count × canvas pixels allows, gives
  // no frames (reported); sizes are judged before their pixels are allocated.
  static std::vector<kit::ImagePtr> framesOfFile(const std::string& path,
                                                 int64_t maxAnimationPixels = kit::limits::kAnimationPixels);

 protected:
  void willMoveToSuperview(kit::View* newSuperview) override;

 private:
  void play(double timeVal);
  void tick();

  std::vector<kit::ImagePtr> frames_;
  size_t index_ = 0;
  bool started_ = false;
  std::shared_ptr<kit::Timer> timer_;
};
