/*
 * Holds the state of a drawing surface behind one mutex, so that each getter and setter sees whole
 * values from any thread. Frames come in through deliverFrame, which remembers the latest and
 * hands it to the sink, if there is one.
 */
#include "kit/GLLayer.h"

#include <algorithm>

namespace kit {

Rect GLLayer::bounds() const {
  std::lock_guard lock(mu_);
  return bounds_;
}
void GLLayer::setBounds(const Rect& bounds) {
  std::lock_guard lock(mu_);
  bounds_ = bounds;
}
double GLLayer::contentsScale() const {
  std::lock_guard lock(mu_);
  return scale_;
}
void GLLayer::setContentsScale(double scale) {
  std::lock_guard lock(mu_);
  // Zero, negative and NaN scales become 1, so the drawable size never collapses because of the
  // scale.
  scale_ = scale > 0 ? scale : 1;
}
bool GLLayer::isOpaque() const {
  std::lock_guard lock(mu_);
  return opaque_;
}
void GLLayer::setOpaque(bool opaque) {
  std::lock_guard lock(mu_);
  opaque_ = opaque;
}
AffineTransform GLLayer::affineTransform() const {
  std::lock_guard lock(mu_);
  return transform_;
}
void GLLayer::setAffineTransform(const AffineTransform& t) {
  std::lock_guard lock(mu_);
  transform_ = t;
}
GLLayer::DrawableProperties GLLayer::drawableProperties() const {
  std::lock_guard lock(mu_);
  return drawable_;
}
void GLLayer::setDrawableProperties(const DrawableProperties& p) {
  std::lock_guard lock(mu_);
  drawable_ = p;
}
int GLLayer::drawableWidth() const {
  std::lock_guard lock(mu_);
  // Fractions of a pixel are cut off: 10.3 points at scale 2 give 20 pixels. Negative sizes give
  // 0.
  return std::max(0, static_cast<int>(bounds_.size.width * scale_));
}
int GLLayer::drawableHeight() const {
  std::lock_guard lock(mu_);
  return std::max(0, static_cast<int>(bounds_.size.height * scale_));
}
void GLLayer::setFrameSink(FrameSink sink) {
  std::lock_guard lock(mu_);
  sink_ = std::move(sink);
}
bool GLLayer::hasFrameSink() const {
  std::lock_guard lock(mu_);
  return static_cast<bool>(sink_);
}
void GLLayer::deliverFrame(const ImagePtr& frame) {
  FrameSink sink;
  {
    // The sink is copied under the lock and called after it is released, so it can use this
    // layer's methods without deadlock.
    std::lock_guard lock(mu_);
    lastFrame_ = frame;
    sink = sink_;
  }
  if (sink) sink(frame);
}
ImagePtr GLLayer::lastFrame() const {
  std::lock_guard lock(mu_);
  return lastFrame_;
}

}  // namespace kit
