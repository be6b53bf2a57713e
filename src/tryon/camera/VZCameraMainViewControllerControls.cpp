// The try-on screen's controls: design choice, the sliding picker, the shutter, leaving and shaking.
#include <random>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/media/SystemSound.h"
#include "kit/screens/NavigationController.h"
#include "photo/filters/GaussianFilter.h"
#include "photo/filters/UIImage+IF.h"
#include "tryon/camera/VZCameraDesignLists.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/camera/VZCameraViewController.h"
#include "tryon/camera/WaitingIndicatorView.h"
#include "ui/camera/VZToolView.h"

// The clicked tool view passes itself in as the bar to slide away, so the handler works for any
// tool view that reports here.
bool VZCameraMainViewController::didClickToHidden(VZToolView& toolView, int64_t) {
  onNailsBackClick(toolView.self<kit::View>());
  return true;
}

bool VZCameraMainViewController::didClickItemAtIndex(int64_t index) {
  onCameraFilterClick(index);
  return true;
}

// Page 0 picks from the 2D designs and page 1 from the 3D ones, each remembering its own index for
// the hand-over to the adjustment page. An index outside the page's list leaves the current choice
// as it was.
void VZCameraMainViewController::onCameraFilterClick(int64_t index) {
  const VZCameraDesignLists& lists = *designLists_;
  if (pageIndex_ == 0) {
    if (index < 0 || index >= static_cast<int64_t>(lists.nailsTextureName_2d.size())) return;
    nailItemNumber_ = index;
    nailIndex_2d_ = index;
    // A 2D design goes to two places: the GL drawer takes its textures here, and paintWith gives
    // the same paths to the pipeline, which paints the nails on later frames.
    if (cameraController_) cameraController_->updateGLTexture2D(lists.nailsTextureName_2d[index]);
    paintWith(lists.nailsTextureName_2d[index]);
    // The background list may be shorter than the design list; a design past its end keeps the
    // background already showing.
    if (index < static_cast<int64_t>(lists.backGdArray_Gif.size())) updateGIFBackView(lists.backGdArray_Gif[index]);
  } else if (pageIndex_ == 1) {
    if (index < 0 || index >= static_cast<int64_t>(lists.nailsTextureName_3d.size())) return;
    nailItemNumber_ = index;
    nailIndex_3d_ = index;
    if (cameraController_) cameraController_->updateGLTexture3D(lists.nailsTextureName_3d[index]);
  }
}

void VZCameraMainViewController::updateGIFBackView(const std::array<std::string, 2>& paths) {
  gifBackView_->setImage(kit::Image::imageWithContentsOfFile(paths[0]));
}

// Moves the bar by dy from where it stands, positive being down: a bar at y 500 moved by 200 ends
// at 700. With hideAtEnd the hiding waits for the completion block, since hiding at once would
// leave no slide to see. That block holds the bar weakly and does nothing if the bar has gone.
void VZCameraMainViewController::slideBar(const std::shared_ptr<kit::View>& bar, double dy, bool hideAtEnd) {
  kit::View::animateWithDuration(
      kSlideDuration, 0, kit::ViewAnimationOptionCurveEaseInOut,
      [bar, dy] {
        kit::Rect f = bar->frame();
        f.origin.y += dy;
        bar->setFrame(f);
      },
      [weak = std::weak_ptr<kit::View>(bar), hideAtEnd](bool) {
        auto shown = weak.lock();
        if (shown && hideAtEnd) shown->setHidden(true);
      });
}

void VZCameraMainViewController::onNailsBackClick(const std::shared_ptr<kit::View>& bar) {
  slideBar(bar, bar->frame().size.height, true);
}

// The picker's hidden flag tells which way to go: hidden means it is parked one height lower. It
// is unhidden before the upward slide so that the movement can be seen.
void VZCameraMainViewController::onCameraAlbumButtonClick() {
  const double height = nailsSelectView_->frame().size.height;
  if (nailsSelectView_->isHidden()) {
    nailsSelectView_->setHidden(false);
    slideBar(nailsSelectView_, -height, false);
  } else {
    slideBar(nailsSelectView_, height, true);
  }
}

void VZCameraMainViewController::onCameraBackButtonClick() {
  dismissViewControllerAnimated(true);
}

// Takes the same way out as the back button, but not while a shot has switched off interaction.
// The gesture counts as handled either way.
bool VZCameraMainViewController::accessibilityPerformEscape() {
  if (isViewLoaded() && view()->isUserInteractionEnabled()) onCameraBackButtonClick();
  return true;
}

void VZCameraMainViewController::snapButtonPressed() {
  snapShot();
}

bool VZCameraMainViewController::snapPhoto() {
  snapShot();
  return true;
}

// Interaction stays off from the press until the result is handled on the main loop, which blocks
// a second press and leaving by the back button meanwhile. Each outcome of a living screen must
// switch it on again.
void VZCameraMainViewController::snapShot() {
  if (!cameraController_) return;
  waitingIndicator_->setHidden(false);
  waitingIndicator_->startAnimation();
  view()->setUserInteractionEnabled(false);
  auto weak = weakSelf<VZCameraMainViewController>();
  // The final argument, true, asks for the shot to be cropped to what the preview shows.
  cameraController_->capture(
      [weak](VZCameraViewController&, std::shared_ptr<const kit::Image> image, const nlohmann::json*,
             const std::optional<kit::Error>& error) {
        // A shot that brings neither an error nor an image also counts as failed.
        const bool failed = error.has_value() || !image;
        // Views may only be touched on the main loop, so the result is posted there. The screen is
        // looked up again inside the block, and the result is dropped if it has closed by then.
        kit::RunLoop::main().post([weak, image, failed] {
          auto screen = weak.lock();
          if (!screen) return;
          if (!failed) screen->cameraController_->stop();
          screen->waitingIndicator_->stopAnimation();
          screen->waitingIndicator_->setHidden(true);
          screen->view()->setUserInteractionEnabled(true);
          if (failed) {
            showErrorTip(*screen, "操作失败");
            return;
          }
          // Must be set before onCameraComplete, which puts this image into the array for the
          // adjustment page.
          screen->sourceImage_ = image;
          screen->onCameraComplete();
        });
      },
      true);
}

void VZCameraMainViewController::motionBegan(kit::EventSubtype, const kit::Event*) {
  if (soundID_) kit::audioServicesPlaySystemSound(soundID_);
}

void VZCameraMainViewController::motionEnded(kit::EventSubtype motion, const kit::Event*) {
  if (motion != kit::EventSubtype::MotionShake) return;
  const auto n = static_cast<uint32_t>(designLists_->nailsTextureName_2d.size());
  // An empty list would make the remainder below divide by zero.
  if (n == 0) return;
  static std::random_device device;
  std::uniform_int_distribution<uint32_t> random;
  // The distribution spans the whole uint32_t range and the remainder brings the draw into the
  // list: a draw of 17 with 5 designs gives index 2.
  nailItemNumber_ = random(device) % n;
  onCameraFilterClick(nailItemNumber_);
}

// Hiding drops the outline altogether, so the next showing builds a new one and runs its fades
// from the start. Showing puts it under the picker when both share this view, so that it does not
// cover the designs.
void VZCameraMainViewController::handleHander(bool hide) {
  if (hide) {
    if (handerImageView_) handerImageView_->removeFromSuperview();
    handerImageView_ = nullptr;
    return;
  }
  auto outline = handerImageView();
  if (nailsSelectView_ && nailsSelectView_->superview() == view())
    view()->insertSubviewBelow(outline, nailsSelectView_);
  else
    view()->addSubview(outline);
}

const std::shared_ptr<kit::ImageView>& VZCameraMainViewController::handerImageView() {
  if (!handerImageView_) {
    handerImageView_ = kit::make<kit::ImageView>();
    handerImageView_->initWithFrame(cameraArea());
    handerImageView_->setImage(kit::Image::imageNamed("handModel"));
    handerImageView_->setHidden(false);
    handerImageView_->setAlpha(1);
    // Comes after the member is set, because pulseHander works on handerImageView_ and returns at
    // once when it is null.
    pulseHander(kHanderFades);
  }
  return handerImageView_;
}

// Each fade starts again from full alpha; after the last one the outline is hidden for good.
void VZCameraMainViewController::pulseHander(int fadesLeft) {
  std::weak_ptr<kit::ImageView> weak = handerImageView_;
  auto outline = handerImageView_;
  if (!outline) return;
  if (fadesLeft == 0) {
    outline->setHidden(true);
    return;
  }
  auto screen = weakSelf<VZCameraMainViewController>();
  outline->setAlpha(1);
  // Only the first fade of a run waits for kHanderDelay; the later ones follow directly.
  kit::View::animateWithDuration(
      kHanderFadeSeconds, fadesLeft == kHanderFades ? kHanderDelay : 0, 0,
      [outline] { outline->setAlpha(kHanderFadedAlpha); },
      [screen, weak, fadesLeft](bool) {
        auto self = screen.lock();
        // The chain goes on only for the outline it began with. If that one was dropped or
        // replaced during a fade, the old chain ends here instead of fading the new outline as
        // well.
        if (self && weak.lock() && self->handerImageView_ == weak.lock()) self->pulseHander(fadesLeft - 1);
      });
}

void VZCameraMainViewController::onSwipeGesture(kit::GestureRecognizer&) {}

// Builds the still picture that covers the preview while the camera is stopped, and returns the
// same view until startCamera has faded it out. Without a usable frame the cover is plain black.
const std::shared_ptr<kit::View>& VZCameraMainViewController::mkblurView() {
  if (blurView_) return blurView_;
  std::shared_ptr<const kit::Image> frame;
  {
    // processImage replaces cameraImage_ on the frame queue. Only the pointer is copied under the
    // lock, so the slow blur does not hold up frames.
    std::lock_guard<std::mutex> lock(frameMutex_);
    frame = cameraImage_;
  }
  const kit::Rect area = cameraArea();
  blurView_ = kit::make<kit::View>();
  blurView_->initWithFrame(area);
  blurView_->setBackgroundColor(kit::Color::blackColor());
  auto picture = kit::make<kit::ImageView>();
  picture->initWithFrame({0, 0, area.size.width, area.size.height});
  if (frame && !frame->isEmpty()) {
    auto filter = kit::make<GaussianFilter>();
    filter->initWithImage(frame);
    // Frames lie on their side relative to the screen, as the swapped axes in getColorAtPoint
    // show, so the blurred picture is turned by 90 degrees.
    if (auto blurred = filter->getImageWithFilterSpaceParameter(3, 40))
      picture->setImage(imageRotatedByDegrees(*blurred, 90));
  }
  blurView_->addSubview(picture);
  return blurView_;
}

void VZCameraMainViewController::stopCamera() {
  auto nav = navigationController();
  // Does nothing unless this screen is on top of its navigation stack, so a covered screen leaves
  // its camera and views alone.
  if (!nav || nav->visibleViewController().get() != this) return;
  // The cover goes in before the session stops, and below the picker, which stays in view.
  view()->insertSubviewBelow(mkblurView(), nailsSelectView_);
  if (cameraController_) cameraController_->stop();
}

void VZCameraMainViewController::startCamera() {
  auto nav = navigationController();
  if (!nav || nav->visibleViewController().get() != this) return;
  // The cover fades for a second while the session starts below, so the live picture comes through
  // gradually.
  if (auto blur = blurView_) {
    auto weak = weakSelf<VZCameraMainViewController>();
    kit::View::animateWithDuration(
        1.0, [blur] { blur->setAlpha(0); },
        [weak, fading = std::weak_ptr<kit::View>(blur)](bool) {
          auto screen = weak.lock();
          auto b = fading.lock();
          if (b) b->removeFromSuperview();
          // The next stop blurs a fresh frame.
          if (screen && screen->blurView_ == b) screen->blurView_ = nullptr;
        });
  }
  if (cameraController_) cameraController_->start();
}
