// The phone's screen and camera as the host's options set them (apart from the launch: the
// camera's and the location's headers both declare an AuthorizationStatus).
#include "app/AppSession.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureSource.h"
#include "kit/stores/FileSystem.h"
#include "kit/system/Device.h"

namespace apphost {

void AppSession::configureDevice() {
  kit::Screen::main().setMode(options_.device, options_.scale);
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
