#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

// Plays an animated GIF in a plain view: one frame further every interval on a repeating main
// run-loop timer (fired once at creation, so a GIF of several frames shows frame 1 first), the
// frame shown as the layer's contents. The GIF's own delays and loop count are not used. Each
// tick composes one frame from the decoded source; frames are not kept. A file or data that
// cannot be read shows nothing. Leaving the superview stops the timer for good.
class GifView : public kit::View {
 public:
  GifView();
  ~GifView() override;

  virtual void initWithFrame(const kit::Rect& frame, const std::string& filePath, double timeVal);
  // The same for GIF bytes held in memory.
  virtual void initWithFrame(const kit::Rect& frame, const std::vector<unsigned char>& data, double timeVal);
  // Another file: from its first tick, one interval later, frame 1 of it shows. A playing view
  // gets a new timer with the interval; a stopped view stays stopped. An unreadable file leaves
  // the last frame on screen.
  void setFilePath(const std::string& filePath, double timeVal);
  // One tick: the next frame (modulo the frame count) becomes the layer's contents.
  void play();

  size_t index() const { return index_; }
  size_t count() const { return count_; }
  bool isPlaying() const { return timer_ && timer_->isValid(); }

  // Every frame of a GIF file, composed as they show (empty when the file is no GIF). A canvas or
  // frame past the picture limit, or more frames than frame count × canvas pixels allows, gives
  // no frames (reported); sizes are judged before their pixels are allocated.
  static std::vector<kit::ImagePtr> framesOfFile(const std::string& path,
                                                 int64_t maxAnimationPixels = kit::limits::kAnimationPixels);

  struct Source;

 protected:
  void willMoveToSuperview(kit::View* newSuperview) override;

 private:
  void open(std::unique_ptr<Source> source);
  void schedule(double timeVal);

  std::unique_ptr<Source> gif_;
  size_t index_ = 0;
  size_t count_ = 0;
  std::shared_ptr<kit::Timer> timer_;
};
