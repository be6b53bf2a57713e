#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {
class ManualClock;
}

namespace apphost {

// One step of a script: its line, the verb and the rest of the line.
struct ScriptStep {
  int line = 0;
  std::string verb;
  std::string argument;
};

// Reads a script: one step a line, `#` starts a comment. The steps:
//   tap TEXT | tap #TAG | tap X,Y     the frontmost visible view showing TEXT, with the tag, or a point
//   type TEXT | return | back
//   swipe up|down|left|right [X,Y]    a quick drag from the point (default: the screen's centre)
//   wait N                            N seconds on the clock
//   clock HH:MM | clock               the phone's wall clock set to that time of its day, or put
//                                     back to the script's own (moved on by the waits); timers
//                                     and waits run on unchanged
//   expect TEXT                       a visible view shows TEXT (a picker: a wheel's chosen row)
//   pick NAME                         the picture picker in front picks the picture of the
//                                     resources named NAME ("hand-002.jpg"), as a person would
//   screenshot NAME                   NAME.png in the output folder
// Nothing, with "line N: why" in `error`, for a step it does not know or a malformed argument.
std::optional<std::vector<ScriptStep>> parseScript(const std::string& text, std::string* error);

// Runs the steps on the launched application without a window, on a manual clock. After each step
// the loop runs until it settles: no request in flight, no camera frame owed (a started camera's
// first frame, a frame its delegate is still taking, a still shot not yet delivered), no picture
// being saved to the photo library, no background work waiting or running on a queue, nothing
// posted, short animations done
// (within 10 s of real time, or the bound given). The first step that finds nothing, finds two candidates or does not
// settle ends the run: its line and reason are in failure() and failed-LINE.png is written.
class ScriptRunner {
 public:
  ScriptRunner(kit::ManualClock& clock, std::string outDir);

  // The real time a step may take to settle (a sanitized build on a busy machine takes longer).
  void setSettleBound(double realSeconds) { settleBound_ = realSeconds; }

  bool run(const std::vector<ScriptStep>& steps);
  const std::string& failure() const { return failure_; }
  // The screenshots written, in order.
  const std::vector<std::string>& written() const { return written_; }

  // Runs the loop until it settles; false when it does not within the real-time bound.
  bool settle() { return settle(settleBound_); }
  bool settle(double realSeconds);

 private:
  bool step(const ScriptStep& s, std::string& why);
  kit::ManualClock& clock_;
  std::string outDir_;
  std::string failure_;
  std::vector<std::string> written_;
  double settleBound_ = 10;
  // How far `clock` steps have set the wall clock from the script's own.
  double dateShift_ = 0;
};

}  // namespace apphost
