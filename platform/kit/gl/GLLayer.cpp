/*
 * Keeps a GL layer's drawable settings and its last read-back frame under one mutex, so that the
 * render thread can deliver frames while other threads read them.
 */
#include "kit/gl/GLLayer.h"

#include "kit/core/Changes.h"

#include <algorithm>

namespace kit {

GLLayer::DrawableProperties GLLayer::drawableProperties() const {
  std::lock_guard lock(mu_);
  return drawable_;
}
void GLLayer::setDrawableProperties(const DrawableProperties& p) {
  std::lock_guard lock(mu_);
  drawable_ = p;
}
int GLLayer::drawableWidth() const {
  // Truncated after scaling: a width of 33.4 at scale 2 is 66.8, so 66 pixels.
  return std::max(0, static_cast<int>(bounds().size.width * contentsScale()));
}
int GLLayer::drawableHeight() const {
  return std::max(0, static_cast<int>(bounds().size.height * contentsScale()));
}
void GLLayer::setFrameSink(FrameSink sink) {
  std::lock_guard lock(mu_);
  sink_ = std::move(sink);
}
bool GLLayer::hasFrameSink() const {
  std::lock_guard lock(mu_);
  return static_cast<bool>(sink_);
}
bool GLLayer::readsBackFrames() const {
  std::lock_guard lock(mu_);
  return readsBack_ || sink_;
}
void GLLayer::setReadsBackFrames(bool reads) {
  std::lock_guard lock(mu_);
  readsBack_ = reads;
}
void GLLayer::deliverFrame(const ImagePtr& frame) {
  FrameSink sink;
  {
    // The sink is copied out and called after the lock is released: mu_ is not recursive, so a
    // sink that called back into this layer would deadlock.
    std::lock_guard lock(mu_);
    lastFrame_ = frame;
    sink = sink_;
  }
  changes::note();
  if (sink) sink(frame);
}
ImagePtr GLLayer::lastFrame() const {
  std::lock_guard lock(mu_);
  return lastFrame_;
}

}  // namespace kit
