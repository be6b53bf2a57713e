#pragma once

#include <cstdint>
#include <memory>

#include "kit/views/View.h"

namespace lq {

class StarRatingView;

class StarRatingViewDelegate {
 public:
  virtual ~StarRatingViewDelegate() = default;
  // The score changed (set by code or from a touch); the value is the stored one, 0 to 1.
  virtual void starRateViewScorePercentDidChange(StarRatingView& view, double newScorePercent) {
    (void)view, (void)newScorePercent;
  }
};

// A row of n star slots: grey stars with a yellow copy above them, clipped to the lit width that
// the score gives. All stars are lit until a score is set. With user interaction on, a tap or a
// pan sets the score from the touch (whole stars unless incomplete stars are allowed).
class StarRatingView : public kit::View {
 public:
  // Five stars.
  void initWithFrame(const kit::Rect& frame) override;
  virtual void initWithFrame(const kit::Rect& frame, int64_t numberOfStars);

  int64_t numberOfStars() const { return numberOfStars_; }
  double scorePercent() const { return scorePercent_; }
  // Clamped to 0…1; an unchanged value does nothing, else the delegate hears of it.
  void setScorePercent(double p);
  bool hasAnimation() const { return hasAnimation_; }
  void setHasAnimation(bool a) { hasAnimation_ = a; }
  bool allowIncompleteStar() const { return allowIncompleteStar_; }
  void setAllowIncompleteStar(bool a) { allowIncompleteStar_ = a; }
  std::shared_ptr<StarRatingViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<StarRatingViewDelegate> d) { delegate_ = std::move(d); }

  // The margin on either side of a star inside its slot.
  double dx() const { return dx_; }
  const std::shared_ptr<kit::View>& backgroundStarView() const { return grey_; }
  const std::shared_ptr<kit::View>& foregroundStarView() const { return yellow_; }

  // The lit width for a score: stars span height × n × p, plus the margins of the k gaps the
  // half-star step p × 10 crosses (an extra pair once the next star is more than half lit).
  static double litWidth(double p, int64_t numberOfStars, double height, double dx);

  void layoutSubviews() override;

 private:
  std::shared_ptr<kit::View> makeStarLayer(const char* imageName);
  void scoreFromTouch(kit::Point location);

  int64_t numberOfStars_ = 5;
  double scorePercent_ = 1;
  bool hasAnimation_ = false;
  bool allowIncompleteStar_ = false;
  std::weak_ptr<StarRatingViewDelegate> delegate_;
  std::shared_ptr<kit::View> grey_;
  std::shared_ptr<kit::View> yellow_;
  double dx_ = 0;
};

}  // namespace lq
