#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/ViewController.h"

namespace lq {

// One picture of a photo browser.
struct BrowserPhoto {
  std::string photoId;
  std::string largeImageURL;   // what a page loads
  std::string mediumImageURL;  // optional; loaded while the large picture is missing
  std::string caption;         // the author's or the shop's name
  // The view the picture zooms out of and back into; held weakly, none for a picture off screen.
  std::weak_ptr<kit::View> sourceView;
};

class PhotoBrowserPage;

// A full-screen browser of pictures, side by side, each zoomable by pinch and double tap, loaded
// through the image downloader with its progress. The pictures come from a supplier called once,
// when the browser first needs them. A tap closes it.
//
// Zoom presentation: the browser lies over the owner's window, the start picture growing out of
// its source view (a fade in without one) and shrinking back into the current picture's source
// view on close (a fade out without one); the browser keeps itself alive while it is shown.
// Pushed presentation: it is pushed on the owner's navigation controller and closing pops it.
class PhotoBrowser : public kit::ViewController, public kit::ScrollViewDelegate {
 public:
  enum class Presentation { Zoom, Push };
  using PhotoSupplier = std::function<std::vector<BrowserPhoto>()>;
  static constexpr double kAnimationDuration = 0.3;
  static constexpr double kMaximumZoomScale = 3.0;
  static constexpr double kPageGap = 20.0;  // between two pages while swiping

  void initWithPhotos(PhotoSupplier supplier, size_t startIndex);
  // Shown on a page while its picture loads.
  void setPlaceholder(kit::ImagePtr placeholder) { placeholder_ = std::move(placeholder); }
  const kit::ImagePtr& placeholder() const { return placeholder_; }

  void showFromViewController(const std::shared_ptr<kit::ViewController>& owner, Presentation presentation);
  void close();

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The pictures (asking the supplier on first use) and the page shown.
  const std::vector<BrowserPhoto>& photos();
  size_t currentIndex() const { return currentIndex_; }
  void setCurrentIndex(size_t index, bool animated = false);
  Presentation presentation() const { return presentation_; }
  bool isShown() const { return shown_; }

  // What page i shows: the picture loaded (or the placeholder), the fraction received (received
  // over expected; 0 while nothing is expected) and its zooming scroll view. Null for a page not
  // made yet.
  std::shared_ptr<PhotoBrowserPage> pageAt(size_t index) const;
  const std::shared_ptr<kit::ScrollView>& pagingView() const { return pagingView_; }
  // The view animating between a source view and the page while presenting or closing.
  const std::shared_ptr<kit::ImageView>& transitionView() const { return transitionView_; }
  // The current picture's caption along the bottom (hidden without one).
  const std::shared_ptr<kit::Label>& captionLabel() const { return captionLabel_; }

  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

 private:
  void layoutPages();
  void loadPagesAround(size_t index);
  std::shared_ptr<PhotoBrowserPage> makePage(size_t index);
  kit::Rect sourceRectInView(size_t index) const;
  void finishClose();
  void showCaption();

  PhotoSupplier supplier_;
  std::vector<BrowserPhoto> photos_;
  bool photosLoaded_ = false;
  size_t startIndex_ = 0, currentIndex_ = 0;
  kit::ImagePtr placeholder_;
  Presentation presentation_ = Presentation::Zoom;
  bool shown_ = false, closing_ = false;
  std::weak_ptr<kit::ViewController> owner_;
  std::shared_ptr<PhotoBrowser> keepAlive_;
  std::shared_ptr<kit::ScrollView> pagingView_;
  std::shared_ptr<kit::ImageView> transitionView_;
  std::shared_ptr<kit::Label> captionLabel_;
  std::vector<std::shared_ptr<PhotoBrowserPage>> pages_;
};

}  // namespace lq
