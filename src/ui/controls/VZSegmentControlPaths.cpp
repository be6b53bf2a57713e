// The border paths of the segment control: an outline whose bottom edge carries an arrow.
#include <cmath>

#include "kit/views/Animation.h"
#include "kit/views/Transaction.h"
#include "ui/controls/VZSegmentControl.h"

namespace {

// A path animation of a shape layer's path or of a layer's shadow path. The platform's values
// carry no paths, so the start and end paths are kept here; the renderer shows the model path.
class PathAnimation : public kit::PropertyAnimation {
 public:
  kit::Path from, to;
  // The paths live in this subclass, so they are copied by hand after the base settings; a field
  // added here must be copied here too, or a copy would lose it.
  std::shared_ptr<kit::Animation> copy() const override {
    auto c = kit::make<PathAnimation>();
    copySettingsTo(*c);
    copyPropertyTo(*c);
    c->from = from;
    c->to = to;
    return c;
  }
};

}  // namespace

// Appends the bottom edge from left to right, with the arrow's tip below `y` at `point.x`. The
// branches cut the arrow off at the sides or leave the edge flat, yet each ends up with five
// points, counting the closing one, so the paths of two positions pair up point by point. Keep
// that count when changing a branch.
void VZSegmentControl::addArrowAtPoint(kit::Point point, kit::Path& path, double lineWidth) const {
  const kit::Rect b = bounds();
  const double minX = b.minX(), maxX = b.maxX();
  const double m = (maxX - minX) / 2;
  const double L = lineWidth;
  const double a = arrowSize_ - L;
  const double f = arrowHeightFactor_;
  const double h = f * (arrowSize_ + L / 2);
  const double x = point.x, y = point.y;
  std::vector<kit::Point> pts{{minX, y}};
  bool closes = true;
  if (arrowSize_ <= 0.02) {
    pts.insert(pts.end(), {{x - L, y}, {x, y}, {x + L, y}});
  } else if (minX + a <= x && x <= maxX - a) {
    pts.insert(pts.end(), {{x - a, y}, {x, y + h}, {x + a, y}});
  } else if (x <= minX - a) {
    pts.insert(pts.end(), {{minX + 0.01, y}, {minX + 0.02, y}, {minX + 0.03, y}});
  } else if (minX - a < x && x < minX + a && x < minX) {
    // The tip lies left of the edge, so just the falling side shows. With minX 0, a = 8, x = -3
    // and f = 1, t is 5: the line starts 5 below `y` and meets it at 5.
    const double t = a + x;
    pts = {{minX, y + f * t}, {minX + 0.01, y + f * (t + 0.01)}, {minX + 0.02, y + f * (t + 0.02)}, {minX + t, y}};
  } else if (minX - a < x && x < minX + a) {
    // The tip is inside but its left foot is not. With minX 0, a = 8, x = 3 and f = 1, the edge
    // starts 5 below `y`, goes down to the tip and returns to `y` at 11.
    const double t = a - x;
    pts = {{minX, y + f * t}, {minX + 0.01, y + f * (t + 0.01)}, {x, y + h}, {x + a, y}};
  } else if (x == kNoPosition) {
    pts.insert(pts.end(), {{m - a, y}, {m, y}, {m + a, y}});
  } else if (maxX - a < x && x < maxX + a && x < maxX) {
    // Mirror of the left side: with maxX 320, a = 8, x = 317 and f = 1, the left foot is at 309
    // and the path ends at maxX, 5 below `y`.
    const double t = a - (maxX - x);
    pts.insert(pts.end(), {{x - a, y}, {x, y + h}, {maxX - 0.01, y + f * (t + 0.01)}, {maxX, y + f * t}});
    // The path already ends on maxX; a closing point would add an upright stroke to the open
    // border line.
    closes = false;
  } else if (maxX - a < x && x < maxX + a) {
    const double t = a + (maxX - x);
    pts.insert(
        pts.end(),
        {{maxX - t, y}, {maxX - 0.02, y + f * (t + 0.02)}, {maxX - 0.01, y + f * (t + 0.01)}, {maxX, y + f * t}});
    closes = false;
  } else {
    pts.insert(pts.end(), {{maxX - 0.03, y}, {maxX - 0.02, y}, {maxX - 0.01, y}});
  }
  for (size_t i = 0; i < pts.size(); ++i) {
    // An empty path starts here, as the border does; the outline and shadow have a starting point
    // and are joined to it.
    if (i == 0 && path.isEmpty()) {
      path.moveTo(pts[i]);
    } else {
      path.addLineTo(pts[i]);
    }
  }
  if (closes) path.addLineTo({maxX, y});
}

void VZSegmentControl::addAnimationWithDuration(double duration, kit::Layer& layer, const std::string& key,
                                                const kit::Path& path, const std::string& timingFunction) {
  auto animation = kit::make<PathAnimation>();
  // The key "shadow" becomes the key path "shadowPath".
  animation->setKeyPath(key == "path" ? "path" : key + "Path");
  // The start is the path the layer holds now, so the animation must be added before the new path
  // is set on the layer.
  if (key == "path") {
    auto* shape = dynamic_cast<kit::ShapeLayer*>(&layer);
    animation->from = shape && shape->path() ? *shape->path() : kit::Path();
  } else {
    animation->from = layer.shadowPath().value_or(kit::Path());
  }
  animation->to = path;
  // Together with the forwards fill, this keeps the animation on the layer after its end, until
  // drawPathsFromPosition removes it.
  animation->setRemovedOnCompletion(false);
  animation->setFillMode(kit::FillMode::Forwards);
  animation->setDuration(duration);
  animation->setTimingFunction(kit::MediaTimingFunction::named(timingFunction));
  layer.addAnimation(animation, key);
}

void VZSegmentControl::drawPathsToPosition(double x, bool animated) {
  drawPathsToPosition(x, animated ? animationDuration_ : 0, nullptr);
}

// With kNoPosition as the start no halt is chosen, which also keeps the first leg started below
// from splitting again.
void VZSegmentControl::drawPathsToPosition(double x, double duration, std::function<void()> completion) {
  drawPathsFromPosition(kNoPosition, x, duration, std::move(completion));
}

void VZSegmentControl::drawPathsFromPosition(double from, double to, double duration) {
  drawPathsFromPosition(from, to, duration, nullptr);
}

// `from` only decides whether the move halts on its way; what is seen at the start comes from the
// layers' present paths.
void VZSegmentControl::drawPathsFromPosition(double from, double to, double duration,
                                             std::function<void()> completion) {
  const kit::Rect b = bounds();
  const double minX = b.minX(), maxX = b.maxX(), minY = b.minY(), maxY = b.maxY();

  kit::Path outline;
  outline.moveTo(b.origin);
  addArrowAtPoint({to, maxY}, outline, 0);
  outline.addLineTo({maxX, minY});
  outline.addLineTo({minX, minY});

  // The shadow shape begins 10 points below the top.
  const double y1 = minY + 10;
  kit::Path shadow;
  shadow.moveTo({minX, y1});
  addArrowAtPoint({to, maxY}, shadow, 0);
  shadow.addLineTo({maxX, y1});
  shadow.addLineTo({minX, y1});

  const double lineWidth = borderBottomLayer_ ? borderBottomLayer_->lineWidth() : 0;
  if (borderBottomLayer_) borderBottomLayer_->setFrame(b);
  kit::Path border;
  addArrowAtPoint({to, maxY - lineWidth}, border, lineWidth);

  layer()->removeAllAnimations();
  if (borderBottomLayer_) borderBottomLayer_->removeAllAnimations();
  if (lastCompletionBlock_) {
    // `apply` clears lastCompletionBlock_ while it runs, so it is moved to a local first. Running
    // it puts the interrupted move's end paths on the layers, where the next animation reads its
    // start.
    auto pending = std::move(lastCompletionBlock_);
    lastCompletionBlock_ = nullptr;
    pending();
  }

  // `apply` is stored in the control itself, so a strong pointer in it would keep the control
  // alive.
  std::weak_ptr<VZSegmentControl> weak = self<VZSegmentControl>();
  auto apply = [weak, outline, shadow, border] {
    auto me = weak.lock();
    if (!me) return;
    if (auto shape = me->shapeLayer()) shape->setPath(outline);
    me->layer()->setShadowPath(shadow);
    if (me->borderBottomLayer_) me->borderBottomLayer_->setPath(border);
    me->lastCompletionBlock_ = nullptr;
  };
  // The paths are set before `completion` runs, because a second leg started there reads them as
  // its start.
  auto finish = [apply, completion] {
    apply();
    if (completion) completion();
  };
  if (duration <= 0) {
    finish();
    return;
  }

  std::string curve = duration < animationDuration_ ? "easeIn" : "easeInEaseOut";
  double first = 0, main = duration;
  double stop = 0;  // where the outline halts first, at an arrow's edge; 0 for no halt
  if (from < kNoPosition) {
    if (from < minX + arrowSize_) {
      stop = minX + arrowSize_;
    } else if (from > maxX - arrowSize_) {
      stop = maxX - arrowSize_;
    }
  }
  if (stop > 0) {
    // The first leg's share of the time follows its share of the way: with minX 0, arrow size 8,
    // from 4 and to 44, the halt is 8 and r is 4/40, so 0.3 seconds split into about 0.03 and
    // 0.27. A ratio above 1 is inverted, or `main` would turn negative.
    float r = std::fabs(static_cast<float>((stop - from) / (to - from)));
    if (r > 1) r = 1 / r;
    first = duration * r;
    main = duration - first;
    curve = "easeOut";
  }
  auto mainPhase = [weak, main, curve, outline, shadow, border, finish] {
    auto me = weak.lock();
    if (!me) return;
    kit::Transaction::begin();
    kit::Transaction::setAnimationDuration(main);
    // One transaction holds all the animations, so `finish` runs once for the group.
    kit::Transaction::setCompletionBlock(finish);
    me->addAnimationWithDuration(main, *me->layer(), "path", outline, curve);
    me->addAnimationWithDuration(main, *me->layer(), "shadow", shadow, curve);
    if (me->borderBottomLayer_) me->addAnimationWithDuration(main, *me->borderBottomLayer_, "path", border, curve);
    kit::Transaction::commit();
  };
  if (stop > 0) {
    drawPathsToPosition(stop, first, mainPhase);
  } else {
    mainPhase();
  }
  // Stored last, since the call for the first leg leaves its own `apply` here; this one carries
  // the paths for `to`.
  lastCompletionBlock_ = apply;
}
