/*
 * Plays a GIF by composing one frame per timer tick instead of keeping them all as pictures. Both
 * initializers open the source, schedule the timer and call play, which advances index_, asks
 * Source for that frame and hands it to the layer. Source keeps a running canvas, because a GIF
 * frame may cover just part of the picture and build on the frames before it.
 */
#include "ui/photo/GifView.h"

#include <limits>
#include <opencv2/core.hpp>
#include <optional>
#include <string_view>

#include "kit/core/Log.h"
#include "kit/graphics/Gif.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"

// The decoded GIF (kit::gif's frames) and the canvas composed up to the frame shown last.
struct GifView::Source {
  kit::gif::Animation gif;

  cv::Mat canvas;
  cv::Mat beforeLast;  // the canvas before the last composed frame (dispose-to-previous)
  size_t next = 0;     // the frame the canvas composes next
  bool composedAny = false;

  explicit Source(kit::gif::Animation animation) : gif(std::move(animation)) {}

  // beforeLast may keep an old canvas here, but with composedAny false it is not read before the
  // next frame replaces it.
  void restart() {
    canvas = cv::Mat(gif.height, gif.width, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    next = 0;
    composedAny = false;
  }

  // Composes frames up to `index` onto the canvas and returns a picture of it.
  kit::ImagePtr frameAt(size_t index) {
    if (index >= gif.frames.size()) return nullptr;
    // The canvas can only move forward. With next at 3, asking for frame 3 draws one frame, while
    // asking for 0 to 2 starts again from an empty canvas.
    if (canvas.empty() || index < next) restart();
    while (next <= index) {
      // A frame is disposed of just before its successor is drawn, not after its own drawing, or
      // the returned picture would lack it.
      if (composedAny) disposeOf(gif.frames[next - 1]);
      const kit::gif::Frame& f = gif.frames[next];
      // Saved before drawing, and as a clone, since a plain cv::Mat assignment shares its pixels
      // and would change with the canvas.
      beforeLast = f.disposal == kit::gif::Disposal::Previous ? canvas.clone() : cv::Mat();
      kit::gif::draw(f, canvas.data, canvas.cols, canvas.rows, canvas.step);
      composedAny = true;
      ++next;
    }
    // The clone keeps a picture already handed out from changing when later frames are drawn.
    return kit::imageFromMat(canvas.clone());
  }

 private:
  void disposeOf(const kit::gif::Frame& f) {
    if (f.disposal == kit::gif::Disposal::Background) {
      // The frame's rectangle is clipped to the canvas, as OpenCV rejects a region that reaches
      // outside the matrix.
      canvas(cv::Rect(f.left, f.top, f.width, f.height) & cv::Rect(0, 0, gif.width, gif.height))
          .setTo(cv::Scalar(0, 0, 0, 0));
    } else if (f.disposal == kit::gif::Disposal::Previous && !beforeLast.empty()) {
      // The two share pixels from here until frameAt replaces beforeLast, which it does before
      // drawing again.
      canvas = beforeLast;
    }
  }
};

namespace {

std::unique_ptr<GifView::Source> sourceOf(std::optional<kit::gif::Animation> gif) {
  return gif ? std::make_unique<GifView::Source>(std::move(*gif)) : nullptr;
}

std::unique_ptr<GifView::Source> readFile(const std::string& path, int64_t budget) {
  const auto bytes = kit::fs::readFile(path);
  return bytes ? sourceOf(kit::gif::read(*bytes, std::numeric_limits<size_t>::max(), budget)) : nullptr;
}

std::unique_ptr<GifView::Source> readData(const std::vector<unsigned char>& data) {
  return sourceOf(kit::gif::read(std::string_view(reinterpret_cast<const char*>(data.data()), data.size())));
}

}  // namespace

GifView::GifView() = default;

GifView::~GifView() {
  kit::logInfo("dealloc");
  if (timer_) timer_->invalidate();
}

void GifView::initWithFrame(const kit::Rect& frame, const std::string& filePath, double timeVal) {
  kit::View::initWithFrame(frame);
  open(readFile(filePath, kit::limits::kAnimationPixels));
  schedule(timeVal);
  play();
}

void GifView::initWithFrame(const kit::Rect& frame, const std::vector<unsigned char>& data, double timeVal) {
  kit::View::initWithFrame(frame);
  open(readData(data));
  schedule(timeVal);
  play();
}

void GifView::open(std::unique_ptr<Source> source) {
  gif_ = std::move(source);
  index_ = 0;
  count_ = gif_ ? gif_->gif.frames.size() : 0;
}

void GifView::setFilePath(const std::string& filePath, double timeVal) {
  open(readFile(filePath, kit::limits::kAnimationPixels));
  if (isPlaying()) schedule(timeVal);
}

void GifView::schedule(double timeVal) {
  if (timer_) timer_->invalidate();
  // An interval of zero or less becomes 0.1 s. The weak reference keeps the repeating timer from
  // holding the view alive, and a tick that finds the view gone ends the timer.
  timer_ = kit::Timer::scheduled(timeVal > 0 ? timeVal : 0.1, true, [weak = weakSelf<GifView>()](kit::Timer& t) {
    if (auto self = weak.lock())
      self->play();
    else
      t.invalidate();
  });
}

void GifView::play() {
  // Advances before showing: with 3 frames the indexes run 1, 2, 0, 1. The check avoids a modulo
  // by zero when nothing was decoded.
  index_ = count_ > 0 ? (index_ + 1) % count_ : index_ + 1;
  if (!gif_) return;
  if (auto frame = gif_->frameAt(index_)) layer()->setContents(frame);
}

void GifView::willMoveToSuperview(kit::View* newSuperview) {
  kit::View::willMoveToSuperview(newSuperview);
  // A null superview means removal. With timer_ cleared isPlaying() is false, so a later
  // setFilePath does not start playback again.
  if (!newSuperview && timer_) {
    kit::logInfo("removeFromSuperview");
    timer_->invalidate();
    timer_.reset();
  }
}

std::vector<kit::ImagePtr> GifView::framesOfFile(const std::string& path, int64_t maxAnimationPixels) {
  auto source = readFile(path, maxAnimationPixels);
  std::vector<kit::ImagePtr> frames;
  if (!source) return frames;
  // Going in ascending order lets each frame build on the canvas of the one before, with no
  // restart in between.
  for (size_t i = 0; i < source->gif.frames.size(); ++i) frames.push_back(source->frameAt(i));
  return frames;
}
