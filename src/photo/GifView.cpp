#include "photo/GifView.h"

#include <gif_lib.h>

#include <opencv2/core.hpp>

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
  frames_ = framesOfFile(filePath);
  index_ = 0;
  started_ = false;
  layer()->setContents(nullptr);
  play(timeVal);
}

void GifView::play(double timeVal) {
  auto weak = weakSelf<GifView>();
  timer_ = kit::Timer::scheduled(timeVal > 0 ? timeVal : 0.1, true, [weak](kit::Timer& t) {
    if (auto self = weak.lock())
      self->tick();
    else
      t.invalidate();
  });
  tick();
}

void GifView::tick() {
  if (frames_.empty()) return;
  if (started_) index_ = (index_ + 1) % frames_.size();
  started_ = true;
  layer()->setContents(frames_[index_]);
}

void GifView::willMoveToSuperview(kit::View* newSuperview) {
  kit::View::willMoveToSuperview(newSuperview);
  if (!newSuperview && timer_) {
    timer_->invalidate();
    timer_.reset();
  }
}

std::vector<kit::ImagePtr> GifView::framesOfFile(const std::string& path) {
  std::vector<kit::ImagePtr> frames;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return frames;
  if (DGifSlurp(gif) != GIF_OK || gif->SWidth <= 0 || gif->SHeight <= 0) {
    DGifCloseFile(gif, &error);
    return frames;
  }
  cv::Mat canvas(gif->SHeight, gif->SWidth, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    cv::Mat before = gcb.DisposalMode == DISPOSE_PREVIOUS ? canvas.clone() : cv::Mat();
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int cx = d.Left + x, cy = d.Top + y;
        if (cx < 0 || cy < 0 || cx >= canvas.cols || cy >= canvas.rows) continue;
        const int index = image.RasterBits[y * d.Width + x];
        if (index == gcb.TransparentColor || !map || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        canvas.at<cv::Vec4b>(cy, cx) = cv::Vec4b(c.Blue, c.Green, c.Red, 255);
      }
    }
    frames.push_back(kit::imageFromMat(canvas.clone()));
    if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
      cv::Rect r = cv::Rect(d.Left, d.Top, d.Width, d.Height) & cv::Rect(0, 0, canvas.cols, canvas.rows);
      canvas(r).setTo(cv::Scalar(0, 0, 0, 0));
    } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = before;
    }
  }
  DGifCloseFile(gif, &error);
  return frames;
}
