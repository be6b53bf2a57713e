/*
 * Shows photos in a horizontally paging scroll view, with a caption, double-tap zoom and closing
 * on a single tap. The supplier's photos are fetched on first need, and currentIndex_ ties the
 * rest together: scrolling or setCurrentIndex() changes it, after which pages around it are
 * created, distant ones dropped and the caption refreshed. The browser is either pushed on a
 * navigation stack or laid over a window, where the picture flies out of its source view and back,
 * or the browser fades when there is no source rectangle. Closing ends in finishClose(), which
 * resets the presentation state.
 */
#include "lq/views/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/views/PhotoBrowserPage.h"

namespace lq {

void PhotoBrowser::initWithPhotos(PhotoSupplier supplier, size_t startIndex) {
  init();
  supplier_ = std::move(supplier);
  startIndex_ = currentIndex_ = startIndex;
}

const std::vector<BrowserPhoto>& PhotoBrowser::photos() {
  // The flag is set before the supplier runs, so it is called at most once even if it returns
  // nothing. A start index past the end is clamped: 7 with five photos becomes 4. pages_ gets one
  // empty slot per photo, so the same index serves both vectors.
  if (!photosLoaded_) {
    photosLoaded_ = true;
    if (supplier_) photos_ = supplier_();
    if (!photos_.empty()) currentIndex_ = std::min(startIndex_, photos_.size() - 1);
    pages_.assign(photos_.size(), nullptr);
  }
  return photos_;
}

void PhotoBrowser::loadView() {
  auto view = kit::make<kit::View>();
  view->initWithFrame(kit::Screen::main().bounds());
  view->setBackgroundColor(kit::Color::blackColor());
  // The paging view is wider than this view by the page gap, so the excess is cut off at the
  // edges.
  view->setClipsToBounds(true);
  setView(view);
}

void PhotoBrowser::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  // The pages fill the screen under the bars: their scroll view takes no insets for them.
  setAutomaticallyAdjustsScrollViewInsets(false);
  auto bounds = view()->bounds();
  pagingView_ = kit::make<kit::ScrollView>();
  pagingView_->initWithFrame({{-kPageGap / 2, 0}, {bounds.size.width + kPageGap, bounds.size.height}});
  pagingView_->setPagingEnabled(true);
  pagingView_->setShowsHorizontalScrollIndicator(false);
  pagingView_->setShowsVerticalScrollIndicator(false);
  pagingView_->setBackgroundColor(kit::Color::clearColor());
  pagingView_->setDelegate(weakSelf<PhotoBrowser>());
  view()->addSubview(pagingView_);
  captionLabel_ = kit::make<kit::Label>();
  captionLabel_->initWithFrame({15, bounds.size.height - 40, bounds.size.width - 30, 20});
  captionLabel_->setTextColor(kit::Color::white(1));
  captionLabel_->setFont(kit::Font::system(14));
  captionLabel_->setTextAlignment(kit::TextAlignment::Center);
  view()->addSubview(captionLabel_);

  // A double tap zooms the page; a single tap (once no double tap can follow) closes.
  auto weak = weakSelf<PhotoBrowser>();
  auto doubleTap = kit::make<kit::TapGestureRecognizer>();
  doubleTap->setNumberOfTapsRequired(2);
  doubleTap->addTarget(this, [weak](kit::GestureRecognizer& g) {
    auto browser = weak.lock();
    if (!browser) return;
    if (auto page = browser->pageAt(browser->currentIndex_)) page->doubleTapAt(g.locationInView(page.get()));
  });
  auto singleTap = kit::make<kit::TapGestureRecognizer>();
  singleTap->requireGestureRecognizerToFail(doubleTap);
  singleTap->addTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto browser = weak.lock()) browser->close();
  });
  view()->addGestureRecognizer(singleTap);
  view()->addGestureRecognizer(doubleTap);
  layoutPages();
}

void PhotoBrowser::viewDidLayoutSubviews() {
  layoutPages();
}

void PhotoBrowser::layoutPages() {
  if (!pagingView_) return;
  auto bounds = view()->bounds();
  // Half the gap hangs over each side. With a screen 320 wide and a gap of, say, 20, the scroll
  // view starts at -10 and is 340 wide, and page 1 lies at 350; at offset 340 it appears at 10 -
  // 10 = 0 and fills the screen, so the gap shows just during a swipe.
  pagingView_->setFrame({{-kPageGap / 2, 0}, {bounds.size.width + kPageGap, bounds.size.height}});
  double pageWidth = pagingView_->bounds().size.width;
  pagingView_->setContentSize({pageWidth * double(photos().size()), bounds.size.height});
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]) pages_[i]->setFrame({{pageWidth * double(i) + kPageGap / 2, 0}, bounds.size});
  }
  // The offset depends on the page width, so after a size change it is recomputed from the index
  // to keep the same photo in view.
  pagingView_->setContentOffset({pageWidth * double(currentIndex_), 0});
  captionLabel_->setFrame({15, bounds.size.height - 40, bounds.size.width - 30, 20});
  loadPagesAround(currentIndex_);
  showCaption();
}

void PhotoBrowser::showCaption() {
  if (!captionLabel_) return;
  const std::string caption = currentIndex_ < photos_.size() ? photos_[currentIndex_].caption : "";
  captionLabel_->setText(caption);
  captionLabel_->setHidden(caption.empty());
}

void PhotoBrowser::setCurrentIndex(size_t index, bool animated) {
  // Calling photos() first matters: its first run sets currentIndex_ from the start index and
  // would otherwise overwrite the value chosen here later on.
  if (photos().empty()) return;
  currentIndex_ = std::min(index, photos_.size() - 1);
  if (pagingView_) {
    pagingView_->setContentOffset({pagingView_->bounds().size.width * double(currentIndex_), 0}, animated);
  }
  loadPagesAround(currentIndex_);
  showCaption();
}

// The page shown and its neighbours exist; farther pages are dropped.
void PhotoBrowser::loadPagesAround(size_t index) {
  if (!pagingView_) return;
  for (size_t i = 0; i < pages_.size(); ++i) {
    // Written as i + 1 >= index because index - 1 would wrap around for the unsigned index 0.
    // Index 0 keeps pages 0 and 1; index 3 keeps 2, 3 and 4.
    bool near = i + 1 >= index && i <= index + 1;
    if (near && !pages_[i]) {
      pages_[i] = makePage(i);
    } else if (!near && pages_[i]) {
      pages_[i]->removeFromSuperview();
      pages_[i] = nullptr;
    }
  }
}

std::shared_ptr<PhotoBrowserPage> PhotoBrowser::makePage(size_t index) {
  auto size = view()->bounds().size;
  double pageWidth = pagingView_->bounds().size.width;
  auto page = kit::make<PhotoBrowserPage>();
  page->initWithFrame({{pageWidth * double(index) + kPageGap / 2, 0}, size});
  page->setMaximumZoomScale(kMaximumZoomScale);
  page->setDelegate(page);
  pagingView_->addSubview(page);
  const auto& photo = photos_[index];
  page->load(photo.largeImageURL.empty() ? photo.mediumImageURL : photo.largeImageURL, placeholder_);
  return page;
}

std::shared_ptr<PhotoBrowserPage> PhotoBrowser::pageAt(size_t index) const {
  return index < pages_.size() ? pages_[index] : nullptr;
}

void PhotoBrowser::scrollViewDidScroll(kit::ScrollView& scrollView) {
  if (&scrollView != pagingView_.get() || photos_.empty()) return;
  double width = scrollView.bounds().size.width;
  if (width <= 0) return;
  // Rounds to the nearest page, so the index changes halfway through a swipe: with width 340,
  // offset 160 gives 0 and 180 gives 1. Bouncing past either end is clamped to the first or last
  // photo.
  double position = std::floor(scrollView.contentOffset().x / width + 0.5);
  auto index = size_t(std::clamp(position, 0.0, double(photos_.size() - 1)));
  if (index != currentIndex_) {
    currentIndex_ = index;
    loadPagesAround(index);
    showCaption();
  }
}

void PhotoBrowser::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
  scrollViewDidScroll(scrollView);
}

// The source view of picture i in the browser's view; empty when it has none or it left its window.
kit::Rect PhotoBrowser::sourceRectInView(size_t index) const {
  // Callers take an empty rectangle as the sign to fade instead of zooming.
  if (index >= photos_.size() || !viewIfLoaded()) return {};
  auto source = photos_[index].sourceView.lock();
  if (!source || !source->window()) return {};
  // The source view lies outside the browser's view, so the rectangle is passed from one to the
  // other through window coordinates.
  auto inWindow = source->convertRect(source->bounds(), nullptr);
  return viewIfLoaded()->convertRectFrom(inWindow, nullptr);
}

void PhotoBrowser::showFromViewController(const std::shared_ptr<kit::ViewController>& owner,
                                          Presentation presentation) {
  if (shown_ || !owner) return;
  owner_ = owner;
  presentation_ = presentation;
  photos();
  if (presentation == Presentation::Push) {
    auto navigation = owner->navigationController();
    // A push without a navigation controller returns before shown_ is set, so a later attempt is
    // still accepted.
    if (!navigation) return;
    shown_ = true;
    navigation->pushViewController(self<PhotoBrowser>(), true);
    return;
  }
  // isViewLoaded() is asked first so that finding the window does not load the owner's view.
  auto window = owner->isViewLoaded() && owner->view()->window() ? owner->view()->window() : kit::Window::keyWindow();
  if (!window) return;
  shown_ = true;
  // Just the view is handed to the window, so the browser holds itself alive until finishClose()
  // lets go.
  keepAlive_ = self<PhotoBrowser>();
  view()->setFrame(window->bounds());
  window->addSubview(view());
  layoutPages();

  auto from = sourceRectInView(currentIndex_);
  auto page = pageAt(currentIndex_);
  if (from.size.width <= 0 || from.size.height <= 0 || !page) {
    view()->setAlpha(0);
    kit::View::animateWithDuration(kAnimationDuration, [this] { view()->setAlpha(1); });
    return;
  }
  // The picture grows out of its source view over a darkening background.
  auto source = std::dynamic_pointer_cast<kit::ImageView>(photos_[currentIndex_].sourceView.lock());
  transitionView_ = kit::make<kit::ImageView>();
  transitionView_->initWithFrame(from);
  transitionView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  transitionView_->setClipsToBounds(true);
  transitionView_->setImage(source && source->image() ? source->image() : page->image());
  view()->addSubview(transitionView_);
  pagingView_->setHidden(true);
  view()->setBackgroundColor(kit::Color::blackColor().withAlpha(0));
  auto to = page->convertRect(page->fittedImageRect(), view().get());
  auto weak = weakSelf<PhotoBrowser>();
  kit::View::animateWithDuration(
      kAnimationDuration,
      [this, to] {
        transitionView_->setFrame(to);
        view()->setBackgroundColor(kit::Color::blackColor());
      },
      [weak](bool) {
        auto browser = weak.lock();
        // If close() began during the opening animation it has taken over transitionView_, so this
        // must neither remove it nor reveal the pages.
        if (!browser || browser->closing_) return;
        if (browser->transitionView_) browser->transitionView_->removeFromSuperview();
        browser->transitionView_ = nullptr;
        browser->pagingView_->setHidden(false);
      });
}

void PhotoBrowser::close() {
  if (!shown_ || closing_) return;
  closing_ = true;
  if (presentation_ == Presentation::Push) {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    finishClose();
    return;
  }
  auto weak = weakSelf<PhotoBrowser>();
  auto done = [weak](bool) {
    if (auto browser = weak.lock()) browser->finishClose();
  };
  // The index may have changed by swiping, so the rectangle is that of the photo now shown, not of
  // the one opened.
  auto to = sourceRectInView(currentIndex_);
  auto page = pageAt(currentIndex_);
  if (to.size.width <= 0 || to.size.height <= 0 || !page) {
    kit::View::animateWithDuration(
        kAnimationDuration, [this] { view()->setAlpha(0); }, done);
    return;
  }
  // The picture shrinks back into the current picture's source view.
  if (!transitionView_) {
    transitionView_ = kit::make<kit::ImageView>();
    transitionView_->initWithFrame({});
    view()->addSubview(transitionView_);
  }
  transitionView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  transitionView_->setClipsToBounds(true);
  transitionView_->setImage(page->image());
  // Starting at the image view's present rectangle keeps a zoomed picture from jumping before it
  // shrinks.
  transitionView_->setFrame(page->imageView()->convertRect(page->imageView()->bounds(), view().get()));
  pagingView_->setHidden(true);
  kit::View::animateWithDuration(
      kAnimationDuration,
      [this, to] {
        transitionView_->setFrame(to);
        view()->setBackgroundColor(kit::Color::blackColor().withAlpha(0));
      },
      done);
}

void PhotoBrowser::finishClose() {
  // A pushed browser's view is left to the navigation controller; the overlay has to be taken off
  // its window here.
  if (presentation_ == Presentation::Zoom && viewIfLoaded()) viewIfLoaded()->removeFromSuperview();
  if (transitionView_) transitionView_->removeFromSuperview();
  transitionView_ = nullptr;
  shown_ = false;
  closing_ = false;
  keepAlive_ = nullptr;  // may release the browser: nothing after this
}

}  // namespace lq
