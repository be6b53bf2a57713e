/*
 * Drives the simulated device and checks who hears of it: a turn reaches notification observers
 * and the top view controller, a shake travels along the responder chain, and a system sound is
 * logged when played. The screen and view types here only count or record the calls they get, so
 * the tests can compare exact sequences. Each window is hidden at the end of its test, so that it
 * does not stay on show for the next one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/media/SystemSound.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Touch.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

struct AskedScreen : kit::ViewController {
  // Mutable because the overridden question is const, yet has to count how often it is asked.
  mutable int asked = 0;
  bool shouldAutorotate() const override {
    ++asked;
    return true;
  }
};

TEST(DeviceOrientation, ATurnPostsOnceAndAsksTheTopFullScreenController) {
  auto window = kit::make<kit::Window>();
  window->init();
  window->makeKeyAndVisible();
  auto root = kit::make<AskedScreen>();
  root->init();
  window->setRootViewController(root);
  auto presented = kit::make<AskedScreen>();
  presented->init();
  // Presented without animation, so it is already the top controller when the device turns.
  root->presentViewController(presented, false);
  int posted = 0;
  // The address of posted serves as the observer's identity and the block writes to posted by
  // reference, so the observer must be removed before this local goes away.
  kit::NotificationCenter::defaultCenter().addObserver(&posted, kit::kDeviceOrientationDidChangeNotification,
                                                       [&](const kit::Notification&) { ++posted; });
  auto& device = kit::Device::current();
  EXPECT_EQ(device.orientation(), kit::DeviceOrientation::Portrait);
  device.setOrientation(kit::DeviceOrientation::LandscapeLeft);
  // Setting the same orientation again is not a turn, so the counts below stay at 1.
  device.setOrientation(kit::DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(presented->asked, 1);
  // The covered root is not consulted: only the presented screen decides.
  EXPECT_EQ(root->asked, 0);
  EXPECT_EQ(kit::Application::sharedApplication().statusBarOrientation(), 1);  // the interface stays portrait
  kit::NotificationCenter::defaultCenter().removeObserver(&posted);
  window->setHidden(true);
}

struct MotionView : kit::View {
  bool takesFocus = true;
  std::vector<std::string> seen;
  bool canBecomeFirstResponder() const override { return takesFocus; }
  void motionBegan(kit::EventSubtype m, const kit::Event* e) override { record("began", m, e); }
  void motionEnded(kit::EventSubtype m, const kit::Event* e) override { record("ended", m, e); }
  void motionCancelled(kit::EventSubtype m, const kit::Event* e) override { record("cancelled", m, e); }
  // Turns a call into text such as "began shake". A different subtype, a null event or an event of
  // another type changes the text, so one comparison of the list checks the arguments as well.
  void record(const std::string& what, kit::EventSubtype m, const kit::Event* e) {
    seen.push_back(what + (m == kit::EventSubtype::MotionShake ? " shake" : " other") +
                   (e && e->type() == kit::Event::Type::Motion ? "" : " (no motion event)"));
  }
};

struct PlainFocusView : kit::View {
  bool canBecomeFirstResponder() const override { return true; }
};

TEST(DeviceShake, ReachesTheFirstResponderOrPassesUpTheChain) {
  auto window = kit::make<kit::Window>();
  window->init();
  window->makeKeyAndVisible();
  kit::Device::current().shake();  // no first responder: nothing, no crash

  auto parent = kit::make<MotionView>();
  parent->initWithFrame({0, 0, 100, 100});
  window->addSubview(parent);
  ASSERT_TRUE(parent->becomeFirstResponder());
  kit::Device::current().shake();
  // With true the shake is broken off: the view gets a cancel in place of the end.
  kit::Device::current().shake(true);
  EXPECT_EQ(parent->seen, (std::vector<std::string>{"began shake", "ended shake", "began shake", "cancelled shake"}));

  parent->seen.clear();
  // This view takes the focus but handles no motion, so the shake has to pass from it up to its
  // superview, the recording parent.
  auto child = kit::make<PlainFocusView>();
  child->initWithFrame({0, 0, 10, 10});
  parent->addSubview(child);
  ASSERT_TRUE(child->becomeFirstResponder());
  kit::Device::current().shake();
  EXPECT_EQ(parent->seen, (std::vector<std::string>{"began shake", "ended shake"}));
  child->resignFirstResponder();
  window->setHidden(true);
}

TEST(SystemSounds, CreatePlayAndDispose) {
  const std::string path = lqtest::sandboxRoot() + "/shake.mp3";
  { std::ofstream(path) << "ID3"; }
  kit::SystemSoundID id = 0;
  EXPECT_NE(kit::audioServicesCreateSystemSoundID(lqtest::sandboxRoot() + "/missing.mp3", &id),
            kit::kAudioServicesNoError);
  // A failed creation must leave the caller's id untouched at 0.
  EXPECT_EQ(id, 0u);
  ASSERT_EQ(kit::audioServicesCreateSystemSoundID(path, &id), kit::kAudioServicesNoError);
  lqtest::clock().advance(2.5);
  kit::audioServicesPlaySystemSound(id);
  ASSERT_EQ(kit::systemSoundPlaysForTests().size(), 1u);
  EXPECT_EQ(kit::systemSoundPlaysForTests()[0].path, path);
  // The play is stamped with the test clock, which was moved on by 2.5 just before, so no real
  // time is involved.
  EXPECT_DOUBLE_EQ(kit::systemSoundPlaysForTests()[0].time, 2.5);
  EXPECT_EQ(kit::audioServicesDisposeSystemSoundID(id), kit::kAudioServicesNoError);
  kit::ConsoleCaptureForTests console;
  kit::audioServicesPlaySystemSound(id);
  // Playing a disposed id adds no entry and is reported on the console instead.
  EXPECT_EQ(kit::systemSoundPlaysForTests().size(), 1u);
  EXPECT_TRUE(console.contains("no system sound"));
}

}  // namespace
