// The adjustment page's nail stickers: made from the detections, moved by the page's gestures,
// added by a double tap, deleted by their corner and restyled by a design switch.
#include <algorithm>
#include <cmath>

#include "kit/controls/ImageView.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/PinchGestureRecognizer.h"
#include "kit/views/RotationGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "tryon/camera/VZCameraEditViewController.h"
#include "tryon/camera/VZEditNailView.h"
#include "tryon/pipeline/EAGLView.h"
#include "ui/photo/GifView.h"

namespace {

// Only the ratio matters for a measured nail: makeSticker always makes the height twice the width.
constexpr double kNailWidth = 22, kNailHeight = 44;
// The width range in points, applied to measured nails when they are made and to the current
// sticker during a pinch; the fixed size is not clamped.
constexpr double kMinNailWidth = 10, kMaxNailWidth = 50;
constexpr double kCreepUp = 1.001, kCreepDown = 0.999;
// The designs' pictures paint their nail over this share of their width.
constexpr double kPaintedWidthShare = 0.78;

// Accepts a null list, so the result of designPaths can be passed straight in; a null list and a
// slot outside it both give null.
const std::string* slotPath(const std::vector<std::string>* paths, int64_t slot) {
  if (!paths || slot < 0 || slot >= static_cast<int64_t>(paths->size())) return nullptr;
  return &(*paths)[static_cast<size_t>(slot)];
}

}  // namespace

// How far the real photo area departs from a 3:4 one of the same width. On a 375 by 667 view this
// is 464 / 500 = 0.928, so the fixed nail is about 20.4 points wide. A view without width gives 1
// instead of dividing by zero.
double VZCameraEditViewController::nailSizeFactor() {
  const kit::Size size = view()->frame().size;
  if (size.width <= 0) return 1;
  return (size.height - kHeaderHeight - kToolHeight) / (size.width / 3 * 4);
}

// Reads the stickers from the overlay's children on each call, so no second list has to be kept in
// step; children of other types are left out. The result is a copy, empty before the overlay
// exists.
std::vector<std::shared_ptr<VZEditNailView>> VZCameraEditViewController::stickers() const {
  std::vector<std::shared_ptr<VZEditNailView>> all;
  if (!gifView_) return all;
  for (const auto& view : gifView_->subviews()) {
    if (auto nail = std::dynamic_pointer_cast<VZEditNailView>(view)) all.push_back(std::move(nail));
  }
  return all;
}

// Builds a sticker but does not place it: the caller sets the centre, adds it to the overlay and
// records its slot in editNailsArray_. Null means the chosen design has no 2D picture for the
// slot.
std::shared_ptr<VZEditNailView> VZCameraEditViewController::makeSticker(size_t slot, float rotate, double width) {
  const std::string* picture = slotPath(designPaths(lists_->nailsTextureName_2d), static_cast<int64_t>(slot));
  if (!picture) return nullptr;
  // A design without animated pictures has an empty GIF entry: its stickers play nothing.
  const std::string* gif = slotPath(designPaths(lists_->nailsTextureName_gif), static_cast<int64_t>(slot));
  const double r = nailSizeFactor();
  auto nail = kit::make<VZEditNailView>();
  // A measured width of 60 is cut to 50 and gives a 50 by 100 sticker; a width of 0 falls back to
  // 22 times the size factor.
  const double w = width > 0 ? std::clamp(width, kMinNailWidth, kMaxNailWidth) : kNailWidth * r;
  nail->initWithFrame({0, 0, w, w * kNailHeight / kNailWidth}, *picture, gif ? *gif : std::string{}, rotate);
  // Slot 2 becomes tag 1002. Deleting, restyling and handing on subtract the base again to find
  // the finger, so the tag must not be changed later.
  nail->setTag(static_cast<long>(slot) + kTagBase);
  // The sticker keeps these callbacks and the page keeps the sticker through its overlay; a strong
  // pointer here would close a cycle and neither would be freed.
  auto weak = weakSelf<VZCameraEditViewController>();
  nail->setDidTapEditNailView([weak](const std::shared_ptr<VZEditNailView>& tapped) {
    if (auto page = weak.lock()) page->handleClickEditNailView(tapped);
  });
  nail->setDidClickDeleteNailView([weak](const std::shared_ptr<VZEditNailView>& deleted) {
    if (auto page = weak.lock()) page->handleDeleteEditNailView(deleted);
  });
  return nail;
}

void VZCameraEditViewController::initEditViewsWithTargetSize(kit::Size a, kit::Size b, kit::Size /*c*/) {
  if (m_pageIndex_ != 0) {
    initGLWithFrameSize(a);
    return;
  }
  // An empty frame size would make the scale below divide by zero, so the page then opens without
  // stickers.
  if (b.width <= 0 || b.height <= 0 || a.width <= 0) return;
  // Each detection where the photo view shows its frame pixel: the same fit that draws the shot,
  // whatever its shape (the display size c is that fit's picture).
  const kit::FrameFit fit = photoFit(a, b);
  // With 720 pixels shown 261 points wide this is 0.3625. A nail measured at 40 pixels is then
  // 14.5 points wide, and its picture 14.5 / 0.78, about 18.6 points.
  const double perPixel = fit.picture().width() / b.width;  // display points per camera frame pixel
  const size_t count = m_angleArray_.size();
  // Index i means the same finger in the points, the angles and the widths, and becomes the slot.
  // A skipped detection therefore leaves its slot free and does not renumber the others.
  const size_t usable = std::min(count, m_pointArray_.size());
  for (size_t i = 0; i < usable; ++i) {
    const float theta = static_cast<float>(M_PI * fit.toShownAngle(static_cast<float>(m_angleArray_[i])) / 180);
    const kit::Point at = fit.toShown(m_pointArray_[i]);
    const double x = at.x, y = at.y;
    // Written as a negated test so that a NaN coordinate, which fails every comparison, is skipped
    // as well. Points exactly on the border are left out too.
    if (!(x > 0 && x < a.width && y > 0 && y < a.height)) continue;
    // A nail sized from its finger: its picture as wide as paints the nail at that width.
    const double measured = i < nailWidths_.size() ? nailWidths_[i] : 0;
    auto nail = makeSticker(i, theta, measured > 0 ? measured * perPixel / kPaintedWidthShare : 0);
    if (!nail) continue;
    editNailsArray_.push_back(static_cast<int64_t>(i));
    // Of five angles, number 2 starts out selected. If that detection is skipped, no sticker is
    // current and drags do nothing until one is tapped or added.
    const bool middle = i == count / 2;
    nail->setSelected(middle);
    if (middle) currentEditNailView_ = nail;
    // The overlay has the same origin and size as the photo area, so the fitted coordinates can be
    // used unchanged.
    nail->setCenter({x, y});
    gifView_->addSubview(nail);
  }
}

// The GL view is h wide and three quarters of h high, and its x centres it on the photo, shifted
// by dx. For a 375 by 464 area q is 116, so x is 13.5 - 58 - 0.5 = -45 and y is 116 - 59 = 57.
// Widths other than 414 and 375 use the starting values of dx and k.
void VZCameraEditViewController::initGLWithFrameSize(kit::Size size) {
  const double w = size.width, h = size.height, q = h / 4;
  double dx = 0, k = 46;
  if (w == 414) {
    k = 67;
  } else if (w == 375) {
    dx = -0.5;
    k = 59;
  }
  staticImageGLView_ = kit::make<EAGLViewSAR>();
  staticImageGLView_->initWithMyFrame({(w - 3 * q) / 2 - q / 2 + dx, q - k, h, 3 * q}, true);
  staticImageGLView_->setBackgroundColor(kit::Color::clearColor());
  baseView_->addSubview(staticImageGLView_);
}

// Drag, pinch and rotation sit on the whole page and act on the current sticker, wherever the
// fingers are. In the 3D mode there is never a current sticker, so these three change nothing
// there.
void VZCameraEditViewController::createGestureRecognizer() {
  auto weak = weakSelf<VZCameraEditViewController>();
  pan_ = kit::make<kit::PanGestureRecognizer>();
  pan_->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto page = weak.lock()) page->handleGestureRecognizer(g);
  });
  view()->addGestureRecognizer(pan_);

  pinch_ = kit::make<kit::PinchGestureRecognizer>();
  pinch_->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto page = weak.lock()) page->handlePinchGestureRecognizer(static_cast<kit::PinchGestureRecognizer&>(g));
  });
  pinch_->setDelegate(weak);
  view()->addGestureRecognizer(pinch_);

  rotation_ = kit::make<kit::RotationGestureRecognizer>();
  rotation_->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto page = weak.lock()) page->handleRotationGestureRecognizer(static_cast<kit::RotationGestureRecognizer&>(g));
  });
  rotation_->setDelegate(weak);
  view()->addGestureRecognizer(rotation_);

  if (m_pageIndex_ != 0) return;
  // Taps on the photo: one clears the selection, two add the nail of a missing finger.
  doubleTap_ = kit::make<kit::TapGestureRecognizer>();
  doubleTap_->setNumberOfTapsRequired(2);
  doubleTap_->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto page = weak.lock()) page->handleGestureRecognizer(g);
  });
  singleTap_ = kit::make<kit::TapGestureRecognizer>();
  singleTap_->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto page = weak.lock()) page->handleGestureRecognizer(g);
  });
  // Without this the first tap of a double tap would already count as a single tap and clear the
  // selection.
  singleTap_->requireGestureRecognizerToFail(doubleTap_);
  gifView_->addGestureRecognizer(singleTap_);
  gifView_->addGestureRecognizer(doubleTap_);
}

// The two tap recognizers have the same type, so they are told apart by address and act once, when
// they end. A drag is passed on in every state, for the sticker to follow its whole course.
void VZCameraEditViewController::handleGestureRecognizer(kit::GestureRecognizer& recognizer) {
  if (&recognizer == doubleTap_.get()) {
    if (recognizer.state() == kit::GestureRecognizerState::Ended) handleDoubleTap(recognizer);
    return;
  }
  if (&recognizer == singleTap_.get()) {
    if (recognizer.state() == kit::GestureRecognizerState::Ended) handleSingleTap();
    return;
  }
  auto* pan = dynamic_cast<kit::PanGestureRecognizer*>(&recognizer);
  auto current = currentEditNailView_.lock();
  if (pan && current) current->locateSelfWith(*pan);
}

void VZCameraEditViewController::handlePinchGestureRecognizer(kit::PinchGestureRecognizer& recognizer) {
  auto current = currentEditNailView_.lock();
  if (!current) return;
  // A nail outside its size range creeps back by 0.1 % per update, whatever the fingers do.
  const double w = current->endScaleSize().width;
  if (w < kMinNailWidth)
    recognizer.setScale(kCreepUp);
  else if (w > kMaxNailWidth)
    recognizer.setScale(kCreepDown);
  current->scaleSelfWith(recognizer);
  // The recognizer reports the scale since the pinch began. Resetting it makes the next value a
  // single step; otherwise readings of 1.1 and 1.2 would multiply to 1.32.
  recognizer.setScale(1);
}

void VZCameraEditViewController::handleRotationGestureRecognizer(kit::RotationGestureRecognizer& recognizer) {
  auto current = currentEditNailView_.lock();
  if (!current) return;
  current->rotateSelfWith(recognizer);
  // Reset for the same reason as the pinch scale, but to 0, since turns add up: readings of 0.1
  // and 0.2 would otherwise turn the nail by 0.3.
  recognizer.setRotation(0);
}

void VZCameraEditViewController::handleClickEditNailView(const std::shared_ptr<VZEditNailView>& nail) {
  if (!nail) return;
  auto current = currentEditNailView_.lock();
  if (nail == current) {
    // A second tap only switches the mark. The sticker stays current, so the gestures still move
    // it while it is unmarked.
    nail->setSelected(!nail->selected());
    return;
  }
  if (current) current->setSelected(false);
  nail->setSelected(true);
  currentEditNailView_ = nail;
}

void VZCameraEditViewController::handleSingleTap() {
  // With no current sticker, drag, pinch and rotation have no effect until a sticker is tapped or
  // added.
  currentEditNailView_.reset();
  for (const auto& nail : stickers()) {
    if (nail->selected()) nail->setSelected(false);
  }
}

// Finds the lowest free slot. Slots {0, 1, 3} give 2; with {0, 1, 2} none below the count is
// missing, so the count itself, 3, is free. This relies on each slot being listed once.
int64_t VZCameraEditViewController::getAddEditNailIndex() const {
  const auto count = static_cast<int64_t>(editNailsArray_.size());
  for (int64_t i = 0; i < count; ++i) {
    if (std::find(editNailsArray_.begin(), editNailsArray_.end(), i) == editNailsArray_.end()) return i;
  }
  return count;
}

void VZCameraEditViewController::handleDoubleTap(kit::GestureRecognizer& recognizer) {
  if (gifView_->subviews().size() >= kSlots) return;
  const int64_t slot = getAddEditNailIndex();
  auto nail = makeSticker(static_cast<size_t>(slot), 0);
  // Tested before the selection is touched, so a design without a picture for this slot leaves the
  // page as it was.
  if (!nail) return;
  for (const auto& other : stickers()) {
    if (other->selected()) other->setSelected(false);
  }
  nail->setSelected(true);
  gifView_->addSubview(nail);
  editNailsArray_.push_back(slot);
  // The tap is read in the overlay's coordinates because the sticker is its child; in the page's
  // coordinates it would land lower by the header's height.
  nail->setCenter(recognizer.locationInView(gifView_.get()));
  currentEditNailView_ = nail;
}

void VZCameraEditViewController::handleDeleteEditNailView(const std::shared_ptr<VZEditNailView>& nail) {
  if (!nail) return;
  if (currentEditNailView_.lock() == nail) currentEditNailView_.reset();
  nail->removeFromSuperview();
  const int64_t slot = nail->tag() - kTagBase;
  // Frees the finger slot, so that the next double tap can add this nail again.
  editNailsArray_.erase(std::remove(editNailsArray_.begin(), editNailsArray_.end(), slot), editNailsArray_.end());
}

void VZCameraEditViewController::didSelectedNailsAtIndex(int64_t index) {
  if (m_pageIndex_ != 0) {
    m_nailIndex_ = index;
    return;
  }
  if (index < 0 || index >= static_cast<int64_t>(lists_->nailsTextureName_2d.size())) return;
  m_nailIndex_ = index;
  // The range check above is what allows this result to be dereferenced without a null test. Only
  // pictures are exchanged: the stickers keep their place, size and angle.
  update2DTexture(*designPaths(lists_->nailsTextureName_2d));
  const VZCameraDesignLists::Paths* gifs = designPaths(lists_->nailsTextureName_gif);
  // A design without a GIF entry passes an empty list, which hides the animation of every sticker.
  updateGIFTexture(gifs ? *gifs : VZCameraDesignLists::Paths{});
  if (const VZCameraDesignLists::Pair* background = backgroundPair()) updateGIFBackView(*background);
}

// Each sticker takes the picture of its own finger slot.
void VZCameraEditViewController::update2DTexture(const std::vector<std::string>& paths) {
  for (const auto& nail : stickers()) {
    // A slot beyond the new design's paths keeps the picture it has.
    if (const std::string* path = slotPath(&paths, nail->tag() - kTagBase))
      nail->contentImageView()->setImage(kit::Image::imageWithContentsOfFile(*path));
  }
}

void VZCameraEditViewController::updateGIFTexture(const std::vector<std::string>& paths) {
  for (const auto& nail : stickers()) {
    const std::string* path = slotPath(&paths, nail->tag() - kTagBase);
    auto gif = nail->gifView();
    if (!gif) continue;
    // Hidden when there is no path, or the previous design's animation would go on playing over
    // the new picture.
    gif->setHidden(!path || path->empty());
    if (path && !path->empty()) gif->setFilePath(*path, kGifInterval);
  }
}

void VZCameraEditViewController::updateGIFBackView(const VZCameraDesignLists::Pair& paths) {
  gifBackView_->setImage(kit::Image::imageWithContentsOfFile(paths[0]));
  // The overlay is given a new file instead of being replaced, because the stickers are its
  // children. After a switch the animation runs at 0.1 s per step, not the 0.15 s used when the
  // page opens.
  gifView_->setFilePath(paths[1], kSwitchedGifInterval);
}
