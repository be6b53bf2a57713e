#pragma once

#include <string>

#include "kit/core/Geometry.h"

namespace kit {

// How the phone is held, numbered as the platform numbers it.
enum class DeviceOrientation : int {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6,
};
inline constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

// The phone the application believes it runs on. Everything decided by system version or
// screen size follows these settings.
class Device {
 public:
  static Device& current();
  const std::string& model() const { return model_; }                  // "iPhone8,1"
  const std::string& systemVersion() const { return systemVersion_; }  // "9.3"
  double systemVersionNumber() const;                                  // 9.3
  const std::string& systemName() const { return systemName_; }        // "iOS"
  const std::string& name() const { return name_; }
  const std::string& identifierForVendor() const;

  DeviceOrientation orientation() const { return orientation_; }
  // Turns the phone (tests and the desktop host). A change posts the orientation notification and
  // asks the key window's top full-screen controller shouldAutorotate; the interface stays portrait.
  void setOrientation(DeviceOrientation orientation);
  // Shakes the phone: the first responder gets motion began, then ended (or cancelled); nothing
  // happens without a first responder.
  void shake(bool cancelled = false);

  void setModelForTests(const std::string& model) { model_ = model; }
  void setSystemVersionForTests(const std::string& version) { systemVersion_ = version; }
  void resetForTests();

 private:
  Device();
  std::string model_, systemVersion_, systemName_, name_;
  DeviceOrientation orientation_ = DeviceOrientation::Portrait;
  mutable std::string vendorId_;
};

class Screen {
 public:
  static Screen& main();
  Rect bounds() const { return {0, 0, size_.width, size_.height}; }
  double scale() const { return scale_; }
  // Pixel size of the current mode.
  Size pixelSize() const { return {size_.width * scale_, size_.height * scale_}; }
  // Whether the current mode is exactly that many pixels wide and high (640×960, 640×1136 …).
  bool hasPixelSize(double width, double height) const {
    const Size px = pixelSize();
    return px.width == width && px.height == height;
  }

  // The phone's screen, in points and pixels per point: a host sets it before launch.
  void setMode(Size points, double scale) { size_ = points, scale_ = scale; }
  void setForTests(Size points, double scale) { setMode(points, scale); }
  void resetForTests() { size_ = {375, 667}, scale_ = 2; }

 private:
  Screen() { resetForTests(); }
  Size size_;
  double scale_ = 2;
};

// Sets the screen for a scope and puts back the previous one.
class ScopedScreen {
 public:
  ScopedScreen(Size points, double scale) : size_(Screen::main().bounds().size), scale_(Screen::main().scale()) {
    Screen::main().setForTests(points, scale);
  }
  ~ScopedScreen() { Screen::main().setForTests(size_, scale_); }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

 private:
  Size size_;
  double scale_;
};

}  // namespace kit
