// lacquer-app: the application on the desktop. Launches the application (its delegate, window,
// five-tab root and outside SDK stand-ins) and shows it in a window used with mouse and keyboard;
// or runs a script of steps without a window and writes screenshots; or draws one snapshot.
// `lacquer-app --help` lists the options and the window's keys.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSession.h"
#include "app/DesktopWindow.h"
#include "app/FrameComposer.h"
#include "app/HostOptions.h"
#include "app/ScriptRunner.h"
#include "kit/core/Clock.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/FileSystem.h"

namespace {

[[noreturn]] void finish(int status) {
  // Like the phone, the process ends without tearing its singletons down: everything stored was
  // written when it changed.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

// Draws the whole screen to a PNG after some seconds of the running application.
int snapshot(apphost::AppSession& session) {
  std::string error;
  if (!session.launch(&error)) {
    std::fprintf(stderr, "lacquer-app: %s\n", error.c_str());
    return 1;
  }
  auto& loop = kit::RunLoop::main();
  int status = 0;
  const std::string path = session.options().snapshot;
  loop.performAfter(session.options().seconds, [&] {
    auto screen = apphost::composeFrame();
    bool ok = screen && kit::writePNG(*screen, path);
    std::fprintf(ok ? stdout : stderr, ok ? "screen drawn to %s\n" : "could not draw the screen to %s\n", path.c_str());
    status = ok ? 0 : 1;
    loop.stop();
  });
  loop.run();
  session.terminate();
  return status;
}

int script(apphost::AppSession& session) {
  auto text = kit::fs::readFile(session.options().script);
  if (!text) {
    std::fprintf(stderr, "lacquer-app: cannot read the script %s\n", session.options().script.c_str());
    return 2;
  }
  std::string error;
  auto steps = apphost::parseScript(*text, &error);
  if (!steps) {
    std::fprintf(stderr, "lacquer-app: %s: %s\n", session.options().script.c_str(), error.c_str());
    return 2;
  }
  // A manual clock that starts at the real date: `wait` moves it, nothing else does.
  auto clock = std::make_shared<kit::ManualClock>(kit::RealClock().date());
  kit::Clock::set(clock);
  if (!session.launch(&error)) {
    std::fprintf(stderr, "lacquer-app: %s\n", error.c_str());
    return 1;
  }
  apphost::ScriptRunner runner(*clock, session.options().outDir);
  bool ok = runner.run(*steps);
  session.terminate();
  for (const auto& path : runner.written()) std::printf("%s\n", path.c_str());
  if (!ok) {
    std::fprintf(stderr, "lacquer-app: %s: %s\n", session.options().script.c_str(), runner.failure().c_str());
    return 1;
  }
  std::printf("script done: %zu screenshots in %s\n", runner.written().size(), session.options().outDir.c_str());
  return 0;
}

int window(apphost::AppSession& session) {
  apphost::DesktopWindow window(session);
  std::string error;
  if (!window.open(&error)) {
    std::fprintf(stderr, "lacquer-app: %s (without a display use --script or --snapshot)\n", error.c_str());
    return 1;
  }
  if (!session.launch(&error)) {
    std::fprintf(stderr, "lacquer-app: %s\n", error.c_str());
    return 1;
  }
  // SDL turns SIGINT and SIGTERM into a quit event: the window closes as if a person closed it.
  std::printf("lacquer-app: the application is running; keys:\n%s", apphost::hostKeys().c_str());
  std::fflush(stdout);
  window.run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = apphost::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::fprintf(stderr, "lacquer-app: %s\n%s", error.c_str(), apphost::hostUsage().c_str());
    finish(2);
  }
  if (options->help) {
    std::printf("%s", apphost::hostUsage().c_str());
    finish(0);
  }
  apphost::AppSession session(*options);
  session.configureDevice();
  if (!options->script.empty()) finish(script(session));
  if (!options->snapshot.empty()) finish(snapshot(session));
  finish(window(session));
}
