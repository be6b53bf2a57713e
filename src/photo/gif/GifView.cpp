/*
 * Decodes a GIF into indexed frames and plays it in a view by replacing the layer's contents on a
 * repeating timer. The file is walked record by record, from a path or from bytes, and nothing is
 * composed until a picture is asked for. Each tick advances the frame index and asks the decoded
 * source for that picture. The source draws onto one canvas kept between calls, so stepping
 * forward costs one frame while stepping back starts again from the first. The interval comes from
 * the caller; the delays stored in the file are not used.
 */
#include "photo/gif/GifView.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <opencv2/core.hpp>

#include "kit/core/Log.h"
#include "kit/graphics/ImageCV.h"

// The decoded GIF: each frame's indexed pixels, colours and disposal, and the canvas composed up
// to the frame shown last.
struct GifView::Source {
  struct Frame {
    cv::Rect rect;
    std::vector<GifPixelType> raster;
    std::vector<cv::Vec4b> colours;
    int transparent = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
  };
  int width = 0, height = 0;
  std::vector<Frame> frames;

  cv::Mat canvas;
  // Filled only while the last composed frame asks for dispose-to-previous, and empty otherwise,
  // so a copy of the canvas is paid for only when it will be needed.
  cv::Mat beforeLast;  // the canvas before the last composed frame (dispose-to-previous)
  size_t next = 0;     // the frame the canvas composes next
  bool composedAny = false;

  static std::unique_ptr<Source> read(GifFileType* gif, int64_t maxAnimationPixels);

  void restart() {
    canvas = cv::Mat(height, width, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    next = 0;
    composedAny = false;
  }

  // Composes frames up to `index` onto the canvas and returns a picture of it.
  kit::ImagePtr frameAt(size_t index) {
    if (index >= frames.size()) return nullptr;
    // After a call, next is index + 1, so asking for the same or an earlier frame rebuilds from a
    // clear canvas. With next at 4, a request for 5 composes frames 4 and 5, while a request for 0
    // restarts and composes frame 0.
    if (canvas.empty() || index < next) restart();
    while (next <= index) {
      // The previous frame is disposed of just before the next one is drawn, not right after its
      // own drawing, because its picture has to be returned with the frame still visible. The
      // saved copy must be taken after this step and before the new drawing.
      if (composedAny) disposeOf(frames[next - 1]);
      const Frame& f = frames[next];
      beforeLast = f.disposal == DISPOSE_PREVIOUS ? canvas.clone() : cv::Mat();
      draw(f);
      composedAny = true;
      ++next;
    }
    // The clone keeps a returned picture unchanged when later frames are drawn into the same
    // canvas.
    return kit::imageFromMat(canvas.clone());
  }

 private:
  void disposeOf(const Frame& f) {
    if (f.disposal == DISPOSE_BACKGROUND) {
      // A frame may reach outside the canvas, so its rectangle is cut to the canvas before the
      // area is cleared to transparent.
      canvas(f.rect & cv::Rect(0, 0, width, height)).setTo(cv::Scalar(0, 0, 0, 0));
    } else if (f.disposal == DISPOSE_PREVIOUS && !beforeLast.empty()) {
      canvas = beforeLast;
    }
  }

  void draw(const Frame& f) {
    for (int y = 0; y < f.rect.height; ++y) {
      for (int x = 0; x < f.rect.width; ++x) {
        const int cx = f.rect.x + x, cy = f.rect.y + y;
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
        const int index = f.raster[static_cast<size_t>(y) * f.rect.width + x];
        // Skipped pixels keep what earlier frames left there. The index is never negative, so
        // NO_TRANSPARENT_COLOR (-1) matches nothing, and an index past the colour table, or a
        // frame without any table, draws nothing.
        if (index == f.transparent || index >= static_cast<int>(f.colours.size())) continue;
        canvas.at<cv::Vec4b>(cy, cx) = f.colours[index];
      }
    }
  }
};

namespace {

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// GIF bytes read from memory.
struct MemoryReader {
  const std::vector<unsigned char>* data;
  size_t offset = 0;
  static int read(GifFileType* gif, GifByteType* out, int length) {
    auto* self = static_cast<MemoryReader*>(gif->UserData);
    // Clamps the request to what is left: with 10 bytes, an offset of 8 and a length of 4, it
    // copies 2 and returns 2. The short count is how the decoder learns that the data has ended.
    const size_t n = std::min(static_cast<size_t>(std::max(length, 0)), self->data->size() - self->offset);
    std::memcpy(out, self->data->data() + self->offset, n);
    self->offset += n;
    return static_cast<int>(n);
  }
};

}  // namespace

std::unique_ptr<GifView::Source> GifView::Source::read(GifFileType* gif, int64_t maxAnimationPixels) {
  // The file is read record by record: every size is judged before its pixels are allocated.
  const int64_t canvasPixels = int64_t{gif->SWidth} * gif->SHeight;
  if (gif->SWidth <= 0 || gif->SHeight <= 0) return nullptr;
  if (canvasPixels > kit::limits::kImagePixels) {
    kit::logWarning("gif refused: the canvas is past the picture limit");
    return nullptr;
  }
  auto source = std::make_unique<Source>();
  source->width = gif->SWidth;
  source->height = gif->SHeight;
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return nullptr;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return nullptr;
      // The first byte of a block is its length, so the control data starts one byte later. These
      // values belong to the next image, which is why they are held in gcb until then.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) DGifExtensionToGCB(block[0], block + 1, &gcb);
      // The remaining sub-blocks must be read to the end, or the next record type would be read
      // from the middle of this extension.
      while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return nullptr;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return nullptr;
    const GifImageDesc d = gif->Image;
    // Frames × canvas is bounded, as a player that kept every frame would need.
    if (d.Width <= 0 || d.Height <= 0 || int64_t{d.Width} * d.Height > kit::limits::kImagePixels ||
        static_cast<int64_t>(source->frames.size() + 1) * canvasPixels > maxAnimationPixels) {
      kit::logWarning("gif refused: its frames are past the animation limit");
      return nullptr;
    }
    Frame frame;
    frame.rect = cv::Rect(d.Left, d.Top, d.Width, d.Height);
    frame.raster.assign(static_cast<size_t>(d.Width) * d.Height, 0);
    auto line = [&](int y) {
      return DGifGetLine(gif, frame.raster.data() + static_cast<size_t>(y) * d.Width, d.Width);
    };
    if (d.Interlace) {
      // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8, then 4, then 2,
      // 6, then 1, 3, 5, 7, 9, and each is written straight to its final row.
      static constexpr int kOffset[] = {0, 4, 2, 1}, kJump[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kOffset[pass]; y < d.Height; y += kJump[pass])
          if (line(y) == GIF_ERROR) return nullptr;
    } else {
      for (int y = 0; y < d.Height; ++y)
        if (line(y) == GIF_ERROR) return nullptr;
    }
    if (const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap) {
      for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        // OpenCV keeps colours in blue, green, red order, and every table colour is opaque;
        // transparency comes from skipping pixels when drawing.
        frame.colours.emplace_back(c.Blue, c.Green, c.Red, 255);
      }
    }
    frame.transparent = gcb.TransparentColor;
    frame.disposal = gcb.DisposalMode;
    source->frames.push_back(std::move(frame));
    // Control values hold for one image only; without the reset, a frame lacking its own would
    // inherit the transparency and disposal of the one before.
    gcb = GraphicsControlBlock{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  }
  if (source->frames.empty()) return nullptr;
  return source;
}

namespace {

std::unique_ptr<GifView::Source> readFile(const std::string& path, int64_t budget) {
  int error = 0;
  GifHandle gif(DGifOpenFileName(path.c_str(), &error));
  return gif ? GifView::Source::read(gif.get(), budget) : nullptr;
}

std::unique_ptr<GifView::Source> readData(const std::vector<unsigned char>& data) {
  // Declared before the handle so that it is destroyed after it: the decoder keeps a pointer to
  // the reader until it is closed.
  MemoryReader reader{&data};
  int error = 0;
  GifHandle gif(DGifOpen(&reader, &MemoryReader::read, &error));
  return gif ? GifView::Source::read(gif.get(), kit::limits::kAnimationPixels) : nullptr;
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
  count_ = gif_ ? gif_->frames.size() : 0;
}

void GifView::setFilePath(const std::string& filePath, double timeVal) {
  open(readFile(filePath, kit::limits::kAnimationPixels));
  if (isPlaying()) schedule(timeVal);
}

void GifView::schedule(double timeVal) {
  if (timer_) timer_->invalidate();
  // The timer holds the view weakly, so it does not keep the view alive, and it stops itself if it
  // fires after the view is gone. An interval of zero or less becomes 0.1 s.
  timer_ = kit::Timer::scheduled(timeVal > 0 ? timeVal : 0.1, true, [weak = weakSelf<GifView>()](kit::Timer& t) {
    if (auto self = weak.lock())
      self->play();
    else
      t.invalidate();
  });
}

void GifView::play() {
  // Wraps at the end: with 3 frames the index goes 0, 1, 2, 0, and the return to 0 makes the
  // source restart its canvas.
  index_ = count_ > 0 ? (index_ + 1) % count_ : index_ + 1;
  if (!gif_) return;
  if (auto frame = gif_->frameAt(index_)) layer()->setContents(frame);
}

void GifView::willMoveToSuperview(kit::View* newSuperview) {
  kit::View::willMoveToSuperview(newSuperview);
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
  // Asking in ascending order composes each frame just once on the running canvas.
  for (size_t i = 0; i < source->frames.size(); ++i) frames.push_back(source->frameAt(i));
  return frames;
}
