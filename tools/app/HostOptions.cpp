/*
 * Turns the command line into one HostOptions and holds the usage and key texts. The parser walks
 * the arguments once, letting an option that needs a value consume the argument after it, and the
 * small readers above it check numbers, screen sizes and positions. The first fault ends the parse
 * with a message and no options, so a caller gets a complete set or nothing. Rules that tie two
 * options together wait until the walk is over.
 */
#include "app/HostOptions.h"

#include <cmath>
#include <cstdlib>

namespace apphost {
namespace {

// Takes the text only when strtod used all of it, so "2x" is refused. The empty text needs its own
// test: strtod gives 0 for it with `end` on the terminator, which would pass as a number. "inf",
// "nan" and overflows such as "1e999" fall to isfinite. `out` is written on success alone.
bool readNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The screens the application is laid out for, with their scales.
bool readDevice(const std::string& text, HostOptions& o) {
  struct Mode {
    const char* name;
    kit::Size points;
    double scale;
  };
  // The scale comes with the size and is no option of its own: "414x736" is drawn at 3, so 1242 by
  // 2208 pixels. The text must equal a name exactly.
  static const Mode modes[] = {
      {"320x480", {320, 480}, 2}, {"320x568", {320, 568}, 2}, {"375x667", {375, 667}, 2}, {"414x736", {414, 736}, 3}};
  for (const auto& m : modes) {
    if (text == m.name) {
      o.device = m.points;
      o.scale = m.scale;
      return true;
    }
  }
  return false;
}

// "LAT,LON" in degrees, each finite and within the earth's ranges.
bool readLocation(const std::string& text, HostOptions& o) {
  // The first comma splits the text, and a second one ends up in the longitude, where readNumber
  // refuses it.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  kit::LocationCoordinate2D at;
  // Both halves go into a local first, so `o.location` stays unset unless the whole position is
  // good.
  if (!readNumber(text.substr(0, comma), at.latitude) || !readNumber(text.substr(comma + 1), at.longitude) ||
      !kit::LocationCoordinate2DIsValid(at))
    return false;
  o.location = at;
  return true;
}

}  // namespace

// Options may come in any order, and a repeated one overwrites the earlier value. --help only sets
// its flag: the rest is still checked and can still fail. `error` may be null.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions o;
  auto fail = [&](const std::string& why) -> std::optional<HostOptions> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the value, so the loop's own step then passes over it. The value is taken as
    // it stands, which lets "--location -33.9,151.2" begin with a minus.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--device") {
      if (!value(v) || !readDevice(v, o)) return fail("--device takes 320x480, 320x568, 375x667 or 414x736");
    } else if (a == "--zoom") {
      // readNumber has already stored the number when the range is tested; that does no harm,
      // since a failure drops the whole of `o`. Both 0.1 and 4 are allowed.
      if (!value(v) || !readNumber(v, o.zoom) || o.zoom < 0.1 || o.zoom > 4)
        return fail("--zoom takes a number from 0.1 to 4");
    } else if (a == "--location") {
      if (!value(v) || !readLocation(v, o))
        return fail("--location takes a latitude and a longitude in degrees: 31.2,121.45");
    } else if (a == "--camera") {
      if (!value(o.camera) || o.camera.empty()) return fail("--camera takes a video file or a folder of pictures");
    } else if (a == "--push") {
      if (!value(o.pushFile) || o.pushFile.empty()) return fail("--push takes a JSON file");
    } else if (a == "--push-at-launch") {
      o.pushAtLaunch = true;
    } else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return fail("--script takes a file of steps");
    } else if (a == "--out") {
      if (!value(o.outDir) || o.outDir.empty()) return fail("--out takes a folder");
    } else if (a == "--snapshot") {
      if (!value(o.snapshot) || o.snapshot.empty()) return fail("--snapshot takes a PNG file");
    } else if (a == "--seconds") {
      if (!value(v) || !readNumber(v, o.seconds) || o.seconds < 0) return fail("--seconds takes a number of seconds");
    } else {
      return fail("unknown option " + a);
    }
  }
  // Tested after the walk so that "--push-at-launch --push a.json" works as well as the other
  // order.
  if (o.pushAtLaunch && o.pushFile.empty()) return fail("--push-at-launch needs --push FILE");
  if (!o.script.empty() && !o.snapshot.empty()) return fail("--script and --snapshot do not go together");
  return o;
}

std::string hostKeys() {
  return "  click, hold, drag   a tap, a long press, a pan of one finger\n"
         "  wheel               scrolls what is under the pointer; Ctrl+wheel pinches about it\n"
         "  typing              goes to the focused field (input methods compose in it)\n"
         "  Return, Backspace   the return key, delete\n"
         "  Escape              back: the screen's back button, else the edge swipe\n"
         "  F1                  a memory warning\n"
         "  F2                  the push of --push FILE as a remote notification\n"
         "  F3                  shakes the phone\n"
         "  F4                  turns the phone (portrait, landscape left, upside down, landscape right)\n"
         "  F12                 a screenshot into the --out folder\n"
         "  minimise, restore   sends the application to the background and back\n"
         "  close               ends the application\n";
}

// The defaults named here repeat the initialisers of HostOptions (375x667, "out", 2 seconds) by
// hand: change both together.
std::string hostUsage() {
  return "usage: lacquer-app [options]\n"
         "  --device WxH        the phone's screen: 320x480, 320x568, 375x667 (default) or 414x736 (at 3x)\n"
         "  --zoom F            shows the window F times its size (screenshots keep the full size)\n"
         "  --location LAT,LON  the phone's position in degrees (default: the sandbox's settings)\n"
         "  --camera PATH       the camera reads this video or folder of pictures (default: the webcam)\n"
         "  --push FILE         a push payload (a JSON object) that F2 delivers\n"
         "  --push-at-launch    hands the payload over at launch instead\n"
         "  --script FILE       runs the steps of FILE without a window and writes screenshots\n"
         "  --out DIR           where screenshots go (default: out)\n"
         "  --snapshot FILE     draws the screen to FILE after --seconds N (default 2) without a window\n"
         "keys of the window:\n" +
         hostKeys();
}

}  // namespace apphost
