#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

namespace apphost {

class AppSession;

// The desktop host of the phone: an SDL window showing what kit draws (at the phone's pixel
// size times the zoom), whose mouse and keyboard become kit's touches, typing and system events.
// It draws a frame only when kit's change count moved, at most 60 a second, and waits for the
// next window event or the run loop's next due call without spinning; a post from another thread
// wakes it.
class DesktopWindow {
 public:
  explicit DesktopWindow(AppSession& session);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window (SDL's video); false with the reason when there is no display.
  bool open(std::string* error);
  // Runs until the window closes or stop() is called; then ends the application.
  void run();
  void stop();
  bool isOpen() const;

  // One turn without waiting: the window's events, the run loop's due work, a frame when one is
  // due. Tests push SDL events and call it.
  void pump();
  // Frames drawn so far, and the last one (the host's picture of that moment).
  uint64_t framesDrawn() const;
  kit::ImagePtr lastFrame() const;
  // The window's pixels as they were presented (full size at zoom 1).
  kit::ImagePtr readWindowPixels() const;
  // The SDL id of the window (events pushed by tests carry it).
  uint32_t windowID() const;
  // A window pixel in the phone's points (the zoom and scale undone).
  kit::Point toPoints(double x, double y) const;
  // Whether SDL's text input is on (a text input is first responder).
  bool isTextInputOn() const;
  // What the last key of the host did, for the console ("screenshot written to …").
  const std::string& lastMessage() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace apphost
