/*
 * Runs GL work on one detached thread, fed by a queue of jobs that live on their callers' stacks.
 * A caller queues a pointer to its job, sleeps until the thread marks it done, and gets back
 * whatever exception the task threw. The EGL display is opened before the first job is taken, so
 * each job sees its final value. The extension's entry points are looked up once, on first use,
 * and shared from then on.
 */
#include "kit/gl/GLRenderThread.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "kit/core/Log.h"
#include "kit/gl/GLES.h"

namespace kit {

struct GLRenderThread::Impl {
  struct Job {
    const std::function<void()>* task;
    bool done = false;
    std::exception_ptr error;
  };

  std::mutex mu;
  // Shared by the thread waiting for jobs and by callers waiting for results, hence notify_all:
  // notify_one could wake a waiter whose condition is still false.
  std::condition_variable cv;
  std::deque<Job*> jobs;
  std::thread thread;
  std::thread::id id;
  EGLDisplay display = EGL_NO_DISPLAY;

  // On failure the display stays EGL_NO_DISPLAY and the thread goes on to serve jobs; display()
  // then gives null.
  void openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
      logWarning("GL: eglGetPlatformDisplayEXT is missing");
      return;
    }
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
      logWarning("GL: no surfaceless EGL display");
      return;
    }
    display = d;
  }

  void loop() {
    openDisplay();
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock lock(mu);
        cv.wait(lock, [&] { return !jobs.empty(); });
        job = jobs.front();
        jobs.pop_front();
      }
      // An exception must not leave the loop, as that would end the process; it is kept for
      // perform() to rethrow in the caller.
      try {
        (*job->task)();
      } catch (...) {
        job->error = std::current_exception();
      }
      {
        // Once done is set and the lock released, the caller may return and its job is gone, so
        // the job is not touched after this block.
        std::lock_guard lock(mu);
        job->done = true;
      }
      cv.notify_all();
    }
  }
};

GLRenderThread::GLRenderThread() : impl_(new Impl) {
  // Held while the thread starts: it cannot store its id until the wait below releases the mutex.
  // Returning only once the id is set lets isCurrent() read it without a lock.
  std::unique_lock lock(impl_->mu);
  impl_->thread = std::thread([this] {
    {
      std::lock_guard l(impl_->mu);
      impl_->id = std::this_thread::get_id();
    }
    impl_->cv.notify_all();
    impl_->loop();
  });
  impl_->cv.wait(lock, [&] { return impl_->id != std::thread::id(); });
  // The thread serves the whole process; it is never joined.
  impl_->thread.detach();
}

GLRenderThread& GLRenderThread::shared() {
  // Never destroyed: contexts may be released during static destruction.
  static GLRenderThread* thread = new GLRenderThread;
  return *thread;
}

bool GLRenderThread::isCurrent() const {
  return std::this_thread::get_id() == impl_->id;
}

void GLRenderThread::perform(const std::function<void()>& task) {
  // Queueing from the render thread itself would wait for a job that only this thread could run,
  // and so never end.
  if (isCurrent()) {
    task();
    return;
  }
  Impl::Job job{&task};
  {
    std::lock_guard lock(impl_->mu);
    impl_->jobs.push_back(&job);
  }
  impl_->cv.notify_all();
  {
    std::unique_lock lock(impl_->mu);
    impl_->cv.wait(lock, [&] { return job.done; });
  }
  if (job.error) std::rethrow_exception(job.error);
}

void* GLRenderThread::display() {
  void* d = nullptr;
  // Read through a job, so that it comes after openDisplay() and needs no lock.
  perform([&] { d = impl_->display == EGL_NO_DISPLAY ? nullptr : impl_->display; });
  return d;
}

namespace gl {

bool FramebufferOES::complete() const {
  return genFramebuffers && bindFramebuffer && deleteFramebuffers && genRenderbuffers && bindRenderbuffer &&
         deleteRenderbuffers && renderbufferStorage && getRenderbufferParameteriv && framebufferRenderbuffer &&
         checkFramebufferStatus;
}

const FramebufferOES& framebufferOES() {
  static const FramebufferOES f = [] {
    FramebufferOES r;
    auto get = [](const char* name) { return eglGetProcAddress(name); };
    r.genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(get("glGenFramebuffersOES"));
    r.bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(get("glBindFramebufferOES"));
    r.deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(get("glDeleteFramebuffersOES"));
    r.genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSOESPROC>(get("glGenRenderbuffersOES"));
    r.bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFEROESPROC>(get("glBindRenderbufferOES"));
    r.deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSOESPROC>(get("glDeleteRenderbuffersOES"));
    r.renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEOESPROC>(get("glRenderbufferStorageOES"));
    r.getRenderbufferParameteriv =
        reinterpret_cast<PFNGLGETRENDERBUFFERPARAMETERIVOESPROC>(get("glGetRenderbufferParameterivOES"));
    r.framebufferRenderbuffer =
        reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC>(get("glFramebufferRenderbufferOES"));
    r.checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(get("glCheckFramebufferStatusOES"));
    return r;
  }();
  return f;
}

}  // namespace gl
}  // namespace kit
