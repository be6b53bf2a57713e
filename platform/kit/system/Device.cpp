/*
 * Holds the settings the rest of the program takes for its phone and plays out turning and shaking
 * it. Both gestures reach the interface through shared state: turning goes through the
 * notification center and the key window, shaking through the current first responder. The vendor
 * identifier is made on first request, then served from memory and from a sandbox file.
 */
#include "kit/system/Device.h"

#include <cstdlib>
#include <random>

#include "kit/core/Clock.h"
#include "kit/core/Notification.h"
#include "kit/screens/ViewController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/views/Touch.h"
#include "kit/views/Window.h"

namespace kit {

Device::Device() {
  resetForTests();
}

Device& Device::current() {
  static Device d;
  return d;
}

void Device::resetForTests() {
  model_ = "iPhone8,1";
  systemVersion_ = "9.3";
  systemName_ = "iOS";
  name_ = "Lacquer";
  // Only the copy in memory goes; a file already in the sandbox is read again on the next request.
  vendorId_.clear();
  orientation_ = DeviceOrientation::Portrait;
}

void Device::setOrientation(DeviceOrientation orientation) {
  if (orientation == orientation_) return;
  orientation_ = orientation;
  // Posted after the field is set, so an observer reading orientation() gets the new value.
  NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification, {}, this);
  auto window = Window::keyWindow();
  std::shared_ptr<ViewController> top = window ? window->rootViewController() : nullptr;
  while (top && top->presentedViewController()) top = top->presentedViewController();
  // The answer is dropped: the controller is asked only for what it does when asked.
  if (top) top->shouldAutorotate();
}

void Device::shake(bool cancelled) {
  auto first = Responder::currentFirstResponder();
  if (!first) return;
  const Event event(Event::Type::Motion, Clock::current().now(), {});
  first->motionBegan(EventSubtype::MotionShake, &event);
  if (cancelled) {
    first->motionCancelled(EventSubtype::MotionShake, &event);
  } else {
    first->motionEnded(EventSubtype::MotionShake, &event);
  }
}

double Device::systemVersionNumber() const {
  return std::strtod(systemVersion_.c_str(), nullptr);
}

const std::string& Device::identifierForVendor() const {
  if (vendorId_.empty()) {
    // Stable per installation: kept in the sandbox.
    std::string path = fs::join(Sandbox::library(), ".vendor-id");
    // 36 is 32 hex digits plus 4 hyphens; a file of another length is replaced by a new
    // identifier.
    if (auto stored = fs::readFile(path); stored && stored->size() == 36) {
      vendorId_ = *stored;
    } else {
      std::random_device rd;
      std::mt19937_64 rng(rd());
      static const char* hex = "0123456789ABCDEF";
      std::string id;
      for (int i = 0; i < 32; ++i) {
        // Hyphens go in before digits 8, 12, 16 and 20, giving groups of 8-4-4-4-12.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += hex[rng() % 16];
      }
      fs::writeFileAtomic(path, id);
      vendorId_ = id;
    }
  }
  return vendorId_;
}

Screen& Screen::main() {
  static Screen s;
  return s;
}

}  // namespace kit
