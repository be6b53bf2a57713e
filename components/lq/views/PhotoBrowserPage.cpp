/*
 * Shows one picture fitted into a zooming scroll view, first a placeholder and then the downloaded
 * picture. load() resets the state and starts a download whose callbacks reach the page through a
 * weak pointer and store progress, picture or failure in it. showImage() and layoutSubviews() set
 * the frame for scale 1, and centreImage() corrects its origin after layout and zooming.
 * initWithFrame() must run before load() or layout, because they use imageView_ unchecked.
 */
#include "lq/views/PhotoBrowserPage.h"

#include <algorithm>

#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "lq/images/ImageDownloader.h"

namespace lq {

PhotoBrowserPage::~PhotoBrowserPage() {
  if (token_) ImageDownloader::sharedDownloader()->cancel(token_);
}

void PhotoBrowserPage::initWithFrame(const kit::Rect& frame) {
  kit::ScrollView::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setMinimumZoomScale(1);
  setMaximumZoomScale(3);
  imageView_ = kit::make<kit::ImageView>();
  imageView_->initWithFrame({});
  imageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  addSubview(imageView_);
}

void PhotoBrowserPage::layoutSubviews() {
  kit::ScrollView::layoutSubviews();
  // Refitting during a pinch or at another scale would throw the user's zoom away, so in those
  // cases just the centring below runs.
  if (zoomScale() == 1 && !isZooming()) {
    imageView_->setFrame(fittedImageRect());
    setContentSize(bounds().size);
  }
  centreImage();
}

void PhotoBrowserPage::load(const std::string& url, const kit::ImagePtr& placeholder) {
  url_ = url;
  loaded_ = failed_ = false;
  progress_ = 0;
  showImage(placeholder);
  if (url.empty()) {
    failed_ = true;
    return;
  }
  auto weak = weakSelf<PhotoBrowserPage>();
  auto progress = [weak](int64_t received, int64_t expected) {
    // 512 of 2048 bytes gives 0.25. An expected size of 0 or less gives 0, which avoids dividing
    // by zero, and the clamp holds the value at 1 if more arrives than was announced.
    if (auto page = weak.lock()) page->progress_ = expected > 0 ? std::clamp(double(received) / expected, 0.0, 1.0) : 0;
  };
  auto completed = [weak, url](kit::ImagePtr image, const std::string&, std::optional<kit::Error>, bool finished) {
    auto page = weak.lock();
    // Skips calls that are not the final one, and a result for an address that load() has since
    // replaced, which would otherwise cover the newer picture.
    if (!page || !finished || page->url_ != url) return;
    if (image) {
      page->loaded_ = true;
      page->progress_ = 1;
      page->showImage(image);
    } else {
      page->failed_ = true;
    }
  };
  if (token_) ImageDownloader::sharedDownloader()->cancel(token_);
  token_ = ImageDownloader::sharedDownloader()->downloadImageWithURL(url, WebImageRetryFailed, progress, completed);
}

void PhotoBrowserPage::doubleTapAt(kit::Point point) {
  if (zoomScale() > minimumZoomScale()) {
    setZoomScale(minimumZoomScale(), true);
    return;
  }
  // Zoom in to the tapped point: a rectangle of the page's size divided by the maximum scale,
  // centred on the point (in the picture's own coordinates).
  auto inImage = imageView_->convertRectFrom({point, {0, 0}}, this).origin;
  double w = bounds().size.width / maximumZoomScale(), h = bounds().size.height / maximumZoomScale();
  // On a 300 x 600 page with a maximum scale of 3 the rectangle is 100 x 200, so a tap at (150,
  // 100) in the picture zooms to origin (100, 0).
  zoomToRect({{inImage.x - w / 2, inImage.y - h / 2}, {w, h}}, true);
}

kit::ImagePtr PhotoBrowserPage::image() const {
  return imageView_ ? imageView_->image() : nullptr;
}

// The smaller ratio wins, so the whole picture is visible: 640 x 480 in a 320 x 480 page gives
// scale 0.5 and a 320 x 240 rectangle at (0, 120). Without a usable picture size the whole page is
// returned, which keeps zero out of the divisions.
kit::Rect PhotoBrowserPage::fittedImageRect() const {
  auto size = bounds().size;
  auto picture = image();
  if (!picture || picture->size().width <= 0 || picture->size().height <= 0 || size.width <= 0) {
    return {{0, 0}, size};
  }
  double scale = std::min(size.width / picture->size().width, size.height / picture->size().height);
  double w = picture->size().width * scale, h = picture->size().height * scale;
  return {{(size.width - w) / 2, (size.height - h) / 2}, {w, h}};
}

std::shared_ptr<kit::View> PhotoBrowserPage::viewForZoomingInScrollView(kit::ScrollView&) {
  return imageView_;
}

void PhotoBrowserPage::scrollViewDidZoom(kit::ScrollView&) {
  centreImage();
}

void PhotoBrowserPage::showImage(const kit::ImagePtr& image) {
  imageView_->setImage(image);
  // The fitted frame is worked out for scale 1, so a zoom left from the previous picture is undone
  // first.
  if (zoomScale() != 1) setZoomScale(1);
  imageView_->setFrame(fittedImageRect());
  setContentSize(bounds().size);
}

// A picture smaller than the page stays in its middle while zoomed.
void PhotoBrowserPage::centreImage() {
  auto frame = imageView_->frame();
  auto size = bounds().size;
  // Each axis is handled alone: a 200 wide picture in a 320 wide page starts at x = 60, while one
  // at least as wide starts at 0 so that scrolling can reach its left edge.
  frame.origin.x = frame.size.width < size.width ? (size.width - frame.size.width) / 2 : 0;
  frame.origin.y = frame.size.height < size.height ? (size.height - frame.size.height) / 2 : 0;
  imageView_->setFrame(frame);
}

}  // namespace lq
