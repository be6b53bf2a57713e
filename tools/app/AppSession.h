#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/HostOptions.h"
#include "kit/stores/HomeLock.h"

class AppDelegate;

namespace apphost {

// The application as a host runs it: the phone's screen and camera set from the options, the
// application object started with its delegate and launched, and the system events a person
// sends from the desktop.
class AppSession {
 public:
  explicit AppSession(HostOptions options);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  const HostOptions& options() const { return options_; }

  // Sets the screen, the camera and the time zone (before launch): the file source of --camera,
  // else the webcam when the machine has one, else no camera at all; the zone of the settings'
  // "time_zone" when the system knows it, else the one of TZ, else Asia/Shanghai.
  void configureDevice();
  // Launches the application and makes it active. False, with the reason, when another copy of
  // the application uses the sandbox's folder (kit::HomeLock), a settings file cannot be read
  // (kit::Settings::problem), the push payload for the launch options cannot be read or the
  // application refuses to launch.
  bool launch(std::string* error);

  // The system events of the window's keys.
  void memoryWarning();
  // Delivers the payload of --push as a remote notification; false (with the reason) when there
  // is none or it cannot be read, and nothing is sent.
  bool sendPush(std::string* error);
  void shake();
  void turnDevice();
  void enterBackground();
  void enterForeground();
  bool isInBackground() const { return background_; }
  void terminate();

  // Reads a push payload: a JSON object, else nothing with the reason.
  static std::optional<nlohmann::json> readPushPayload(const std::string& path, std::string* error);

 private:
  HostOptions options_;
  std::shared_ptr<AppDelegate> delegate_;
  std::unique_ptr<kit::HomeLock> homeLock_;
  bool launched_ = false;
  bool background_ = false;
  bool terminated_ = false;
};

}  // namespace apphost
