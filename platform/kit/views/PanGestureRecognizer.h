#pragma once

#include <vector>

#include "kit/views/GestureRecognizer.h"

namespace kit {

// A continuous drag: begins once the fingers have moved more than 10 points, changes with every
// move and ends when they lift. Translation is measured from the touch-down point.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  int minimumNumberOfTouches() const { return minTouches_; }
  void setMinimumNumberOfTouches(int n) { minTouches_ = n; }
  int maximumNumberOfTouches() const { return maxTouches_; }
  void setMaximumNumberOfTouches(int n) { maxTouches_ = n; }

  // The translation in a view's space (the window's for null).
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  // Points per second in a view's space: the fingers' movement over the last kVelocityWindow
  // seconds (over the last two moves when they are further apart). Fingers held still for that
  // long before they lift have no velocity; a move to where they already are changes nothing.
  Point velocityInView(const View* view) const;

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void reset() override;

  static constexpr double kHysteresis = 10;
  static constexpr double kVelocityWindow = 0.1;

 protected:
  // Whether a gesture starting at this window point may begin (an edge pan narrows it).
  virtual bool acceptsStart(Point windowPoint) const {
    (void)windowPoint;
    return true;
  }

 private:
  Point vectorInView(Point windowVector, const View* view) const;
  int minTouches_ = 1;
  int maxTouches_ = 1 << 20;
  Point start_;
  Point last_;
  Point velocity_;
  // Where the fingers were lately, oldest first.
  struct Sample {
    double time;
    Point at;
  };
  std::vector<Sample> samples_;
  void addSample(double time, Point at);
};

enum RectEdge : unsigned {
  RectEdgeNone = 0,
  RectEdgeTop = 1,
  RectEdgeLeft = 2,
  RectEdgeBottom = 4,
  RectEdgeRight = 8,
  RectEdgeAll = 15
};

// A pan that starts within 20 points of one of the window's chosen edges (the back swipe).
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
 public:
  unsigned edges() const { return edges_; }
  void setEdges(unsigned e) { edges_ = e; }
  static constexpr double kEdgeWidth = 20;

 protected:
  bool acceptsStart(Point windowPoint) const override;

 private:
  unsigned edges_ = RectEdgeNone;
};

}  // namespace kit
