/*
 * Shows a score from 0 to 1 by changing the width of a clipped yellow star row that lies over an
 * identical grey one. Setting up the view builds both rows and the tap and pan recognizers, whose
 * shared handler turns a touch into a score. Touches and code alike go through setScorePercent,
 * which limits the value, tells the delegate and requests layout; layoutSubviews then applies the
 * new lit width, animated if asked.
 */
#include "lq/views/StarRatingView.h"

#include <cmath>

#include "kit/controls/ImageView.h"
#include "kit/graphics/Image.h"
#include "kit/stores/Bundle.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"

namespace lq {

namespace {
constexpr double kAnimationDuration = 0.2;
}

void StarRatingView::initWithFrame(const kit::Rect& frame) {
  initWithFrame(frame, 5);
}

void StarRatingView::initWithFrame(const kit::Rect& frame, int64_t numberOfStars) {
  kit::View::initWithFrame(frame);
  // Must be set before the rows are built, as makeStarLayer divides the width by it. Zero and
  // negative counts become 1, which also keeps the division valid.
  numberOfStars_ = numberOfStars > 0 ? numberOfStars : 1;
  scorePercent_ = 1;
  hasAnimation_ = false;
  allowIncompleteStar_ = false;
  double slot = frame.size.width / static_cast<double>(numberOfStars_);
  // In a 200 by 20 frame with five stars, each slot is 40 wide and the margin is 10.
  dx_ = (slot - frame.size.height) / 2;

  grey_ = makeStarLayer("b27_icon_star_gray@2x");
  yellow_ = makeStarLayer("b27_icon_star_yellow@2x");
  yellow_->setClipsToBounds(true);
  addSubview(grey_);
  addSubview(yellow_);

  auto weak = weakSelf<StarRatingView>();
  // Captures the view weakly, so the handler does not keep it alive and does nothing once it is
  // gone.
  auto touched = [weak](kit::GestureRecognizer& g) {
    auto self = weak.lock();
    if (!self) return;
    auto state = g.state();
    // An interrupted gesture leaves the last score in place.
    if (state == kit::GestureRecognizerState::Cancelled || state == kit::GestureRecognizerState::Failed) return;
    self->scoreFromTouch(g.locationInView(self.get()));
  };
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, touched);
  addGestureRecognizer(tap);
  auto pan = kit::make<kit::PanGestureRecognizer>();
  pan->initWithTarget(this, touched);
  addGestureRecognizer(pan);
  setNeedsLayout();
}

std::shared_ptr<kit::View> StarRatingView::makeStarLayer(const char* imageName) {
  auto size = bounds().size;
  auto layer = kit::make<kit::View>();
  layer->initWithFrame({0, 0, size.width, size.height});
  layer->setBackgroundColor(kit::Color::clearColor());
  // Lets touches reach the rating view, which owns the recognizers, instead of the star rows.
  layer->setUserInteractionEnabled(false);
  kit::ImagePtr image;
  if (auto path = kit::Bundle::main().pathForResource(imageName, "png"))
    image = kit::Image::imageWithContentsOfFile(*path);
  double slot = size.width / static_cast<double>(numberOfStars_);
  double side = size.height;
  for (int64_t i = 0; i < numberOfStars_; ++i) {
    auto star = kit::make<kit::ImageView>();
    star->initWithImage(image);
    star->setFrame({slot * static_cast<double>(i) + (slot - side) / 2, 0, side, side});
    star->setContentMode(kit::ContentMode::ScaleAspectFit);
    layer->addSubview(star);
  }
  return layer;
}

void StarRatingView::setScorePercent(double p) {
  // NaN needs its own test, because it fails both range comparisons and would be stored.
  if (std::isnan(p) || p < 0) p = 0;
  if (p > 1) p = 1;
  // Only a change of the stored value is reported (a touch past the last star changes nothing).
  if (p == scorePercent_) return;
  scorePercent_ = p;
  if (auto d = delegate()) d->starRateViewScorePercentDidChange(*this, scorePercent_);
  setNeedsLayout();
}

// Here t is the score in tenths and d the next digit; k counts the margins to the left of the lit
// edge. With height 20, five stars and dx 10, a score of 0.4 gives k = 3 and 40 + 30 = 70, the
// right edge of star two. A score of 0.5 gives k = 5 and 50 + 50 = 100, the middle of star three.
double StarRatingView::litWidth(double p, int64_t numberOfStars, double height, double dx) {
  auto t = static_cast<int64_t>(p * 10);
  auto d = static_cast<int64_t>(p * 100) % 10;
  int64_t k = 1;
  if (t % 2 == 1) {
    k = t;
  } else if (t >= 2) {
    k = t - 1 + (d > 5 ? 2 : 0);
  }
  return height * static_cast<double>(numberOfStars) * p + static_cast<double>(k) * dx;
}

void StarRatingView::layoutSubviews() {
  // Layout may run before the rows have been made.
  if (!yellow_) return;
  double height = bounds().size.height;
  kit::Rect lit{0, 0, litWidth(scorePercent_, numberOfStars_, height, dx_), height};
  if (hasAnimation_) {
    auto yellow = yellow_;
    kit::View::animateWithDuration(kAnimationDuration, [yellow, lit] { yellow->setFrame(lit); });
  } else {
    yellow_->setFrame(lit);
  }
}

// With five stars across 200, a touch at x = 90 is 2.25 slots: it scores 3 / 5 = 0.6 in whole
// stars, or 0.45 with incomplete stars allowed. Touches beyond either end are limited by
// setScorePercent.
void StarRatingView::scoreFromTouch(kit::Point location) {
  double slot = bounds().size.width / static_cast<double>(numberOfStars_);
  if (slot <= 0) return;
  double stars = location.x / slot;
  if (!allowIncompleteStar_) stars = std::ceil(stars);
  setScorePercent(stars / static_cast<double>(numberOfStars_));
}

}  // namespace lq
