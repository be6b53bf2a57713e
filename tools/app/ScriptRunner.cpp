/*
 * Runs a text script against the application without a person: parseScript turns the text into
 * checked steps, and ScriptRunner carries them out one by one. After each step the runner settles,
 * which means it lets the main loop run until requests, queues and other pending work are done, so
 * the next step meets a screen at rest. Two times are in play: the manual clock, which moves only
 * when told to and drives timers and animations, and real time, which bounds the waiting. The
 * first failure stops the run and leaves a message and a picture of the screen.
 */
#include "app/ScriptRunner.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <utility>

#include "app/HostActions.h"
#include "app/ViewFinder.h"
#include "kit/capture/CaptureSession.h"
#include "kit/core/Changes.h"
#include "kit/core/Clock.h"
#include "kit/core/Locale.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/media/ImagePickerController.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"
#include "kit/web/WebView.h"
#include "lq/Requests.h"

namespace apphost {
namespace {

// How much clock time a settle may move on for running animations (transitions, fades).
constexpr double kAnimationAllowance = 1.0;
// How long a `frames` step may wait for the camera's frames, in real seconds.
constexpr double kFramesSeconds = 30.0;

// The carriage return is among the stripped characters, so scripts with Windows line ends read the
// same.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The whole text must be a point, such as "120, 340.5"; anything else gives nothing, and callers
// use that to tell a point from a text to look for.
std::optional<kit::Point> readPoint(const std::string& text) {
  static const std::regex point(R"(^\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*$)");
  std::smatch m;
  if (!std::regex_match(text, m, point)) return std::nullopt;
  return kit::Point{std::strtod(m[1].str().c_str(), nullptr), std::strtod(m[2].str().c_str(), nullptr)};
}

// The '#' is required: "#12" is a tag, while "12" is looked for as a text.
std::optional<long> readTag(const std::string& text) {
  static const std::regex tag(R"(^#(-?\d+)$)");
  std::smatch m;
  if (!std::regex_match(text, m, tag)) return std::nullopt;
  return std::strtol(m[1].str().c_str(), nullptr, 10);
}

// A time of day "HH:MM" (0:00 to 23:59) as its hour and minute.
std::optional<std::pair<int, int>> timeOfDay(const std::string& text) {
  static const std::regex hhmm(R"(^(\d{1,2}):(\d{2})$)");
  std::smatch m;
  if (!std::regex_match(text, m, hhmm)) return std::nullopt;
  // The pattern lets at most two digits through, so stoi cannot overflow; "7:05" gives 7 and 5.
  const int hour = std::stoi(m[1].str()), minute = std::stoi(m[2].str());
  if (hour > 23 || minute > 59) return std::nullopt;
  return std::pair{hour, minute};
}

// With no slash, no leading dot and no "..", the name stays a single file directly in the output
// folder.
bool validName(const std::string& name) {
  static const std::regex ok(R"(^[A-Za-z0-9_][A-Za-z0-9_.-]*$)");
  return std::regex_match(name, ok) && name.find("..") == std::string::npos;
}

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The line up to its comment: a '#' at its start or after a space, except the tag of "tap #TAG".
std::string withoutComment(const std::string& line) {
  std::string l = trim(line);
  for (size_t at = l.find('#'); at != std::string::npos; at = l.find('#', at + 1)) {
    if (at > 0 && l[at - 1] != ' ' && l[at - 1] != '\t') continue;
    // In "tap #12 # the shop" the first '#' is kept, because only "tap" stands before it and a
    // digit follows; the second cuts the line. A text cannot hold a '#' after a space: "expect
    // Room #5" looks for "Room".
    bool tag = trim(l.substr(0, at)) == "tap" && at + 1 < l.size() &&
               (std::isdigit(static_cast<unsigned char>(l[at + 1])) || l[at + 1] == '-');
    if (!tag) return l.substr(0, at);
  }
  return l;
}

// A touch at a screen point, to the window that takes it.
void tapAt(kit::Point p) {
  // Input takes points in the window's own coordinates, so the window's origin is taken off.
  // Without a window the touch is dropped silently.
  auto w = windowForTouch(p);
  if (!w) return;
  kit::input::tap({p.x - w->frame().x(), p.y - w->frame().y()}, w);
}

}  // namespace

// Checks the entire script before anything runs, so a typing error in the last line costs no run.
// Lines count from 1 and include blank ones and comments, to match an editor. A script without
// steps is valid and gives an empty list.
std::optional<std::vector<ScriptStep>> parseScript(const std::string& text, std::string* error) {
  std::vector<ScriptStep> steps;
  auto fail = [&](int line, const std::string& why) -> std::optional<std::vector<ScriptStep>> {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  size_t start = 0;
  int line = 0;
  // A last line without a newline ends at the text's size, which puts `start` beyond it and stops
  // the loop. After a final newline there is one more empty pass, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(start, end - start);
    start = end + 1;
    ++line;
    raw = withoutComment(raw);
    std::string l = trim(raw);
    if (l.empty()) continue;
    size_t space = l.find_first_of(" \t");
    ScriptStep s{line, l.substr(0, space), space == std::string::npos ? "" : trim(l.substr(space))};
    // These refer into `s`, so they must not be used after the move at the end of the loop.
    const std::string& v = s.verb;
    const std::string& a = s.argument;
    if (v == "tap" || v == "type" || v == "expect" || v == "pick") {
      if (a.empty()) return fail(line, v + " needs a text");
    } else if (v == "return" || v == "back") {
      if (!a.empty()) return fail(line, v + " takes nothing");
    } else if (v == "swipe") {
      std::string dir = a.substr(0, a.find(' '));
      if (dir != "up" && dir != "down" && dir != "left" && dir != "right")
        return fail(line, "swipe takes up, down, left or right");
      // An empty rest means that no start was given; step() then swipes from the screen's centre.
      std::string rest = dir.size() < a.size() ? trim(a.substr(dir.size())) : "";
      if (!rest.empty() && !readPoint(rest)) return fail(line, "swipe's start is X,Y in points");
    } else if (v == "wait") {
      // step() converts the same argument again without looking at errors, so whatever it must not
      // meet has to be refused here. That holds for `frames` and the swipe directions too.
      char* e = nullptr;
      double n = std::strtod(a.c_str(), &e);
      if (a.empty() || !e || *e != '\0' || !std::isfinite(n) || n < 0) return fail(line, "wait takes seconds");
    } else if (v == "frames") {
      char* e = nullptr;
      const long n = std::strtol(a.c_str(), &e, 10);
      if (a.empty() || !e || *e != '\0' || n < 1 || n > 1000) return fail(line, "frames takes a count from 1 to 1000");
    } else if (v == "clock") {
      if (!a.empty() && !timeOfDay(a)) return fail(line, "clock takes a time of day HH:MM, or nothing");
    } else if (v == "screenshot") {
      if (!validName(a)) return fail(line, "screenshot takes a name of letters, digits, '-', '_' and '.'");
    } else {
      return fail(line, "unknown step " + quoted(v));
    }
    steps.push_back(std::move(s));
  }
  return steps;
}

ScriptRunner::ScriptRunner(kit::ManualClock& clock, std::string outDir) : clock_(clock), outDir_(std::move(outDir)) {}

// True once the application is at rest, false when `realSeconds` of real time run out first. Each
// pass waits for the work to drain, then may move the manual clock to the next due call and start
// over, since that call can begin new work.
bool ScriptRunner::settle(double realSeconds) {
  using namespace std::chrono;
  auto& loop = kit::RunLoop::main();
  auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(realSeconds));
  double advanced = 0;
  for (;;) {
    // Worked out anew on each pass, so the bound covers all passes together, even ones that move
    // the clock by nothing.
    double left = duration<double>(deadline - steady_clock::now()).count();
    if (left <= 0) return false;
    bool idle = loop.runUntil(
        [&] {
          return lq::requests::inFlight() == 0 && kit::CaptureSession::framesOwed() == 0 &&
                 kit::PhotoLibrary::writesInFlight() == 0 && kit::WebView::pagesInPreparation() == 0 &&
                 kit::Queue::allIdle() && !loop.hasPosted();
        },
        left);
    if (!idle) return false;
    // Transitions and fades end on the clock: move it on to the next due call while something
    // animates or a screen is still being pushed, popped, presented or dismissed (a screen pushed
    // when an answer came in at the end of a step is in place before the next step acts), within
    // the allowance (an endless animation does not hold the script up).
    // It stops before a tip's time is up: a person sees a tip for its whole time, so only the
    // script's waits take it off.
    double due = loop.nextDueTime() - clock_.now();
    const bool moving = kit::changes::animating() || loop.hasPerforms(kit::ViewController::kTransitionAction);
    const bool tipEnds = loop.nextDueTime(kit::View::kTimedHideAction) <= loop.nextDueTime();
    // Calls due after 0.3, 0.4 and 0.5 seconds bring `advanced` to 0.7; the third would make 1.2,
    // beyond the allowance, so the settle ends as a success with the animation still running. The
    // finite test covers a clock with nothing due.
    if (moving && !tipEnds && std::isfinite(due) && advanced + due <= kAnimationAllowance) {
      // An overdue call gives a negative `due`; it counts as 0, so the clock does not go back.
      advanced += std::max(0.0, due);
      clock_.advance(std::max(0.0, due));
      continue;
    }
    return true;
  }
}

// Carries out one checked step; on false, `why` says what went wrong. It does not wait for the
// effects, which is left to the settle in run(). A new verb needs a branch here and one in
// parseScript.
bool ScriptRunner::step(const ScriptStep& s, std::string& why) {
  const std::string& a = s.argument;
  if (s.verb == "tap") {
    // A point is tried first, then a tag, then a text, so "tap 10,20" never looks for a view
    // showing "10,20", and it skips the checks for covered or several views.
    if (auto p = readPoint(a)) {
      tapAt(*p);
      return true;
    }
    auto tag = readTag(a);
    auto found = tag ? viewfinder::tagged(*tag) : viewfinder::showing(a);
    if (found.empty()) {
      why = tag ? "no visible view has the tag " + a : "nothing on the screen shows " + quoted(a);
      return false;
    }
    auto reached = viewfinder::reachable(found);
    if (reached.empty()) {
      why = quoted(a) + " is covered by another view";
      return false;
    }
    // Several candidates fail the step rather than letting the first be tapped, so a script has to
    // name its target clearly.
    if (reached.size() > 1) {
      why = std::to_string(reached.size()) + " views show " + quoted(a);
      return false;
    }
    tapAt(reached.front().visible.center());
    return true;
  }
  if (s.verb == "type") {
    if (!kit::input::type(a)) {
      why = "no text field is being edited";
      return false;
    }
    return true;
  }
  if (s.verb == "return") {
    if (!kit::input::pressReturn()) {
      why = "no text field is being edited";
      return false;
    }
    return true;
  }
  if (s.verb == "back") {
    if (!goBack()) {
      why = "the screen has no back button and no edge swipe";
      return false;
    }
    return true;
  }
  if (s.verb == "swipe") {
    std::string dir = a.substr(0, a.find(' '));
    std::string rest = dir.size() < a.size() ? a.substr(dir.size()) : "";
    kit::Rect screen = kit::Screen::main().bounds();
    kit::Point from = readPoint(rest).value_or(screen.center());
    // On a screen of 375 by 667 the finger travels 266.8 points up or down and 225 sideways: "up"
    // from the centre goes from y 333.5 to 66.7.
    double dy = screen.height() * 0.4, dx = screen.width() * 0.6;
    kit::Point to = from;
    if (dir == "up") to.y -= dy;
    if (dir == "down") to.y += dy;
    if (dir == "left") to.x -= dx;
    if (dir == "right") to.x += dx;
    // The window under the start takes the whole swipe, so both ends are given relative to its
    // origin.
    auto w = windowForTouch(from);
    if (!w) {
      why = "no window is shown";
      return false;
    }
    kit::Point o = w->frame().origin;
    kit::input::swipe({from.x - o.x, from.y - o.y}, {to.x - o.x, to.y - o.y}, w);
    return true;
  }
  if (s.verb == "wait") {
    // Moves the manual clock at once instead of sleeping, and the settle's allowance does not
    // limit it.
    clock_.advance(std::strtod(a.c_str(), nullptr));
    return true;
  }
  if (s.verb == "clock") {
    // Only the wall clock moves: timers, animations and waits run on as before.
    const double date = clock_.date();
    if (const auto at = timeOfDay(a)) {
      // The day is kept: "clock 00:10" at 23:50 goes back within the same day. Daylight saving is
      // set to unknown because the new hour may lie across a change from the old one.
      std::tm local = kit::TimeZone::localTime(date);
      local.tm_hour = at->first;
      local.tm_min = at->second;
      local.tm_sec = 0;
      local.tm_isdst = -1;
      const double moved = kit::TimeZone::dateFromLocal(local);
      clock_.setDate(moved);
      // The shifts add up so that a bare `clock` can undo them all: from 09:30 to 20:00 is +37800,
      // then to 08:00 is -43200, leaving -5400; taking that off returns to 09:30 plus the time run
      // since.
      dateShift_ += moved - date;
    } else {
      clock_.setDate(date - dateShift_);
      dateShift_ = 0;
    }
    return true;
  }
  if (s.verb == "frames") {
    // The camera's frames come on real time: the screen takes this many of them.
    const uint64_t until = kit::CaptureSession::framesTaken() + uint64_t(std::strtol(a.c_str(), nullptr, 10));
    if (!kit::RunLoop::main().runUntil([&] { return kit::CaptureSession::framesTaken() >= until; }, kFramesSeconds)) {
      why = "the camera's screen took fewer than " + a + " frames";
      return false;
    }
    return true;
  }
  if (s.verb == "expect") {
    // Asks only that the text is shown; unlike `tap` it does not pass the result through
    // viewfinder::reachable, and several matches are fine.
    if (viewfinder::showing(a).empty()) {
      why = "nothing on the screen shows " + quoted(a);
      return false;
    }
    return true;
  }
  if (s.verb == "pick") {
    // The cast gives null both when no navigation controller is in front and when it is of another
    // kind.
    auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(frontNavigation());
    if (!picker) {
      why = "no picture picker is in front";
      return false;
    }
    auto file = kit::Bundle::main().pathForResource(a);
    auto image = file ? kit::PhotoLibrary::loadImage(*file) : nullptr;
    if (!image) {
      why = "no picture " + quoted(a) + " among the resources";
      return false;
    }
    picker->pickImageForTests(image);
    return true;
  }
  if (s.verb == "screenshot") {
    std::string path = kit::fs::join(outDir_, a + ".png");
    if (!writeScreenshot(path)) {
      why = "cannot write " + path;
      return false;
    }
    // Only pictures asked for by a step are listed; the one drawn for a failure is not.
    written_.push_back(path);
    return true;
  }
  why = "unknown step " + quoted(s.verb);
  return false;
}

// Stops at the first failure, whose text is kept in `failure_`. That is cleared on each run, while
// the list of written pictures goes on growing.
bool ScriptRunner::run(const std::vector<ScriptStep>& steps) {
  failure_.clear();
  kit::fs::createDirectory(outDir_);
  auto fail = [&](const ScriptStep& s, const std::string& why) {
    failure_ =
        "line " + std::to_string(s.line) + " (" + s.verb + (s.argument.empty() ? "" : " " + s.argument) + "): " + why;
    // The result is ignored on purpose of the message: if this picture cannot be written, the
    // step's own failure is still what gets reported.
    writeScreenshot(kit::fs::join(outDir_, "failed-" + std::to_string(s.line) + ".png"));
    return false;
  };
  // Lets the launch finish before the first step acts.
  if (!settle()) return fail(steps.empty() ? ScriptStep{} : steps.front(), "the application did not settle");
  for (const auto& s : steps) {
    std::string why;
    if (!step(s, why)) return fail(s, why);
    if (!settle()) {
      char bound[32];
      // "%g" prints a whole bound as "10", where std::to_string would give "10.000000".
      std::snprintf(bound, sizeof bound, "%g", settleBound_);
      return fail(s, std::string("the application did not settle within ") + bound + " s");
    }
  }
  return true;
}

}  // namespace apphost
