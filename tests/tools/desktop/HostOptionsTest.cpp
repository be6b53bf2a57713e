// The desktop host's command line and its push payloads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppSession.h"
#include "app/HostOptions.h"
#include "kit/core/Locale.h"
#include "kit/core/Make.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/HomeLock.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "support/TestEnvironment.h"

namespace {

using apphost::HostOptions;
using apphost::parseHostOptions;

// Follows the desktop host from its argument list to a launch attempt. The first cases hand
// argument lists to parseHostOptions and check the options or the refusal; the later ones fill a
// HostOptions by hand, build an AppSession on it and see what configureDevice, sendPush or launch
// does to the device, the delegate and the error text. Delegate, time zone and settings are shared
// by the process, so a case that sets a delegate or a zone, or writes a settings file, puts it
// back at its end.
TEST(HostOptionsTest, DevicesZoomAndModes) {
  struct Case {
    std::vector<std::string> args;
    kit::Size points;
    double scale;
    double zoom;
  } cases[] = {
      {{}, {375, 667}, 2, 1},
      {{"--device", "320x480"}, {320, 480}, 2, 1},
      {{"--device", "320x568", "--zoom", "0.5"}, {320, 568}, 2, 0.5},
      {{"--device", "414x736"}, {414, 736}, 3, 1},
  };
  // The first row passes no arguments and so pins the defaults: 375x667 points, scale 2, zoom 1.
  // The scale follows from the device: 414x736 alone gets 3, which makes 1242x2208 pixels. --zoom
  // changes neither points nor scale.
  for (const auto& c : cases) {
    std::string error;
    auto o = parseHostOptions(c.args, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->device, c.points);
    EXPECT_EQ(o->scale, c.scale);
    EXPECT_EQ(o->zoom, c.zoom);
  }
  // The error pointer may be null when the caller does not want the reason.
  auto script = parseHostOptions({"--script", "tour.txt", "--out", "shots", "--camera", "resources/samples"}, nullptr);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->script, "tour.txt");
  EXPECT_EQ(script->outDir, "shots");
  EXPECT_EQ(script->camera, "resources/samples");
  EXPECT_FALSE(script->location) << "the sandbox's position";
  auto placed = parseHostOptions({"--location", "31.2,-121.45"}, nullptr);
  ASSERT_TRUE(placed && placed->location);
  // Latitude comes first, and a minus sign right after the comma is part of the longitude.
  EXPECT_EQ(*placed->location, (kit::LocationCoordinate2D{31.2, -121.45}));
}

TEST(HostOptionsTest, WrongArgumentsAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--device", "1024x768"}, "--device takes 320x480, 320x568, 375x667 or 414x736"},
      {{"--device"}, "--device takes"},
      {{"--zoom", "0"}, "--zoom takes a number from 0.1 to 4"},
      {{"--zoom", "big"}, "--zoom takes"},
      {{"--push-at-launch"}, "--push-at-launch needs --push FILE"},
      {{"--script", "a", "--snapshot", "b.png"}, "--script and --snapshot do not go together"},
      {{"--location", "31.2"}, "--location takes a latitude and a longitude"},
      {{"--location", "91,121"}, "--location takes"},
      {{"--location", "31.2,east"}, "--location takes"},
      {{"--location", "31.2,181"}, "--location takes"},
      {{"--fly"}, "unknown option --fly"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseHostOptions(c.args, &error)) << c.error;
    // rfind from position 0 can match only at the start, so this is a prefix test: "--zoom takes"
    // accepts any ending, the full sentence in the row before it pins the wording.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  EXPECT_NE(apphost::hostUsage().find("F12"), std::string::npos) << "the keys are listed";
}

// Keeps a copy of each payload delivered while it is the application's delegate, so deliveries can
// be counted and read afterwards.
struct PushRecorder : kit::ApplicationDelegate {
  std::vector<nlohmann::json> pushes;
  void didReceiveRemoteNotification(kit::Application&, const nlohmann::json& userInfo) override {
    pushes.push_back(userInfo);
  }
};

// One recorder serves all four rows, so deliveries add up: three refusals and one payload must
// leave exactly one. list.json parses well but is an array, so valid JSON alone does not pass.
TEST(HostPushTest, OnlyAReadableJsonObjectIsSent) {
  auto dir = lqtest::sandboxRoot();
  struct Case {
    const char* name;
    const char* content;  // null: no file
    // A part of the expected reason; null marks the row that must be sent.
    const char* error;
  } cases[] = {
      {"missing.json", nullptr, "cannot read the push payload"},
      {"broken.json", "{\"aps\":", "the push payload"},
      {"list.json", "[1, 2]", "the push payload"},
      {"good.json", R"({"aps":{"alert":"新的评论"},"type":"3"})", nullptr},
  };
  auto recorder = std::make_shared<PushRecorder>();
  // No session here is launched, so the recorder stays the delegate that receives the push.
  kit::Application::sharedApplication().setDelegate(recorder);
  for (const auto& c : cases) {
    HostOptions options;
    options.pushFile = kit::fs::join(dir, c.name);
    if (c.content) {
      ASSERT_TRUE(kit::fs::writeFileAtomic(options.pushFile, c.content));
    }
    apphost::AppSession session(options);
    std::string error;
    bool sent = session.sendPush(&error);
    EXPECT_EQ(sent, c.error == nullptr) << c.name;
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
  }
  ASSERT_EQ(recorder->pushes.size(), 1u) << "nothing is sent for a payload that cannot be read";
  EXPECT_EQ(recorder->pushes[0]["type"], "3");
  // The launch cases expect no delegate after a refusal, and a recorder left here would fail them.
  kit::Application::sharedApplication().setDelegate(nullptr);
}

TEST(HostPushTest, TheTimeZoneIsTheSettingsKnownZone) {
  struct Row {
    nlohmann::json setting;
    const char* zone;
  } rows[] = {{nlohmann::json(), "Asia/Shanghai"},
              {"Asia/Tokyo", "Asia/Tokyo"},
              {"Mars/Olympus", "Asia/Shanghai"},
              {"../../etc/passwd", "Asia/Shanghai"},
              {"", "Asia/Shanghai"}};
  for (const auto& row : rows) {
    // Starts each row from the fallback zone; otherwise Asia/Tokyo from the second row could still
    // be current when the unknown name is tried.
    kit::TimeZone::set("Asia/Shanghai");
    kit::Settings::shared().setForTests("time_zone", row.setting);
    apphost::AppSession session(HostOptions{});
    session.configureDevice();
    EXPECT_EQ(kit::TimeZone::current(), row.zone) << row.setting.dump();
  }
  kit::TimeZone::set("Asia/Shanghai");
}

TEST(HostPushTest, TheScreenIsSetBeforeLaunch) {
  HostOptions options;
  options.device = {414, 736};
  options.scale = 3;
  apphost::AppSession session(options);
  // configureDevice alone sets the screen, with no launch before it.
  session.configureDevice();
  EXPECT_EQ(kit::Screen::main().bounds().size, (kit::Size{414, 736}));
  EXPECT_EQ(kit::Screen::main().scale(), 3);
}

// Two copies of the application on one folder would write their own copies of the preferences
// and the keychain over each other's: the second is refused before it reads any of them.
TEST(HostLaunchTest, ASecondCopyOnTheSameFolderIsRefused) {
  std::string error;
  // The lock is held by this same process, and the session is refused all the same.
  auto first = kit::HomeLock::acquire(kit::Sandbox::home(), &error);
  ASSERT_TRUE(first) << error;
  apphost::AppSession second(HostOptions{});
  EXPECT_FALSE(second.launch(&error));
  EXPECT_NE(error.find("is in use by another copy of the application"), std::string::npos) << error;
  EXPECT_FALSE(kit::Application::sharedApplication().delegate()) << "nothing of it was launched";
  EXPECT_FALSE(kit::HomeLock::acquire(kit::Sandbox::home(), &error)) << "the first copy keeps it";
  // Letting go of the holder frees the folder, so the same acquire that failed just above now
  // succeeds.
  first.reset();
  EXPECT_TRUE(kit::HomeLock::acquire(kit::Sandbox::home(), &error)) << error;
}

// A settings file the application cannot read would leave it without its service: it is not
// launched, and the reason names the file.
TEST(HostLaunchTest, ABrokenSettingsFileIsToldAndNothingLaunches) {
  const std::string path = kit::fs::join(kit::Sandbox::home(), "settings.json");
  struct Row {
    const char* file;
    const char* why;
  } rows[] = {{R"({"signing_key": "0123",)", "parse error"}, {R"(["signing_key"])", "holds no JSON object"}};
  // The first file is cut short and fails to parse; the second is valid JSON of the wrong kind.
  // Both must stop the launch, each with its own reason.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ASSERT_TRUE(kit::fs::writeFileAtomic(path, row.file));
    // The shared settings have to read the new file before the launch can judge it.
    kit::Settings::shared().reload();
    apphost::AppSession session(HostOptions{});
    std::string error;
    EXPECT_FALSE(session.launch(&error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(row.why), std::string::npos) << error;
    EXPECT_FALSE(kit::Application::sharedApplication().delegate());
  }
  // Remove first, then reload: the other way round the broken file would be read again and its
  // problem would stay for later cases.
  kit::fs::remove(path);
  kit::Settings::shared().reload();
  EXPECT_FALSE(kit::Settings::shared().problem());
}

}  // namespace
