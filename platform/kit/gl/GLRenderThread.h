#pragma once

#include <functional>

namespace kit {

// The one thread that owns every GL context. Other threads (the main queue, the camera's frame
// queue) hand it work and wait for it; they never make a context current themselves.
// The EGL display (Mesa, surfaceless: no window) is opened on this thread when it starts.
class GLRenderThread {
 public:
  static GLRenderThread& shared();

  // True on the render thread itself.
  bool isCurrent() const;
  // Runs the task on the render thread and waits for it; runs it at once when already there.
  void perform(const std::function<void()>& task);
  // The EGL display (an EGLDisplay), or null when EGL could not be initialised.
  void* display();

 private:
  GLRenderThread();
  struct Impl;
  Impl* impl_;
};

}  // namespace kit
