#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/location/Coordinate.h"

namespace apphost {

// How lacquer-app was asked to run.
struct HostOptions {
  kit::Size device{375, 667};  // the phone's screen in points
  double scale = 2;            // pixels per point
  double zoom = 1;             // the window's size on the desktop (touches map back through it)
  std::string camera;          // a video or a folder of pictures; empty: the webcam, if any
  std::string pushFile;        // a push payload (a JSON object)
  bool pushAtLaunch = false;   // hand the payload over in the launch options
  std::string script;          // headless: the steps to run
  std::string outDir = "out";  // where screenshots go
  std::string snapshot;        // headless: one picture of the screen after `seconds`
  double seconds = 2;
  // The phone's position (--location LAT,LON); none: the position of the sandbox's settings.
  std::optional<kit::LocationCoordinate2D> location;
  bool help = false;
};

// Reads the command line (without the program's name). Nothing, with `error` set, when it is
// not understood.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error);

// The usage text: the options and the keys of the window.
std::string hostUsage();
// The keys of the window, one a line.
std::string hostKeys();

}  // namespace apphost
