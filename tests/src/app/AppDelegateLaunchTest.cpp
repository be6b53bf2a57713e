/*
 * Starts the application delegate in a test process and checks what it leaves behind: the order of
 * the outside SDK calls, the window with its five tabs, the push token, network alerts, and the
 * reactions to activation and memory warnings. The SDK calls are read from a shared log, while
 * time and platform events are supplied by the tests. Delayed work needs two steps, advancing the
 * test clock and then running the main loop. Defaults, presented alerts and the call log are
 * shared objects, so several tests clear or restore what they touched.
 */
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "app/CustomNavigationCtlViewController.h"
#include "feed/VZFindVC.h"
#include "feed/VZPrettyPicturesVC.h"
#include "home/VZHomeVC.h"
#include "kit/controls/Alert.h"
#include "kit/core/Notification.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "lq/data/DiskCache.h"
#include "lq/images/ImageCache.h"
#include "lq/views/KeyboardManager.h"
#include "lq/views/RatingPrompt.h"
#include "me/VZMeVC.h"
#include "publish/VZPostController.h"
#include "rongcloud/RCIMClient.h"
#include "service/VZInterface.h"
#include "service/parsing/VZApiParser.h"
#include "service/parsing/VZCityParse.h"
#include "service/session/GlobalDataModel.h"
#include "tutorial/VZDetailImageTextViewController.h"

namespace apptest {
namespace {

// What the first screens do with the SDKs while they load: the city button's map keys, the Home
// tab's IM delegates and its page log.
bool madeByFirstScreens(const std::string& name) {
  return name == "MAMapServices.setApiKey" || name == "AMapSearchServices.setApiKey" ||
         name == "RCIM.setUserInfoDataSource" || name == "RCIM.setReceiveMessageDelegate" ||
         name == "MobClick.beginLogPageView";
}

TEST_F(AppTest, LaunchRegistersTheOutsideSdksInOrderAfterTheWindowIsUp) {
  // Set to false beforehand, so that finding it true later shows the launch itself completed the
  // guide.
  GlobalDataModel::sharedInstance()->setIsCompleteUserGuide(false);
  launch();

  // The registrations, without what the first screens do with the SDKs while they load.
  std::vector<SDKCall> calls;
  // Filled in step with calls: the same position in both means the same registration, which the
  // numbered argument checks below depend on.
  std::vector<std::string> names;
  for (const auto& call : SDKCallLog::shared().calls()) {
    const std::string name = call.name();
    if (madeByFirstScreens(name)) continue;
    calls.push_back(call);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"MobClick.startWithAppkey", "UMessage.startWithAppkey",
                                             "UMessage.setAutoAlert", "UMessage.registerForRemoteNotifications",
                                             "WXApi.registerApp", "WeiboSDK.registerApp", "MobClick.setLogEnabled",
                                             "Fabric.with", "Crashlytics.startWithAPIKey", "RCIM.initWithAppKey",
                                             "RCIMClient.initWithAppKey"}));
  // Stops the test on a wrong count, since the lines below index up to position 10.
  ASSERT_EQ(calls.size(), 11u);
  // Arguments are logged as text, so a missing value reads (null) and a false switch reads NO.
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"0123456789abcdef01234567", "0", "(null)"}));
  EXPECT_EQ(calls[1].arguments.at(0), "0123456789abcdef01234567");
  EXPECT_EQ(calls[2].arguments, std::vector<std::string>{"NO"});
  EXPECT_EQ(calls[4].arguments, std::vector<std::string>{"wx0123456789abcdef"});
  EXPECT_EQ(calls[5].arguments, std::vector<std::string>{"1234567890"});
  EXPECT_EQ(calls[6].arguments, std::vector<std::string>{"NO"});
  EXPECT_EQ(calls[7].arguments, std::vector<std::string>{"Crashlytics"});
  EXPECT_EQ(calls[8].arguments, std::vector<std::string>{"0123456789012345678901234567890123456789"});
  EXPECT_EQ(calls[9].arguments, std::vector<std::string>{"abcdefghij123"});
  EXPECT_EQ(calls[10].arguments, std::vector<std::string>{"abcdefghij123"});

  // The session, the environment, the guide flag and the tables.
  EXPECT_EQ(delegate->gdm(), GlobalDataModel::sharedInstance());
  EXPECT_TRUE(delegate->gdm()->isCompleteUserGuide());
  EXPECT_EQ(VZInterface::sharedInstance()->networkType(), 0);
  EXPECT_TRUE(kit::Singleton<VZApiParser>::exists());
  EXPECT_TRUE(kit::Singleton<VZCityParse>::exists());
  EXPECT_TRUE(lq::KeyboardManager::sharedManager()->enable());

  // The window: key, visible, with the five tabs each in its own navigation controller.
  auto window = delegate->window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(delegate->mainWindow(), window);
  EXPECT_FALSE(app().isStatusBarHidden());
  auto root = delegate->tesseltabBarController();
  ASSERT_TRUE(root);
  EXPECT_EQ(window->rootViewController(), root);
  EXPECT_EQ(AppDelegate::App(), delegate);
  ASSERT_EQ(root->viewControllers().size(), 5u);
  std::vector<std::shared_ptr<kit::ViewController>> roots;
  // Each tab must be a navigation controller of the application's own class; its first screen is
  // collected so that the order of the five can be checked below.
  for (const auto& tab : root->viewControllers()) {
    auto nav = std::dynamic_pointer_cast<CustomNavigationCtlViewController>(tab);
    ASSERT_TRUE(nav);
    roots.push_back(nav->viewControllers().at(0));
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<VZHomeVC>(roots[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VZPrettyPicturesVC>(roots[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VZPostController>(roots[2]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VZFindVC>(roots[3]));
  EXPECT_TRUE(std::dynamic_pointer_cast<VZMeVC>(roots[4]));
  // The delegate pointer is converted to its interface type first. With several base classes the
  // interface part of an object may have a different address from the object itself, and the
  // comparison needs the same type on both sides.
  EXPECT_EQ(root->delegate().get(), static_cast<TesselTabBarControllerDelegate*>(delegate.get()));
  EXPECT_TRUE(root->tabBarTransparent());

  // The start advertisement was asked for.
  EXPECT_TRUE(service.waitForRequests(1));
  // The request is looked up only after waiting for it, because it is sent while the launch
  // continues.
  EXPECT_EQ(service.requests().at(0).path, "/mapi/get_start_ad_img");
}

// What had happened by the time each outside SDK was called: the window is up with its root and
// the keyboard manager is on before the first one; the rating prompt counts the launch after the
// last one.
TEST_F(AppTest, LaunchShowsTheWindowBeforeTheSdksAndCountsTheLaunchForTheRatingPromptLast) {
  // Reads the stored use count and treats a missing value as 0, which is the state before the
  // first launch is counted.
  auto launches = [] {
    auto v = kit::UserDefaults::standard().objectForKey(lq::RatingPrompt::kUseCount);
    return v.is_number() ? v.get<int64_t>() : 0;
  };
  // One snapshot for each SDK call, holding what was already true at that moment.
  struct Seen {
    std::string call;
    bool windowUp, keyboardOn, guideDone;
    int64_t launches;
  };
  std::vector<Seen> seen;
  GlobalDataModel::sharedInstance()->setIsCompleteUserGuide(false);
  // The observer runs inside every logged call, so it sees the state in the middle of the launch,
  // which a check afterwards could not recover.
  SDKCallLog::shared().setObserverForTests([&](const SDKCall& call) {
    if (madeByFirstScreens(call.name())) return;
    auto window = delegate->window();
    // The window counts as up only when it is key and its root is the tab bar controller; a window
    // without its root would not do.
    seen.push_back({call.name(),
                    window && window->isKeyWindow() && delegate->tesseltabBarController() &&
                        window->rootViewController() == delegate->tesseltabBarController(),
                    lq::KeyboardManager::sharedManager()->enable(),
                    GlobalDataModel::sharedInstance()->isCompleteUserGuide(), launches()});
  });
  launch();
  // The observer refers to local variables of this test, so it is taken off before they go out of
  // scope.
  SDKCallLog::shared().setObserverForTests(nullptr);

  ASSERT_EQ(seen.size(), 11u);
  for (const auto& s : seen) {
    EXPECT_TRUE(s.windowUp) << s.call;
    EXPECT_TRUE(s.keyboardOn) << s.call;
    EXPECT_TRUE(s.guideDone) << s.call;
    // Still zero at every SDK call and one after the launch, so the counting comes after the last
    // registration.
    EXPECT_EQ(s.launches, 0) << s.call;
  }
  EXPECT_EQ(launches(), 1);

  // The prompt's settings: the store identifier, no waiting days, two launches, events not counted.
  auto rating = lq::RatingPrompt::sharedInstance();
  EXPECT_EQ(rating->appId(), "1000000001");
  // One launch has been counted and two are needed. Writing 2 straight into the defaults then
  // meets the conditions without a second launch.
  EXPECT_FALSE(rating->ratingConditionsHaveBeenMet());
  kit::UserDefaults::standard().setInteger(lq::RatingPrompt::kUseCount, 2);
  EXPECT_TRUE(rating->ratingConditionsHaveBeenMet());
}

TEST_F(AppTest, LaunchFromAPushShowsHomeThenOpensTheScreenHalfASecondLater) {
  // The push carries its target as the number 123; the page opened later holds it as the text 123.
  launch({{kit::kApplicationLaunchOptionsRemoteNotificationKey, {{"t", 123}}}});
  auto root = delegate->tesseltabBarController();
  auto home = std::dynamic_pointer_cast<kit::NavigationController>(root->viewControllers().at(0));
  EXPECT_EQ(root->selectedIndex(), 0u);
  EXPECT_EQ(home->viewControllers().size(), 1u);
  // Stops just short of the half second. The next step adds the missing 0.01, so the two checks
  // sit on either side of 0.5.
  lqtest::clock().advance(0.49);
  // Advancing the clock only makes delayed work due; running the main loop carries it out. Without
  // this line the check below would pass for the wrong reason.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(home->viewControllers().size(), 1u);
  lqtest::clock().advance(0.01);
  kit::RunLoop::main().runPending();
  ASSERT_EQ(home->viewControllers().size(), 2u);
  auto page = std::dynamic_pointer_cast<VZDetailImageTextViewController>(home->viewControllers().back());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->jumpId(), "123");
  EXPECT_TRUE(page->isShowTabbar());
  // The push SDK was handed the launch options.
  auto calls = SDKCallLog::shared().callsOf("UMessage");
  ASSERT_FALSE(calls.empty());
  // The options are logged as JSON text, so a search for the pair is enough and other content does
  // not matter.
  EXPECT_NE(calls[0].arguments.at(1).find("\"t\":123"), std::string::npos);
  // The Home page's start overlay plays out and goes.
  lqtest::clock().advance(5);
  // Runs the remaining timed work inside this test instead of leaving it pending.
  kit::RunLoop::main().runPending();
}

TEST_F(AppTest, TabImagesFollowTheScreenWidth) {
  struct Row {
    double width;
    double scale;
  };
  kit::Screen::main().setForTests({414, 736}, 3);
  launch();
  // Only the width changes between the rows while the screen scale stays 2, so the image scale
  // must come from the width. The limit lies between 375, which gets images at scale 2, and 376,
  // which gets scale 3.
  for (const Row& row : {Row{414, 3}, Row{376, 3}, Row{375, 2}, Row{320, 2}}) {
    kit::Screen::main().setForTests({row.width, 667}, 2);
    // The images are chosen when the tabs are built, so the root controller is built again for
    // each width.
    delegate->initializeRootViewController();
    const auto& images = delegate->tesseltabBarController()->tabBar()->buttonImages();
    ASSERT_EQ(images.size(), 5u);
    for (const auto& tab : images) {
      // The second key is spelled this way in the tab bar's image tables, and the lookup needs
      // that exact spelling.
      for (const char* key : {"Default", "Seleted"}) {
        ASSERT_TRUE(tab.at(key)) << row.width << " " << key;
        EXPECT_EQ(tab.at(key)->scale(), row.scale) << row.width << " " << key;
      }
    }
  }
}

TEST_F(AppTest, DeviceTokenIsKeptInItsThreeForms) {
  EXPECT_TRUE(delegate->deviceToken().empty());
  // Stands for a value stored by an earlier run. It must stay in the defaults until a new token
  // replaces it, but must not appear as the delegate's own token.
  kit::UserDefaults::standard().setString("deviceToken", "earlierrun");
  app().setRemoteNotificationTokenForTests({0x0a, 0x1B, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0x82});
  launch();
  // Until the platform answers, the token of the earlier run is all there is.
  EXPECT_TRUE(delegate->deviceToken().empty());
  EXPECT_EQ(kit::UserDefaults::standard().objectForKey("deviceToken"), "earlierrun");
  ASSERT_TRUE(lqtest::runUntil([&] { return !delegate->deviceToken().empty(); }));
  // Nine bytes, written in lower case. The delegate keeps them bracketed in groups of four, so the
  // ninth stands alone as 82, while the IM client and the defaults get the same digits without
  // brackets or spaces.
  EXPECT_EQ(delegate->deviceToken(), "<0a1b2c3d 4e5f6071 82>");
  EXPECT_EQ(RCIMClient::sharedRCIMClient()->deviceTokenForTests(), "0a1b2c3d4e5f607182");
  EXPECT_EQ(kit::UserDefaults::standard().objectForKey("deviceToken"), "0a1b2c3d4e5f607182");
}

TEST_F(AppTest, NotificationSettingsClearTheBadgeAndAskForTheToken) {
  launch();
  kit::RunLoop::main().runPending();
  // The launch has its own registration. Its pending work is run and its token cleared first, so
  // that a token appearing below comes from the settings callback.
  delegate->setDeviceToken("");
  app().setRemoteNotificationTokenForTests({0xab, 0xcd});
  app().setApplicationIconBadgeNumber(2);
  app().scheduleLocalNotification({});
  app().registerUserNotificationSettings({7});
  kit::RunLoop::main().runPending();
  EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(app().scheduledLocalNotifications().empty());
  ASSERT_TRUE(lqtest::runUntil([&] { return !delegate->deviceToken().empty(); }));
  // Two bytes do not fill a group of four, so there is no space inside the brackets.
  EXPECT_EQ(delegate->deviceToken(), "<abcd>");
}

TEST_F(AppTest, FailedRegistrationKeepsNoToken) {
  app().setRemoteNotificationErrorForTests(kit::Error{"push", 3010});
  launch();
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(delegate->deviceToken().empty());
  // A failure leaves the defaults without an entry, not with an empty text.
  EXPECT_TRUE(kit::UserDefaults::standard().objectForKey("deviceToken").is_null());
}

TEST_F(AppTest, EveryLossOfTheNetworkShowsOneAlert) {
  launch();
  auto& reach = kit::Reachability::shared();
  using S = kit::Reachability::Status;
  struct Step {
    S status;
    size_t alerts;
  };
  // The number is the total of alerts presented so far, since none is dismissed in the loop. Only
  // the two steps to NotReachable raise it, giving 1, 1, 2, 2, 2; a return of the network or a
  // change from one kind to another adds nothing.
  const Step steps[] = {{S::NotReachable, 1},
                        {S::ReachableViaWiFi, 1},
                        {S::NotReachable, 2},
                        {S::ReachableViaWWAN, 2},
                        {S::ReachableViaWiFi, 2}};
  for (const auto& step : steps) {
    reach.setStatusForTests(step.status);
    // The status change is delivered through the main loop, so it has to run before the alerts are
    // counted.
    kit::RunLoop::main().runPending();
    EXPECT_EQ(kit::Alert::presented().size(), step.alerts) << static_cast<int>(step.status);
  }
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "提示");
  EXPECT_EQ(alert->message(), "当前网络不可用，请检查网络设置");
  ASSERT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
  // Pressing the button closes only the top alert, so the one from the first loss is still there.
  alert->clickButtonAtIndex(0);
  kit::RunLoop::main().runPending();
  EXPECT_EQ(kit::Alert::presented().size(), 1u);
  // Presented alerts are kept outside this test, so the remaining one is dismissed before it ends.
  for (auto& a : kit::Alert::presented()) a->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AppTest, ActivationClearsTheBadgeAndTellsTheApplication) {
  launch();
  app().setApplicationIconBadgeNumber(3);
  app().scheduleLocalNotification({});
  int posted = 0;
  kit::NotificationCenter::defaultCenter().addObserver(this, "AppBecomeActiveSuccessNotificationName",
                                                       [&](const kit::Notification&) { ++posted; });
  // Drops the calls made during launch, so that the list below holds only those caused by
  // activation.
  SDKCallLog::shared().clear();
  app().injectDidBecomeActive();
  // The observer refers to a local counter and must be gone before the test returns.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(app().scheduledLocalNotifications().empty());
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(sdkNames(), (std::vector<std::string>{"MobClick.event", "FBSDKAppEvents.activateApp"}));
  // Position 0 is the event call, so the argument checked is the event's name.
  EXPECT_EQ(SDKCallLog::shared().calls().at(0).arguments, std::vector<std::string>{"enter_preparepage"});
}

TEST_F(AppTest, MemoryWarningFreesImagesAndKeepsOfflineAnswers) {
  launch();
  auto images = lq::ImageCache::sharedImageCache();
  cv::Mat m(4, 4, CV_8UC4, cv::Scalar(10, 20, 30, 255));
  auto img = kit::imageFromMat(m);
  images->storeImage(img, "old", true);
  images->storeImage(img, "fresh", true);
  // Files are written in the background. Without this wait the old file might not exist yet when
  // its time is changed below.
  ASSERT_TRUE(images->waitForDisk());
  // The "old" file is older than the cache keeps files.
  images->setMaxCacheAge(60);
  auto oldPath = images->defaultCachePathForKey("old");
  // An hour ago is well past the maximum age of 60, while the other file was written moments ago
  // and stays within it.
  std::filesystem::last_write_time(oldPath, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  lq::DiskCache::globalCache()->setObject(json{{"code", "1"}}, "answer");

  app().injectMemoryWarning();
  // Memory is emptied whatever the age: the fresh image is gone from there although its file is
  // kept, as the check below shows.
  EXPECT_FALSE(images->imageFromMemoryCacheForKey("fresh"));
  // The cleanup of old files also runs in the background, so the disk is checked only once it has
  // finished.
  ASSERT_TRUE(images->waitForDisk());
  EXPECT_FALSE(images->diskImageExistsWithKey("old"));
  EXPECT_TRUE(images->diskImageExistsWithKey("fresh"));
  EXPECT_TRUE(lq::DiskCache::globalCache()->objectForKey("answer").has_value());
}

}  // namespace
}  // namespace apptest
