// The phone's screen and camera as the host's options set them (apart from the launch: the
// camera's and the location's headers both declare an AuthorizationStatus).
#include <cctype>
#include <cstdio>

#include "app/AppSession.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureSource.h"
#include "kit/core/Locale.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"

namespace apphost {

namespace {

// A zone name of the system's time zone database ("Asia/Shanghai", "UTC"): letters, digits and
// "_+-", parts joined by "/", none of them "." or "..".
bool knownZone(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '+' && c != '-') return false;
  return name.find("//") == std::string::npos && kit::fs::exists("/usr/share/zoneinfo/" + name);
}

}  // namespace

void AppSession::configureDevice() {
  kit::Screen::main().setMode(options_.device, options_.scale);
  // The device's time zone: the settings' "time_zone", else TZ, else Asia/Shanghai.
  if (const auto zone = kit::Settings::shared().string("time_zone")) {
    if (knownZone(*zone))
      kit::TimeZone::set(*zone);
    else
      std::fprintf(stderr, "lacquer-app: the setting time_zone \"%s\" is no known time zone; keeping %s\n",
                   zone->c_str(), kit::TimeZone::current().c_str());
  }
  if (!options_.camera.empty()) {
    auto config = kit::CaptureDevice::backWebcamConfig();
    const std::string path = options_.camera;
    config.makeSource = [path](kit::Size, kit::Error* error) {
      return kit::fs::isDirectory(path) ? kit::CaptureSource::pictureFolder(path, 2.0, error)
                                        : kit::CaptureSource::videoFile(path, error);
    };
    kit::CaptureDevice::setDevices({config});
  } else if (!kit::fs::exists("/dev/video0")) {
    kit::CaptureDevice::setDevices({});
  } else {
    kit::CaptureDevice::setDevices({kit::CaptureDevice::backWebcamConfig()});
  }
}

}  // namespace apphost
