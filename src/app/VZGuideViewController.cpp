/*
 * Runs a four-page picture guide over the window and ends it by splitting the last picture.
 * viewDidLoad builds the parts in a fixed order: the slide show first, because the dots must lie
 * above it and setupContent puts the pages into it. Reaching the last page starts the hand's
 * animation, and a downward swipe on that page or on the hand leads through swipeGesture to
 * showOpenAnimation, which removes the view. The steps share showHandCount_, which counts finished
 * hand runs, handPlaying_, which prevents two sequences at once, and opening_, which is set once
 * the doors are due and stops everything else.
 */
#include "app/VZGuideViewController.h"

#include "app/AppDelegate.h"
#include "app/DRDynamicSlideShow.h"
#include "foundation/images/UIImage+Cut.h"
#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/PageControl.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/SwipeGestureRecognizer.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"

namespace {

// A downward swipe over the last page is seen although the slide show's drag starts too.
class SimultaneousSwipes : public kit::GestureRecognizerDelegate {
 public:
  // Answers yes for whatever pair it is asked about, so it suits only recognizers that may run
  // beside any other.
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer&, kit::GestureRecognizer&) override {
    return true;
  }
};

// Builds one swipe for a page or the hand. The handler holds the guide weakly because the guide
// owns the views that get the swipe, and a strong pointer could tie them in a cycle; a swipe after
// the guide is gone does nothing.
std::shared_ptr<kit::SwipeGestureRecognizer> downwardSwipe(
    const std::weak_ptr<VZGuideViewController>& weak, const void* target,
    const std::shared_ptr<kit::GestureRecognizerDelegate>& delegate) {
  auto swipe = kit::make<kit::SwipeGestureRecognizer>();
  swipe->setDelegate(delegate);
  swipe->initWithTarget(target, [weak](kit::GestureRecognizer& r) {
    if (auto guide = weak.lock()) guide->swipeGesture(r);
  });
  swipe->setDirection(kit::SwipeDirectionDown);
  return swipe;
}

// Shifts the frame by dy points and keeps its size; a negative dy moves the view up.
void moveBy(kit::View& view, double dy) {
  kit::Rect f = view.frame();
  view.setFrame({f.x(), f.y() + dy, f.width(), f.height()});
}

}  // namespace

std::string VZGuideViewController::resolutionSuffix() {
  return vzscreenscale::suffix();
}

// The result can be null when the delegate has no window and there is no key window either, which
// is why show tests it.
std::shared_ptr<kit::Window> VZGuideViewController::mainWindow() {
  auto app = std::dynamic_pointer_cast<AppDelegate>(kit::Application::sharedApplication().delegate());
  if (app && app->window()) return app->window();
  return kit::Window::keyWindow();
}

void VZGuideViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(kit::Color::clearColor());
  setupLocalVersion();
  setupSlideView();
  setupPageControl();
  setupContent();
}

// Marks the launch as not complete until hide sets it to true. An empty bundle version leaves the
// stored local version as it was.
void VZGuideViewController::setupLocalVersion() {
  auto gdm = GlobalDataModel::sharedInstance();
  gdm->setIsCompleteLaunch(false);
  const std::string version = kit::Bundle::main().infoString("CFBundleVersion");
  if (!version.empty()) gdm->setLocalVersion(version);
}

void VZGuideViewController::setupSlideView() {
  slideShow_ = kit::make<DRDynamicSlideShow>();
  slideShow_->init();
  slideShow_->setScrollsPageOnTap(false);
  slideShow_->setDirectionalLockEnabled(true);
  slideShow_->setFrame(kit::Screen::main().bounds());
  slideShow_->setBackgroundColor(kit::Color::clearColor());
  slideShow_->setAlpha(1);
  view()->addSubview(slideShow_);
}

void VZGuideViewController::setupPageControl() {
  auto root = view();
  const kit::Rect b = root->bounds();
  // With a view 568 points high on a 640 x 1136 pixel screen, the dots get y = 568 - 35 - 6 = 527;
  // on other screens the distance from the bottom is 50.
  const double bottom = kit::Screen::main().hasPixelSize(640, 1136) ? 35 : 50;
  pageControl_ = kit::make<kit::PageControl>();
  // Full width, 6 points high, its bottom edge `bottom` points above the view's.
  pageControl_->initWithFrame({0, b.height() - bottom - 6, b.width(), 6});
  pageControl_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleTopMargin);
  root->addSubview(pageControl_);
  pageControl_->setBackgroundColor(kit::Color::clearColor());
  pageControl_->setNumberOfPages(4);
  pageControl_->setCurrentPage(0);
  pageControl_->setPageIndicatorImage(resourceImage("guideNormalDot" + resolutionSuffix(), "png"));
  pageControl_->setCurrentPageIndicatorImage(resourceImage("guideDot" + resolutionSuffix(), "png"));
}

// The pixel size must match one of the four rows exactly. On a 750 x 1334 screen with the suffix
// "@2x", "guide3" becomes "guide3_1334@2x" of type jpg. On any other size the result is null,
// which showOpenAnimation has to cope with.
kit::ImagePtr VZGuideViewController::getGuideImage(const std::string& name) const {
  static const struct {
    double width, height;
    const char* tag;
  } kSizes[] = {{640, 960, "960"}, {640, 1136, "1136"}, {750, 1334, "1334"}, {1242, 2208, "2208"}};
  for (const auto& s : kSizes) {
    if (kit::Screen::main().hasPixelSize(s.width, s.height))
      return resourceImage(name + "_" + s.tag + resolutionSuffix(), "jpg");
  }
  return nullptr;
}

void VZGuideViewController::setupContent() {
  auto root = view();
  root->setBackgroundColor(kit::Color::clearColor());
  viewsForPages_.clear();
  viewsForPages_.reserve(4);
  for (int i = 1; i <= 4; ++i) {
    auto page = vzview::picture(root->bounds(), getGuideImage("guide" + std::to_string(i)));
    viewsForPages_.push_back(page);
  }
  std::weak_ptr<VZGuideViewController> weak = self<VZGuideViewController>();
  // The last page alone gets the mask, the hand and the swipe, so a downward swipe on the first
  // three pages does not open the guide.
  auto& last = viewsForPages_.back();
  last->setUserInteractionEnabled(true);
  last->addSubview(lastMaskView());
  last->addGestureRecognizer(downwardSwipe(weak, this, swipeDelegate()));

  showHandCount_ = 0;
  setupSlideShowSubviewsAndAnimations();

  // Weak, because the guide owns the slide show that keeps this block. The dots are set on every
  // page reached, while the hand starts only on index 3, the last of the four, and only while
  // fewer than two runs have finished.
  slideShow_->setDidReachPageBlock([weak](int64_t page) {
    auto guide = weak.lock();
    if (!guide) return;
    guide->pageControl_->setCurrentPage(static_cast<long>(guide->slideShow_->currentPage()));
    if (page == static_cast<int64_t>(guide->viewsForPages_.size()) - 1 && guide->showHandCount_ < 2) {
      guide->showHandViewAnimation();
    }
  });
}

// The position in viewsForPages_ is the page number, so both the slide show and the vector must be
// filled before this runs.
void VZGuideViewController::setupSlideShowSubviewsAndAnimations() {
  for (size_t i = 0; i < viewsForPages_.size(); ++i)
    slideShow_->addSubviewOnPage(viewsForPages_[i], static_cast<int64_t>(i));
}

// One delegate object serves both swipes, the one on the last page and the one on the hand.
const std::shared_ptr<kit::GestureRecognizerDelegate>& VZGuideViewController::swipeDelegate() {
  if (!swipeDelegate_) swipeDelegate_ = std::make_shared<SimultaneousSwipes>();
  return swipeDelegate_;
}

// Builds the hand along with the mask, as its subview, so fading the mask fades the hand too. It
// takes its size from the view's bounds at first use and keeps it afterwards.
std::shared_ptr<kit::View> VZGuideViewController::lastMaskView() {
  if (!lastMaskView_) {
    lastMaskView_ = kit::make<kit::View>();
    lastMaskView_->initWithFrame(view()->bounds());
    lastMaskView_->setUserInteractionEnabled(true);
    lastMaskView_->setBackgroundColor(kit::Color::blackColor());
    lastMaskView_->setAlpha(0.5);
    lastMaskView_->addSubview(handView());
  }
  return lastMaskView_;
}

std::shared_ptr<kit::ImageView> VZGuideViewController::handView() {
  // The height of the hand depends on the screen: 155 on 640 x 960 pixels, 180 on 640 x 1136, and
  // 230 on the rest.
  if (!handView_) {
    double y = 230;
    if (kit::Screen::main().hasPixelSize(640, 960)) y = 155;
    if (kit::Screen::main().hasPixelSize(640, 1136)) y = 180;
    const double W = kit::Screen::main().bounds().width();
    handView_ = vzview::picture({W / 2 - 50, y, 120, 120}, resourceImage("hand" + resolutionSuffix(), "png"));
    handView_->setContentMode(kit::ContentMode::Center);
    handView_->setUserInteractionEnabled(true);
    handView_->addGestureRecognizer(downwardSwipe(self<VZGuideViewController>(), this, swipeDelegate()));
  }
  return handView_;
}

// Moves the hand down 180 points while the mask fades, then puts both back and starts itself
// again. Starting from a count of 0, the runs end with counts 1, 2 and 3; the third finds 2 < 2
// false, so it leaves the mask invisible and stops. The blocks hold the guide strongly, so it
// lives until the sequence ends.
void VZGuideViewController::showHandViewAnimation() {
  // One sequence at a time: coming back to the last page while the hand plays starts no second.
  if (handPlaying_ || opening_) return;
  handPlaying_ = true;
  auto strong = self<VZGuideViewController>();
  kit::View::animateWithDuration(
      1.5,
      [strong] {
        moveBy(*strong->handView(), 180);
        strong->lastMaskView()->setAlpha(0);
      },
      [strong](bool) {
        // A swipe during the run has taken over the hand and the mask. Resetting them here would
        // bring the mask back in the middle of the opening.
        if (strong->opening_) return;
        moveBy(*strong->handView(), -180);
        strong->lastMaskView()->setAlpha(0.5);
        strong->handPlaying_ = false;
        const bool again = strong->showHandCount_ < 2;
        if (!again) strong->lastMaskView()->setAlpha(0);
        strong->showHandCount_ += 1;
        if (again) strong->showHandViewAnimation();
      });
}

void VZGuideViewController::swipeGesture(kit::GestureRecognizer&) {
  if (opening_) return;
  // A count of 2 means two runs have finished, so the doors open at once. With other counts the
  // hand first slides 100 points down and the mask fades for 0.2 s.
  if (showHandCount_ == 2) {
    showOpenAnimation();
    return;
  }
  // Set before the animation, so that a second swipe, or the other recognizer answering the same
  // finger, cannot start another opening.
  opening_ = true;
  auto strong = self<VZGuideViewController>();
  kit::View::animateWithDuration(
      0.2,
      [strong] {
        moveBy(*strong->handView(), 100);
        strong->lastMaskView()->setAlpha(0);
      },
      [strong](bool) { strong->showOpenAnimation(); });
}

// Covers the view with two halves of the fourth picture and slides them apart. For a picture of
// 414 x 736 points at scale 3, the right half stands at x = 207 and is cut from pixel 621 with a
// width of 621, since the cut is given in pixels. Without a picture the sizes are 0 and the halves
// are empty, but the guide still closes.
void VZGuideViewController::showOpenAnimation() {
  opening_ = true;
  auto root = view();
  kit::ImagePtr picture = getGuideImage("guide4");
  const double w = picture ? picture->size().width : 0;
  const double h = picture ? picture->size().height : 0;
  const double scale = picture ? picture->scale() : 1;

  auto half = [&](double x) {
    auto v = kit::make<kit::ImageView>();
    v->initWithFrame({x, 0, w / 2, h});
    if (picture) v->setImage(cutWithFrame(picture, {x * scale, 0, w / 2 * scale, h * scale}));
    root->addSubview(v);
    return v;
  };
  auto left = half(0);
  auto right = half(w / 2);
  // The halves are already in place, so taking the slide show and the dots away reveals nothing
  // until the halves move.
  if (slideShow_) slideShow_->removeFromSuperview();
  if (pageControl_) pageControl_->removeFromSuperview();

  const double W = kit::Screen::main().bounds().width();
  kit::View::animateWithDuration(
      1.0, 0, 0,
      [left, right, w, h, W] {
        // On a screen 414 points wide this half ends at x = -207 and the other at 414, each just
        // outside the edge.
        left->setFrame({-w / 2, 0, w / 2, h});
        right->setFrame({W, 0, w / 2, h});
      },
      [left, right, root](bool) {
        left->removeFromSuperview();
        right->removeFromSuperview();
        root->removeFromSuperview();
      });
}

void VZGuideViewController::show() {
  auto root = view();
  if (auto window = mainWindow()) window->addSubview(root);
}

void VZGuideViewController::hide() {
  // Set before the fade, so code that reads the flag need not wait the 3.5 s until the view is
  // gone.
  GlobalDataModel::sharedInstance()->setIsCompleteLaunch(true);
  auto root = view();
  kit::View::animateWithDuration(
      2.0, 1.5, 0, [root] { root->setAlpha(0); }, [root](bool) { root->removeFromSuperview(); });
}
