/*
 * Keeps the process-wide list of cameras and the settings of each one. The list is filled by
 * setDevices or, on the first query, with a default back camera, and a mutex guards it. Changes to
 * flash, torch and focus all pass through refuse, which lets them by only while the device is
 * locked for configuration and supports the value.
 */
#include "kit/capture/CaptureDevice.h"

#include <algorithm>
#include <mutex>

#include "kit/capture/CaptureSource.h"
#include "kit/core/Log.h"
#include "kit/core/Singleton.h"

namespace kit {
namespace {

struct DeviceList {
  std::mutex mu;
  // Tells a list never set from one set to be empty, so a phone described with no cameras doesn't
  // gain the default one.
  bool configured = false;
  std::vector<std::shared_ptr<CaptureDevice>> devices;
};

DeviceList& deviceList() {
  static DeviceList list;
  return list;
}

template <class T>
bool contains(const std::vector<T>& v, T x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

void resetDevices() {
  auto& l = deviceList();
  std::lock_guard lock(l.mu);
  // Clearing the flag as well makes the next query build the default camera again.
  l.configured = false;
  l.devices.clear();
}

}  // namespace

CaptureDevice::Config CaptureDevice::backWebcamConfig() {
  Config c;
  c.position = CaptureDevicePosition::Back;
  c.focusPointOfInterestSupported = true;
  c.focusModes = {CaptureFocusMode::AutoFocus, CaptureFocusMode::ContinuousAutoFocus};
  // The webcam is reached only when this function is called, so listing the devices opens nothing.
  c.makeSource = [](Size preset, Error* error) { return CaptureSource::webcam(0, preset, error); };
  return c;
}

void CaptureDevice::setDevices(const std::vector<Config>& configs) {
  registerSingletonReset(&resetDevices);
  auto& l = deviceList();
  std::lock_guard lock(l.mu);
  l.configured = true;
  l.devices.clear();
  for (const auto& c : configs) {
    auto d = std::make_shared<CaptureDevice>();
    d->config_ = c;
    // Numbered by place in the list, from 0, so the same configurations in the same order give the
    // same identifiers.
    d->uniqueID_ = "com.kit.camera." + std::to_string(l.devices.size());
    l.devices.push_back(d);
  }
}

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::devicesWithMediaType(const std::string& mediaType) {
  if (mediaType != kMediaTypeVideo) return {};
  auto& l = deviceList();
  {
    // This lock must end before setDevices, which takes the same mutex; std::mutex can't be locked
    // twice by one thread.
    std::lock_guard lock(l.mu);
    if (l.configured) return l.devices;
  }
  setDevices({backWebcamConfig()});
  std::lock_guard lock(l.mu);
  return l.devices;
}

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDeviceWithMediaType(const std::string& mediaType) {
  auto all = devicesWithMediaType(mediaType);
  if (auto back = deviceWithPosition(CaptureDevicePosition::Back)) return back;
  return all.empty() ? nullptr : all.front();
}

std::shared_ptr<CaptureDevice> CaptureDevice::deviceWithPosition(CaptureDevicePosition position) {
  for (auto& d : devicesWithMediaType(kMediaTypeVideo)) {
    if (d->position() == position) return d;
  }
  return nullptr;
}

std::string CaptureDevice::localizedName() const {
  // Any position other than Front, Unspecified included, is named as the back camera.
  return position() == CaptureDevicePosition::Front ? "Front Camera" : "Back Camera";
}

bool CaptureDevice::lockForConfiguration(Error* error) {
  if (config_.lockError) {
    // A failed attempt leaves the locked flag as it was.
    if (error) *error = *config_.lockError;
    return false;
  }
  locked_ = true;
  return true;
}

void CaptureDevice::unlockForConfiguration() {
  locked_ = false;
}

// Returns true when the change must be dropped, after logging and recording why. The lock is
// checked first, so an unsupported mode on an unlocked device is reported as the missing lock, for
// example "flash mode 1 without lockForConfiguration".
bool CaptureDevice::refuse(bool supported, const std::string& what) {
  std::string why;
  if (!locked_) {
    why = what + " without lockForConfiguration";
  } else if (!supported) {
    why = what + " is not supported by " + localizedName();
  } else {
    return false;
  }
  logWarning("CaptureDevice: refused " + why);
  refusals_.push_back(why);
  return true;
}

bool CaptureDevice::isFlashModeSupported(CaptureFlashMode mode) const {
  // Listed modes count only when the camera has a flash; isFlashAvailable plays no part.
  return config_.hasFlash && contains(config_.flashModes, mode);
}

void CaptureDevice::setFlashMode(CaptureFlashMode mode) {
  if (!refuse(isFlashModeSupported(mode), "flash mode " + std::to_string(int(mode)))) flashMode_ = mode;
}

bool CaptureDevice::isTorchModeSupported(CaptureTorchMode mode) const {
  return config_.hasTorch && contains(config_.torchModes, mode);
}

void CaptureDevice::setTorchMode(CaptureTorchMode mode) {
  if (!refuse(isTorchModeSupported(mode), "torch mode " + std::to_string(int(mode)))) torchMode_ = mode;
}

void CaptureDevice::setFocusPointOfInterest(Point p) {
  // Only support and the lock are checked; the point itself is stored without a range check.
  if (!refuse(isFocusPointOfInterestSupported(), "focus point of interest")) focusPoint_ = p;
}

bool CaptureDevice::isFocusModeSupported(CaptureFocusMode mode) const {
  return contains(config_.focusModes, mode);
}

void CaptureDevice::setFocusMode(CaptureFocusMode mode) {
  if (!refuse(isFocusModeSupported(mode), "focus mode " + std::to_string(int(mode)))) focusMode_ = mode;
}

}  // namespace kit
