#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/lists/ScrollView.h"
#include "lq/images/ImageDownloader.h"

namespace lq {

// One page of the photo browser: a picture on a zooming scroll view (pinch, and a double tap
// zooming in to the tapped point or back out), loaded from an address with its progress.
class PhotoBrowserPage : public kit::ScrollView, public kit::ScrollViewDelegate {
 public:
  ~PhotoBrowserPage() override;
  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;

  // Loads the address (showing the placeholder until the picture arrives).
  void load(const std::string& url, const kit::ImagePtr& placeholder);
  void doubleTapAt(kit::Point point);

  const std::string& url() const { return url_; }
  // The picture shown: the loaded one, else the placeholder.
  kit::ImagePtr image() const;
  bool isLoaded() const { return loaded_; }
  bool failed() const { return failed_; }
  // Received over expected; 0 while nothing is expected.
  double progress() const { return progress_; }
  const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
  // Where the picture lies, fitted into the page at scale 1, in the page's coordinates.
  kit::Rect fittedImageRect() const;

  std::shared_ptr<kit::View> viewForZoomingInScrollView(kit::ScrollView&) override;
  void scrollViewDidZoom(kit::ScrollView&) override;

 private:
  void showImage(const kit::ImagePtr& image);
  void centreImage();
  std::string url_;
  bool loaded_ = false, failed_ = false;
  double progress_ = 0;
  std::shared_ptr<kit::ImageView> imageView_;
  std::shared_ptr<ImageDownloader::Token> token_;
};

}  // namespace lq
