#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Geometry.h"
#include "kit/core/Make.h"

namespace kit {

class CaptureSource;

inline constexpr const char* kMediaTypeVideo = "vide";

enum class CaptureDevicePosition : int { Unspecified = 0, Back = 1, Front = 2 };
enum class CaptureFlashMode : int { Off = 0, On = 1, Auto = 2 };
enum class CaptureTorchMode : int { Off = 0, On = 1, Auto = 2 };
enum class CaptureFocusMode : int { Locked = 0, AutoFocus = 1, ContinuousAutoFocus = 2 };
enum class AuthorizationStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// A camera of the phone. Its flash, torch and focus are stored settings (nothing optical here);
// changing them needs the configuration lock, as on the phone.
class CaptureDevice : public Object {
 public:
  // How a test (or the desktop host) describes a camera.
  struct Config {
    CaptureDevicePosition position = CaptureDevicePosition::Back;
    bool hasFlash = false;
    bool flashAvailable = true;
    std::vector<CaptureFlashMode> flashModes;  // supported modes (with a flash)
    bool hasTorch = false;
    std::vector<CaptureTorchMode> torchModes;
    bool focusPointOfInterestSupported = false;
    std::vector<CaptureFocusMode> focusModes;
    // Makes the frames' source for the preset size; null (with the error set) when it cannot.
    std::function<std::shared_ptr<CaptureSource>(Size preset, Error* error)> makeSource;
    std::optional<Error> lockError;   // lockForConfiguration fails with this
    std::optional<Error> inputError;  // making an input fails with this
  };

  // The video devices in order, the default one (the back camera, else the first) and the first
  // at a position.
  static std::vector<std::shared_ptr<CaptureDevice>> devicesWithMediaType(const std::string& mediaType);
  static std::shared_ptr<CaptureDevice> defaultDeviceWithMediaType(const std::string& mediaType);
  static std::shared_ptr<CaptureDevice> deviceWithPosition(CaptureDevicePosition position);
  // The phone's cameras (none, back, back and front …), as a host or a test describes them; the
  // desktop default is one back camera reading the first webcam.
  static void setDevices(const std::vector<Config>& configs);
  static void setDevicesForTests(const std::vector<Config>& configs) { setDevices(configs); }
  static Config backWebcamConfig();

  // Camera permission.
  static AuthorizationStatus authorizationStatusForMediaType(const std::string& mediaType);
  // While undecided asks the user once (the answer tests set) and runs the completion on the main
  // loop's next turn; once decided answers on the next turn as well, without asking.
  static void requestAccessForMediaType(const std::string& mediaType, std::function<void(bool granted)> completion);
  static void setAuthorizationStatusForTests(AuthorizationStatus status);
  static void setAccessAnswerForTests(bool granted);
  static int accessPromptsForTests();

  std::string uniqueID() const { return uniqueID_; }
  std::string localizedName() const;
  CaptureDevicePosition position() const { return config_.position; }
  bool hasMediaType(const std::string& mediaType) const { return mediaType == kMediaTypeVideo; }

  bool lockForConfiguration(Error* error);
  void unlockForConfiguration();
  void setLockErrorForTests(std::optional<Error> error) { config_.lockError = std::move(error); }

  bool hasFlash() const { return config_.hasFlash; }
  bool isFlashAvailable() const { return config_.hasFlash && config_.flashAvailable; }
  bool isFlashModeSupported(CaptureFlashMode mode) const;
  CaptureFlashMode flashMode() const { return flashMode_; }
  void setFlashMode(CaptureFlashMode mode);

  bool hasTorch() const { return config_.hasTorch; }
  bool isTorchModeSupported(CaptureTorchMode mode) const;
  CaptureTorchMode torchMode() const { return torchMode_; }
  void setTorchMode(CaptureTorchMode mode);

  bool isFocusPointOfInterestSupported() const { return config_.focusPointOfInterestSupported; }
  Point focusPointOfInterest() const { return focusPoint_; }
  void setFocusPointOfInterest(Point p);
  bool isFocusModeSupported(CaptureFocusMode mode) const;
  CaptureFocusMode focusMode() const { return focusMode_; }
  void setFocusMode(CaptureFocusMode mode);

  // Settings refused (no lock, unsupported mode), as the console lines said them.
  const std::vector<std::string>& refusalsForTests() const { return refusals_; }

  const Config& configForTests() const { return config_; }

 private:
  friend class CaptureDeviceInput;
  bool refuse(bool supported, const std::string& what);
  Config config_;
  std::string uniqueID_;
  bool locked_ = false;
  CaptureFlashMode flashMode_ = CaptureFlashMode::Off;
  CaptureTorchMode torchMode_ = CaptureTorchMode::Off;
  CaptureFocusMode focusMode_ = CaptureFocusMode::ContinuousAutoFocus;
  Point focusPoint_{0.5, 0.5};
  std::vector<std::string> refusals_;
};

}  // namespace kit
