// lacquer-app: the application on the desktop. Starts the application object with the
// application delegate, launches it (window, root tab bar with its five tabs, outside SDK
// stand-ins), makes it active and runs the main loop until interrupted.
//
//   lacquer-app [--snapshot FILE] [--seconds N]
//
// With --snapshot the whole screen is drawn to FILE (PNG) after N seconds (default 2) and the program
// ends; without it, it runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "amap/AMapSearchAPI.h"
#include "app/AppDelegate.h"
#include "kit/core/Make.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Renderer.h"
#include "kit/location/LocationManager.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
  stopRequested = 1;
}

int usage(FILE* to) {
  std::fprintf(to, "usage: lacquer-app [--snapshot FILE] [--seconds N]\n");
  return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string snapshot;
  double seconds = 2;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") return usage(stdout);
    if (a == "--snapshot" && i + 1 < argc) {
      snapshot = argv[++i];
    } else if (a == "--seconds" && i + 1 < argc) {
      char* end = nullptr;
      seconds = std::strtod(argv[++i], &end);
      if (!end || *end != '\0' || seconds < 0) return usage(stderr);
    } else {
      return usage(stderr);
    }
  }

  // The device's position and its place names come from the settings ("location").
  kit::LocationDevice::configureFromSettings();
  AMapSearchAPI::useSettingsAnswers();

  auto& application = kit::Application::sharedApplication();
  auto delegate = kit::make<AppDelegate>();
  application.setDelegate(delegate);
  if (!application.injectLaunch(nlohmann::json::object())) return 1;
  application.injectDidBecomeActive();

  auto& loop = kit::RunLoop::main();
  if (!snapshot.empty()) {
    loop.performAfter(seconds, [&] {
      auto screen = kit::Renderer::renderScreen(kit::Screen::main().scale());
      bool ok = screen && kit::writePNG(*screen, snapshot);
      std::fprintf(ok ? stdout : stderr, ok ? "screen drawn to %s\n" : "could not draw the screen to %s\n",
                   snapshot.c_str());
      stopRequested = ok ? 1 : 2;
      loop.stop();
    });
  } else {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Looks for a stop request a few times a second.
    std::function<void()> watch = [&] {
      if (stopRequested) {
        loop.stop();
        return;
      }
      loop.performAfter(0.2, watch);
    };
    loop.performAfter(0.2, watch);
  }
  loop.run();
  application.injectWillTerminate();
  // Like the phone, the process ends without tearing its singletons down: everything stored was
  // written when it changed.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(stopRequested == 2 ? 1 : 0);
}
