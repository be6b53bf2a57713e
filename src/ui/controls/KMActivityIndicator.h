#pragma once

#include <cstdint>
#include <memory>

#include "kit/core/Geometry.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Color.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"

// The program's own busy indicator: three round dots on four positions of a diamond (left, top,
// right, bottom). Every half second two dots glide on, so the empty position travels round the
// diamond. Stopped, its content is hidden (unless hidesWhenStopped is off) and the dots rest on
// their set-up positions.
class KMActivityIndicator : public kit::View {
 public:
  ~KMActivityIndicator() override;

  void initWithFrame(const kit::Rect& frame) override;
  // Made from an interface file: laid out for its frame as well.
  virtual void awakeFromNib();
  // Lays the dots out for a rectangle of which only the width and height count.
  virtual void setupViewLayout(const kit::Rect& rect);

  void startAnimating();
  void stopAnimating();
  // One step of the five-step cycle.
  void animateNextStep();

  kit::Color color() const { return color_; }
  void setColor(kit::Color c) { color_ = c; }
  float dotRadius() const { return dotRadius_; }
  void setDotRadius(float r) { dotRadius_ = r; }
  int64_t stepNumber() const { return stepNumber_; }
  void setStepNumber(int64_t n) { stepNumber_ = n; }
  bool isAnimating() const { return isAnimating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool h) { hidesWhenStopped_ = h; }

  // The four positions: left, top, right, bottom.
  kit::Rect firstPoint() const { return firstPoint_; }
  void setFirstPoint(const kit::Rect& r) { firstPoint_ = r; }
  kit::Rect secondPoint() const { return secondPoint_; }
  void setSecondPoint(const kit::Rect& r) { secondPoint_ = r; }
  kit::Rect thirdPoint() const { return thirdPoint_; }
  void setThirdPoint(const kit::Rect& r) { thirdPoint_ = r; }
  kit::Rect fourthPoint() const { return fourthPoint_; }
  void setFourthPoint(const kit::Rect& r) { fourthPoint_ = r; }

  const std::shared_ptr<kit::Layer>& firstDot() const { return firstDot_; }
  void setFirstDot(std::shared_ptr<kit::Layer> d) { firstDot_ = std::move(d); }
  const std::shared_ptr<kit::Layer>& secondDot() const { return secondDot_; }
  void setSecondDot(std::shared_ptr<kit::Layer> d) { secondDot_ = std::move(d); }
  const std::shared_ptr<kit::Layer>& thirdDot() const { return thirdDot_; }
  void setThirdDot(std::shared_ptr<kit::Layer> d) { thirdDot_ = std::move(d); }

  const std::shared_ptr<kit::Timer>& timer() const { return timer_; }

  // A running indicator stops when it leaves its window.
  void willMoveToWindow(kit::Window* newWindow) override;

 private:
  void restDots();

  kit::Color color_;
  float dotRadius_ = 0;
  int64_t stepNumber_ = 0;
  bool isAnimating_ = false;
  bool hidesWhenStopped_ = true;
  kit::Rect firstPoint_, secondPoint_, thirdPoint_, fourthPoint_;
  std::shared_ptr<kit::Layer> firstDot_, secondDot_, thirdDot_;
  std::shared_ptr<kit::Timer> timer_;
};
