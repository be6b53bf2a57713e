// Frames of the desktop host as `make run` shows the application: launched against the development
// service (its sample data), the launch city chosen, the Pictures tab shown; then a post opened
// from its list. Each frame is kit's whole screen composed into the picture the window shows, at
// the phone's pixel size:
//   first     - a frame drawn whole (the kept frame dropped first; laid-out texts and pictures as
//               drawn stay kept, as when a screen is drawn again),
//   first_cold - the same with those dropped too: the very first frame,
//   scroll10  - a frame after the Pictures list moved by 10 points (down, then up again),
//   unchanged - a frame when nothing changed since the last one,
//   post      - the post page's first frame.
// Each screen size (375×667 at scale 2, 414×736 at scale 3) runs in a process of its own, since
// the application launches once per process; the two tables print one after the other. Each row
// counts the share of the picture the frame changed (what the window uploads), the share it drew
// again (pixels only moved are not drawn) and the rectangles it changed.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppSession.h"
#include "app/FrameComposer.h"
#include "app/ScriptRunner.h"
#include "devservice/Server.h"
#include "kit/core/Clock.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/ScrollView.h"
#include "kit/stores/Settings.h"
#include "kit/views/Window.h"

namespace {

struct Size {
  double width, height, scale;
};

// The application at one screen size, launched once.
struct LaunchedApp {
  devservice::Server server;
  std::unique_ptr<apphost::AppSession> session;
  std::shared_ptr<kit::ManualClock> clock;
  std::unique_ptr<apphost::ScriptRunner> runner;

  bool start(const Size& size) {
    const std::string dir = "/tmp/lacquer-bench-frame-" + std::to_string(::getpid());
    ::setenv("LACQUER_HOME", (dir + "/home").c_str(), 1);
    kit::Settings::shared().setForTests("signing_key", "bench-signing-key-0123456789ab");
    devservice::Options o;
    o.dataDir = dir + "/service";
    o.reset = true;
    o.log = [](const std::string&) {};
    if (!server.start(o)) return fail(server.error());
    nlohmann::json env = nlohmann::json::object();
    for (const char* key : {"onLineApi", "onLineSecureApi", "architectApi"}) env[key] = server.baseUrl();
    env["onLineImageApi"] = server.baseUrl() + "image/getimage/";
    kit::Settings::shared().setForTests("environments", nlohmann::json::array({env}));
    apphost::HostOptions options;
    options.device = {size.width, size.height};
    options.scale = size.scale;
    options.outDir = dir + "/out";
    session = std::make_unique<apphost::AppSession>(options);
    session->configureDevice();
    clock = std::make_shared<kit::ManualClock>(kit::RealClock().date());
    kit::Clock::set(clock);
    std::string error;
    if (!session->launch(&error)) return fail(error);
    runner = std::make_unique<apphost::ScriptRunner>(*clock, options.outDir);
    // The tour's way to the Pictures tab (its points are the small phone's, scaled to this one).
    return run("wait 6\ntap 上海\nwait 2\n" + tap(112, 642, size) + "wait 2\nexpect 热门\n", size);
  }

  static std::string tap(double x, double y, const Size& size) {
    return "tap " + std::to_string(int(x * size.width / 375)) + "," + std::to_string(int(y * size.height / 667)) + "\n";
  }

  bool run(const std::string& script, const Size&) {
    std::string error;
    auto steps = apphost::parseScript(script, &error);
    if (!steps) return fail(error);
    if (!runner->run(*steps)) return fail(runner->failure());
    return true;
  }

  static bool fail(const std::string& why) {
    std::fprintf(stderr, "bench_desktop_frame: %s\n", why.c_str());
    return false;
  }
};

LaunchedApp* gApp = nullptr;
Size gSize{};

// The largest visible scroll view of the key window whose content is taller than it: the list.
kit::ScrollView* findList(kit::View& view, kit::ScrollView* best = nullptr) {
  if (view.isHidden()) return best;
  if (auto* s = dynamic_cast<kit::ScrollView*>(&view); s && s->contentSize().height > s->bounds().height()) {
    if (!best || s->bounds().width() * s->bounds().height() > best->bounds().width() * best->bounds().height())
      best = s;
  }
  for (const auto& sub : view.subviews()) best = findList(*sub, best);
  return best;
}

kit::ScrollView* pictureList() {
  auto window = kit::Window::keyWindow();
  return window ? findList(*window) : nullptr;
}

void forgetKeptFrames(bool drawingToo = false) {
  apphost::forgetKeptFrame(drawingToo);
}

void frame(benchmark::State& state) {
  auto picture = apphost::composeFrame();
  if (!picture) state.SkipWithError("no frame");
  state.counters["pixels_wide"] = picture ? picture->pixelWidth() : 0;
  // How much of the picture the frame changed (drawn again or moved), as a share of it, and in how
  // many rectangles (what the window uploads).
  double changed = 0;
  auto changes = apphost::lastFrameChanges();
  for (const kit::Rect& r : changes) changed += r.width() * r.height();
  const double pixels = picture ? double(picture->pixelWidth()) * picture->pixelHeight() : 0;
  state.counters["changed_share"] = pixels > 0 ? changed / pixels : 0;
  // How much of it was drawn again (pixels only moved are not).
  state.counters["drawn_share"] = pixels > 0 ? double(apphost::lastFrameDrawnPixels()) / pixels : 0;
  state.counters["rects"] = double(changes.size());
  benchmark::DoNotOptimize(picture);
}

void BM_First(benchmark::State& state) {
  for (auto _ : state) {
    forgetKeptFrames();
    frame(state);
  }
}

void BM_FirstCold(benchmark::State& state) {
  for (auto _ : state) {
    forgetKeptFrames(true);
    frame(state);
  }
}

void BM_Scroll10(benchmark::State& state) {
  auto* list = pictureList();
  if (!list) return state.SkipWithError("no list on the Pictures tab");
  kit::Point start = list->contentOffset();
  apphost::composeFrame();
  int step = 0;
  for (auto _ : state) {
    list->setContentOffset({start.x, start.y + (step++ % 2 == 0 ? 10 : 0)});
    frame(state);
  }
  list->setContentOffset(start);
}

void BM_Unchanged(benchmark::State& state) {
  apphost::composeFrame();
  for (auto _ : state) frame(state);
}

void BM_PostFirst(benchmark::State& state) {
  static bool opened = false;
  if (!opened) {
    opened = true;
    if (!gApp->run(LaunchedApp::tap(95, 300, gSize) + "wait 2\n", gSize)) return state.SkipWithError("no post page");
  }
  for (auto _ : state) {
    forgetKeptFrames();
    frame(state);
  }
}

int runAt(const Size& size, int argc, char** argv) {
  gSize = size;
  gApp = new LaunchedApp;  // ends with the process, like the application's singletons
  if (!gApp->start(size)) return 1;
  std::string at =
      std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) + "@" + std::to_string(int(size.scale));
  using Frame = void (*)(benchmark::State&);
  const std::pair<const char*, Frame> frames[] = {{"first", BM_First},
                                                  {"first_cold", BM_FirstCold},
                                                  {"scroll10", BM_Scroll10},
                                                  {"unchanged", BM_Unchanged},
                                                  {"post", BM_PostFirst}};
  for (const auto& [name, fn] : frames)
    benchmark::RegisterBenchmark(("PicturesFrame/" + at + "/" + name).c_str(), fn)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace

// Like the application, each process ends without tearing kit's singletons down.
int main(int argc, char** argv) {
  int status = 0;
  for (const Size& size : {Size{375, 667, 2}, Size{414, 736, 3}}) {
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child == 0) {
      int rc = runAt(size, argc, argv);
      std::fflush(stdout);
      std::fflush(stderr);
      std::_Exit(rc);
    }
    int wstatus = 0;
    if (child < 0 || ::waitpid(child, &wstatus, 0) < 0 || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) status = 1;
  }
  std::fflush(stdout);
  std::_Exit(status);
}
