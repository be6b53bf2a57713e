// The nail GIF of the camera-result post page: composed off screen, photographed once a tick,
// written, saved to the photo library and previewed; or, when nothing in it moves, its one picture
// at the photo's size.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/capture/FrameFit.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "photo/gif/CreateGifTool.h"
#include "publish/VZPostVC.h"
#include "ui/photo/GifView.h"
#include "ui/photo/VZPlacedNail.h"

namespace {

// The nail-adjustment page's photo area: 44 points below the top, 159 above the bottom.
constexpr double kAdjustTop = 44;
constexpr double kAdjustBottom = 159;

std::optional<std::string> lastGifPath() {
  return kit::UserDefaults::standard().stringForKey(VZPostVC::kGifPathKey);
}

}  // namespace

void VZPostVC::createGifView() {
  const double w = view()->bounds().size.width;
  // The canvas is the photo fitted whole into the page's 3:4 rectangle, so that what is saved has
  // the photo's own shape and no bands: a 3:4 photo fills it, a 9:16 or 16:9 one is narrower or
  // lower. The design's 3:4 frame lies centred over the photo, as the adjustment page lays it,
  // cut at the photo's edges. Its shape is that of the picture saved (the camera's photo; the
  // display copy's whole pixels may differ from it by a fraction), which fills it to every edge.
  const kit::Rect full{0, 0, w, w / 3 * 4};
  const kit::ImagePtr saved = photoImage_ && !photoImage_->isEmpty() ? photoImage_ : thumbImage_;
  const kit::Size photo = saved && !saved->isEmpty() ? saved->size() : kit::Size{3, 4};
  const kit::Rect shown =
      kit::FrameFit::of(photo, full, kit::ContentMode::ScaleAspectFit, kit::ImageOrientation::Up).picture();
  saveImageView_ = kit::make<kit::ImageView>();
  saveImageView_->initWithFrame({0, 0, shown.width(), shown.height()});
  saveImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  saveImageView_->setClipsToBounds(true);
  saveImageView_->setImage(thumbImage_);
  const kit::Rect bounds{-shown.minX(), -shown.minY(), full.width(), full.height()};

  auto background = kit::make<kit::ImageView>();
  background->initWithFrame(bounds);
  background->setContentMode(kit::ContentMode::ScaleToFill);
  if (!backGifGdArray_.empty()) background->setImage(kit::Image::imageWithContentsOfFile(backGifGdArray_[0]));
  saveImageView_->addSubview(background);

  backGifView_ = nullptr;
  if (backGifGdArray_.size() >= 2) {
    backGifView_ = kit::make<GifView>();
    backGifView_->initWithFrame(bounds, backGifGdArray_[1], kGifInterval);
    saveImageView_->addSubview(backGifView_);
  }
  judgeGifPageCount();
  createNailGif();
}

void VZPostVC::judgeGifPageCount() {
  // The background GIF view has read the file: its frames are the frames to take.
  gifCount_ = backGifView_ ? static_cast<int64_t>(backGifView_->count()) : 0;
}

void VZPostVC::createNailGif() {
  // The nails lie on the photo where the adjustment page showed it, fitted whole into its area
  // between the bars; on the canvas they go where the canvas shows the same photo points.
  const kit::Size screen = kit::Screen::main().bounds().size;
  const kit::Size photo = thumbImage_ && !thumbImage_->isEmpty() ? thumbImage_->size() : kit::Size{3, 4};
  const kit::FrameFit adjusted =
      kit::FrameFit::of(photo, {0, 0, screen.width, screen.height - kAdjustTop - kAdjustBottom},
                        kit::ContentMode::ScaleAspectFit, kit::ImageOrientation::Up);
  const kit::FrameFit canvas =
      kit::FrameFit::of(photo, saveImageView_->bounds(), kit::ContentMode::ScaleAspectFit, kit::ImageOrientation::Up);
  const double s = adjusted.picture().width() > 0 ? canvas.picture().width() / adjusted.picture().width() : 1;
  // Each placed nail as the adjustment page showed it: its picture, with its GIF playing over it.
  size_t longestNail = 0;
  for (size_t k = 0; k < nailsInfoArray_.size(); ++k) {
    const VZNailRecord& nail = nailsInfoArray_[k];
    const std::string gif = k < gifNailArray_.size() ? gifNailArray_[k] : std::string{};
    auto view = vzplacednail::make(nail.image, gif, {nail.endScaleSize.width * s, nail.endScaleSize.height * s},
                                   canvas.toShown(adjusted.toFrame(nail.position)),
                                   static_cast<double>(nail.endDeltaAngle), kGifInterval);
    if (!view) continue;
    saveImageView_->addSubview(view);
    for (const auto& sub : view->subviews())
      if (auto playing = std::dynamic_pointer_cast<GifView>(sub)) longestNail = std::max(longestNail, playing->count());
  }
  // Nothing moves (a background and nails without animation): one picture, not a GIF.
  if (gifCount_ < 2 && longestNail < 2) {
    gifCount_ = 0;
    createStill();
    return;
  }
  // A background without animation (a still picture, a file that cannot be read): the nails'
  // own animation gives the frames.
  if (gifCount_ < 2) gifCount_ = static_cast<int64_t>(longestNail);

  timerCount_ = 0;
  if (timer_) timer_->invalidate();
  timer_ =
      kit::Timer::scheduled(kGifInterval, true, kit::guard(weakSelf<VZPostVC>(), [this](kit::Timer&) { cutGif(); }));
  timer_->fire();
}

void VZPostVC::cutGif() {
  ++timerCount_;
  if (saveImageView_) {
    if (auto snapshot = convertViewToImage(*saveImageView_)) saveGifArray_.push_back(std::move(snapshot));
  }
  if (timerCount_ >= gifCount_) {
    if (timer_) timer_->invalidate();
    createNewGif();
  }
}

void VZPostVC::EndGif() {
  ++timerCount_;
  if (saveImageView_) {
    if (auto snapshot = convertViewToImage(*saveImageView_)) saveGifArray_.push_back(std::move(snapshot));
  }
  if (timerCount_ < gifCount_) {
    if (timer_) timer_->invalidate();
    createNewGif();
  }
}

namespace {

// The view drawn over a canvas of whole pixels, `scale` of them a point (rounded), all of them
// drawn: a view of fractional points would leave a part-drawn row or column at an edge.
kit::ImagePtr wholePixels(kit::View& view, double scale, bool opaque) {
  const kit::Size size = view.bounds().size;
  const kit::Size pixels{std::max(1.0, std::round(size.width * scale)), std::max(1.0, std::round(size.height * scale))};
  kit::GraphicsContext canvas(pixels, opaque, 1);
  kit::Renderer::drawViewHierarchy(view, canvas, {0, 0, pixels.width, pixels.height});
  return canvas.makeImage();
}

}  // namespace

kit::ImagePtr VZPostVC::convertViewToImage(kit::View& view) {
  return wholePixels(view, 1, false);
}

void VZPostVC::createStill() {
  // The canvas at the photo's own size: its pixels as the camera took them, in full colour.
  const kit::ImagePtr photo = photoImage_ && !photoImage_->isEmpty() ? photoImage_ : thumbImage_;
  const double w = photo ? kit::FrameFit::of(photo->size(), saveImageView_->bounds(), kit::ContentMode::ScaleAspectFit,
                                             kit::ImageOrientation::Up)
                               .picture()
                               .width()
                         : 0;
  const double scale = photo && w > 0 ? std::max(1.0, photo->size().width * photo->scale() / w) : 1;
  saveImageView_->setImage(photo);
  const kit::ImagePtr still = wholePixels(*saveImageView_, scale, true);
  saveImageView_ = nullptr;
  backGifView_ = nullptr;
  const auto data = still ? kit::jpegRepresentation(*still, kStillQuality) : std::nullopt;
  const std::string path = kit::fs::join(kit::Sandbox::documents(), kStillFileName);
  kit::fs::createDirectory(kit::Sandbox::documents());
  if (!data || !kit::fs::writeFileAtomic(path, *data)) {
    finishWithoutGif();
    return;
  }
  savePicture(path, *data, "jpg");
}

void VZPostVC::savePicture(const std::string& path, const std::string& data, const std::string& kind) {
  kit::UserDefaults::standard().setObject(kGifPathKey, path);
  kit::PhotoLibrary::shared().writeImageDataToSavedPhotosAlbum(
      data, kind, [](std::optional<std::string> url, std::optional<kit::Error>) {
        // Saved or refused, the page goes on: the picture is on disk for the post either way.
        kit::NotificationCenter::defaultCenter().post(kImageSavedNotification);
        kit::logInfo("assetURL path: " + url.value_or("(null)"));
      });
}

void VZPostVC::createNewGif() {
  auto tool = kit::make<CreateGifTool>();
  const auto path = tool->createGifWithImageArray(saveGifArray_, std::nullopt, static_cast<float>(kGifInterval));
  // The canvas, its GIF views and the snapshots have served.
  saveGifArray_.clear();
  saveImageView_ = nullptr;
  backGifView_ = nullptr;
  const auto data = path ? kit::fs::readFile(*path) : std::nullopt;
  if (!data || data->empty()) {
    finishWithoutGif();
    return;
  }
  savePicture(*path, *data, "gif");
}

void VZPostVC::finishWithoutGif() {
  kit::UserDefaults::standard().removeObjectForKey(kGifPathKey);
  showErrorTip(*this, "保存失败");
  // The page becomes usable on the next turn, as after an answer of the photo library.
  kit::RunLoop::main().post([] { kit::NotificationCenter::defaultCenter().post(kImageSavedNotification); });
}

void VZPostVC::fillShareImage(const kit::Notification&) {
  if (activityIndicatorView_) activityIndicatorView_->stopAnimating();
  if (savedLbl_) savedLbl_->setHidden(true);
  const auto path = lastGifPath();
  const auto data = path ? kit::fs::readFile(*path) : std::nullopt;
  if (data && !data->empty() && gaussImageView_) {
    if (previewGifView_) previewGifView_->removeFromSuperview();
    if (previewImageView_) previewImageView_->removeFromSuperview();
    const double w = view()->bounds().size.width;
    const kit::Rect frame{(w - 111) * 0.5, 43, 111, 148};
    if (data->starts_with("GIF")) {
      previewGifView_ = kit::make<GifView>();
      previewGifView_->initWithFrame(frame, std::vector<unsigned char>(data->begin(), data->end()), kGifInterval);
      gaussImageView_->addSubview(previewGifView_);
    } else {
      previewImageView_ = kit::make<kit::ImageView>();
      previewImageView_->initWithFrame(frame);
      previewImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
      previewImageView_->setImage(kit::Image::imageWithData(*data));
      gaussImageView_->addSubview(previewImageView_);
    }
  }
  setTouchesEnabled(true);
}
