/*
 * Decodes a GIF file into full-canvas pictures and steps through them on a timer. setFilePath
 * stops the old timer, has framesOfFile decode the whole file up front, then calls play, whose
 * timer fires tick to put frames_[index_] on the layer. The timer holds the view only weakly, so
 * it cannot keep the view alive. Decoding is all or nothing: a read error part way through
 * discards the frames already composed.
 */
#include "photo/GifView.h"

#include <gif_lib.h>

#include <memory>
#include <opencv2/core.hpp>
#include <vector>

#include "kit/core/Log.h"
#include "kit/graphics/ImageCV.h"

GifView::~GifView() {
  if (timer_) timer_->invalidate();
}

void GifView::initWithFrame(const kit::Rect& frame, const std::string& filePath, double timeVal) {
  kit::View::initWithFrame(frame);
  setFilePath(filePath, timeVal);
}

void GifView::setFilePath(const std::string& filePath, double timeVal) {
  if (timer_) timer_->invalidate();
  timer_.reset();
  // The old timer is stopped first, and index_ returns to 0 because the new file may have fewer
  // frames than the old index.
  frames_ = framesOfFile(filePath);
  index_ = 0;
  started_ = false;
  // Clears the previous picture, which would otherwise stay up when the new file yields no frames,
  // as tick then returns early.
  layer()->setContents(nullptr);
  play(timeVal);
}

void GifView::play(double timeVal) {
  // A strong capture would form a cycle, view to timer to callback to view, and the destructor
  // would never run.
  auto weak = weakSelf<GifView>();
  timer_ = kit::Timer::scheduled(timeVal > 0 ? timeVal : 0.1, true, [weak](kit::Timer& t) {
    if (auto self = weak.lock())
      self->tick();
    else
      t.invalidate();
  });
  // Shows frame 0 at once instead of after the first interval.
  tick();
}

void GifView::tick() {
  if (frames_.empty()) return;
  // The first tick leaves the index alone, so three frames show as 0, 1, 2, 0. The empty check
  // above also keeps this modulo from dividing by zero.
  if (started_) index_ = (index_ + 1) % frames_.size();
  started_ = true;
  layer()->setContents(frames_[index_]);
}

void GifView::willMoveToSuperview(kit::View* newSuperview) {
  kit::View::willMoveToSuperview(newSuperview);
  // A null superview means removal. Adding the view again does not restart playback; setFilePath
  // does.
  if (!newSuperview && timer_) {
    timer_->invalidate();
    timer_.reset();
  }
}

namespace {

// Deleter for unique_ptr, so that every early return in framesOfFile closes the file.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Draws one decoded frame onto the canvas.
void drawFrame(cv::Mat& canvas, const GifImageDesc& d, const std::vector<GifPixelType>& raster,
               const ColorMapObject* map, int transparent) {
  for (int y = 0; y < d.Height; ++y) {
    for (int x = 0; x < d.Width; ++x) {
      const int cx = d.Left + x, cy = d.Top + y;
      // Clips frames that reach outside the canvas.
      if (cx < 0 || cy < 0 || cx >= canvas.cols || cy >= canvas.rows) continue;
      const int index = raster[static_cast<size_t>(y) * d.Width + x];
      // Skipped pixels keep what earlier frames left on the canvas.
      if (index == transparent || !map || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      // OpenCV's channel order here is blue, green, red, alpha.
      canvas.at<cv::Vec4b>(cy, cx) = cv::Vec4b(c.Blue, c.Green, c.Red, 255);
    }
  }
}

}  // namespace

std::vector<kit::ImagePtr> GifView::framesOfFile(const std::string& path, int64_t maxAnimationPixels) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) return {};
  // The file is read record by record: every size is judged before its pixels are allocated.
  const int64_t canvasPixels = int64_t{gif->SWidth} * gif->SHeight;
  if (gif->SWidth <= 0 || gif->SHeight <= 0) return {};
  if (canvasPixels > kit::limits::kImagePixels) {
    kit::logWarning("gif refused: the canvas is past the picture limit");
    return {};
  }
  std::vector<kit::ImagePtr> frames;
  // Made with the first frame: a file that declares a large canvas and holds no frame costs nothing.
  cv::Mat canvas;
  GraphicsControlBlock gcb{};
  // A zeroed block would make colour index 0 transparent.
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  std::vector<GifPixelType> raster;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return {};
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return {};
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) DGifExtensionToGCB(block[0], block + 1, &gcb);
      // The remaining sub-blocks must be read to the end before the next record can be.
      while (block)
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return {};
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return {};
    const GifImageDesc d = gif->Image;
    // Each frame is kept as a picture of the whole canvas: frames × canvas is bounded.
    if (d.Width <= 0 || d.Height <= 0 || int64_t{d.Width} * d.Height > kit::limits::kImagePixels ||
        static_cast<int64_t>(frames.size() + 1) * canvasPixels > maxAnimationPixels) {
      // The frame about to be read counts too: on a 500 by 400 canvas, the tenth needs a limit of
      // at least 2,000,000 pixels, however small its own rectangle.
      kit::logWarning("gif refused: its frames are past the animation limit");
      return {};
    }
    if (canvas.empty()) canvas = cv::Mat(gif->SHeight, gif->SWidth, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    raster.assign(static_cast<size_t>(d.Width) * d.Height, 0);
    auto line = [&](int y) {
      return DGifGetLine(gif.get(), raster.data() + static_cast<size_t>(y) * d.Width, d.Width);
    };
    // Interlaced rows arrive in four passes; for height 10 they are 0, 8, then 4, then 2, 6, then
    // 1, 3, 5, 7, 9.
    if (d.Interlace) {
      static constexpr int kOffset[] = {0, 4, 2, 1}, kJump[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kOffset[pass]; y < d.Height; y += kJump[pass])
          if (line(y) == GIF_ERROR) return {};
    } else {
      for (int y = 0; y < d.Height; ++y)
        if (line(y) == GIF_ERROR) return {};
    }
    // A frame's own colour map takes precedence over the file's shared one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    // Must be a clone taken before drawing, since cv::Mat copies share their pixels.
    cv::Mat before = gcb.DisposalMode == DISPOSE_PREVIOUS ? canvas.clone() : cv::Mat();
    drawFrame(canvas, d, raster, map, gcb.TransparentColor);
    // Cloned because later frames draw over the same canvas.
    frames.push_back(kit::imageFromMat(canvas.clone()));
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      // The intersection keeps the region inside the canvas, as cv::Mat requires.
      cv::Rect r = cv::Rect(d.Left, d.Top, d.Width, d.Height) & cv::Rect(0, 0, canvas.cols, canvas.rows);
      canvas(r).setTo(cv::Scalar(0, 0, 0, 0));
    } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = before;
    }
    // A graphics control block applies only to the one image that follows it.
    gcb = GraphicsControlBlock{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  }
  return frames;
}
