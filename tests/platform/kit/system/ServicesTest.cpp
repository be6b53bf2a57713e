/*
 * Tests the services around the application: events injected into the application object, links to
 * other applications, the search index, the photo library and the splitting of addresses. Many
 * answers are deferred, so a test first checks that nothing has arrived, then runs the main loop
 * and checks again. RecordingDelegate turns the calls it gets into lines of text, which lets one
 * list show both their order and their arguments. The application, index and library are shared
 * objects, and the tests set their state through calls made for tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/system/Application.h"
#include "kit/system/SearchableIndex.h"
#include "kit/web/URLRequest.h"
#include "support/TestEnvironment.h"

namespace {

struct RecordingDelegate : kit::ApplicationDelegate {
  // One line for each delegate call, in order of arrival; the tests compare it whole or look at
  // its last entry.
  std::vector<std::string> events;
  std::vector<uint8_t> token;
  bool handlesNewOpenURL = true;
  bool didFinishLaunchingWithOptions(kit::Application&, const nlohmann::json& options) override {
    events.push_back("launch:" + options.dump());
    return true;
  }
  void applicationDidBecomeActive(kit::Application&) override { events.push_back("active"); }
  void applicationDidReceiveMemoryWarning(kit::Application&) override { events.push_back("memory"); }
  void didRegisterForRemoteNotificationsWithDeviceToken(kit::Application&, const std::vector<uint8_t>& t) override {
    token = t;
    events.push_back("token");
  }
  void didFailToRegisterForRemoteNotificationsWithError(kit::Application&, const kit::Error& e) override {
    events.push_back("token-error:" + std::to_string(e.code));
  }
  void didReceiveRemoteNotification(kit::Application&, const nlohmann::json& info) override {
    events.push_back("remote:" + info.dump());
  }
  std::optional<bool> handleOpenURL(kit::Application&, const std::string& url) override {
    events.push_back("old-open:" + url);
    return true;
  }
  std::optional<bool> openURL(kit::Application&, const std::string& url, const std::string& source,
                              const nlohmann::json&) override {
    // nullopt means that this method does not deal with the link, so the older handleOpenURL is
    // tried. That differs from false, which is a final answer and stops there.
    if (!handlesNewOpenURL) return std::nullopt;
    events.push_back("open:" + url + " from " + source);
    return false;
  }
  bool continueUserActivity(kit::Application&, const kit::UserActivity& activity,
                            std::function<void(const std::vector<std::shared_ptr<void>>&)>) override {
    // Reads the identifier with an empty default, so an activity without one is recorded as
    // "activity:" and not as an error.
    events.push_back("activity:" + activity.userInfo().value(kit::kSearchableItemActivityIdentifier, ""));
    return true;
  }
};

TEST(Application, DeliversInjectedEventsToTheDelegateAndObservers) {
  auto& app = kit::Application::sharedApplication();
  auto delegate = std::make_shared<RecordingDelegate>();
  app.setDelegate(delegate);
  int warnings = 0;
  // The observer is known by the address of warnings and its block refers to locals of this test,
  // so it is removed again at the end.
  kit::NotificationCenter::defaultCenter().addObserver(&warnings, kit::kApplicationDidReceiveMemoryWarningNotification,
                                                       [&](const kit::Notification&) {
                                                         // The delegate hears of the warning before the screens do.
                                                         EXPECT_EQ(delegate->events.back(), "memory");
                                                         ++warnings;
                                                       });

  // The nested braces become JSON objects, since each inner list is a pair that starts with a
  // string: the result is an object holding {"t":"w"} under the key.
  EXPECT_TRUE(app.injectLaunch({{kit::kApplicationLaunchOptionsRemoteNotificationKey, {{"t", "w"}}}}));
  app.injectDidBecomeActive();
  app.injectMemoryWarning();
  app.injectRemoteNotification({{"aps", {{"alert", "hi"}}}});
  // The new method answers false and the old one true, so the returned value alone tells which of
  // them decided.
  EXPECT_FALSE(app.injectOpenURL("wx123://pay?ret=0", "com.tencent.xin"));
  delegate->handlesNewOpenURL = false;
  EXPECT_TRUE(app.injectOpenURL("tencent1://x"));
  // The user info is held through a shared pointer to JSON, and the delegate reads the item's
  // identifier back out of it.
  kit::UserActivity activity{
      kit::kSearchableItemActionType,
      std::make_shared<nlohmann::json>(nlohmann::json{{kit::kSearchableItemActivityIdentifier, "course_12"}})};
  EXPECT_TRUE(app.injectContinueUserActivity(activity));

  EXPECT_EQ(warnings, 1);
  // Strict order matters here, and the JSON parts are compact dumps. The second link appears only
  // as old-open, because the newer method returned before recording anything.
  std::vector<std::string> expected = {R"(launch:{"UIApplicationLaunchOptionsRemoteNotificationKey":{"t":"w"}})",
                                       "active",
                                       "memory",
                                       R"(remote:{"aps":{"alert":"hi"}})",
                                       "open:wx123://pay?ret=0 from com.tencent.xin",
                                       "old-open:tencent1://x",
                                       "activity:course_12"};
  EXPECT_EQ(delegate->events, expected);
  kit::NotificationCenter::defaultCenter().removeObserver(&warnings);
}

TEST(Application, RemoteRegistrationAnswersOnTheNextTurnWithTokenOrError) {
  auto& app = kit::Application::sharedApplication();
  auto delegate = std::make_shared<RecordingDelegate>();
  app.setDelegate(delegate);
  app.setRemoteNotificationTokenForTests({0xde, 0xad, 0xbe, 0xef});
  app.registerForRemoteNotifications();
  // The call only starts the registration; the delegate must not be called back from inside it.
  EXPECT_TRUE(delegate->events.empty());
  kit::RunLoop::main().runPending();
  EXPECT_EQ(delegate->token, (std::vector<uint8_t>{0xde, 0xad, 0xbe, 0xef}));
  EXPECT_TRUE(app.isRegisteredForRemoteNotifications());

  // From here the same request ends in an error, which reaches the delegate through its other
  // method, again on the next turn.
  app.setRemoteNotificationErrorForTests(kit::Error{"NSCocoaErrorDomain", 3010});
  app.registerForRemoteNotifications();
  kit::RunLoop::main().runPending();
  EXPECT_EQ(delegate->events.back(), "token-error:3010");
}

// Another application lent by the host takes the links of its scheme over on the next turn.
TEST(Application, AnotherApplicationTakesItsLinksOnTheNextTurn) {
  auto& app = kit::Application::sharedApplication();
  std::vector<std::string> taken;
  // The scheme is registered in small letters while the link below says Merchant, so schemes are
  // matched without regard to case. The link itself is handed over as it was written.
  app.setOtherApplication("merchant", [&](const std::string& url) { taken.push_back(url); });
  EXPECT_TRUE(app.canOpenURL("Merchant://lq&a&"));
  EXPECT_TRUE(app.openURL("Merchant://lq&a&"));
  EXPECT_TRUE(taken.empty()) << "not while the application still runs the tap";
  kit::RunLoop::main().runPending();
  EXPECT_EQ(taken, std::vector<std::string>{"Merchant://lq&a&"});
  // A null handler withdraws the application, again whatever the case of the scheme.
  app.setOtherApplication("MERCHANT", nullptr);
  EXPECT_FALSE(app.canOpenURL("merchant://lq&a&"));
  EXPECT_FALSE(app.openURL("merchant://lq&a&"));
  // Runs the loop once more to show that the refused link was not queued: the count stays at 1.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(taken.size(), 1u);
}

TEST(Application, OpensOnlyInstalledSchemesAndKeepsItsFlags) {
  auto& app = kit::Application::sharedApplication();
  // The web and telephone links open without being in the installed list. mqq is a proper scheme
  // but not installed, WEIXIN matches the installed weixin in spite of its capitals, and text
  // without a scheme is refused.
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {{"https://example.org/a", true},
               {"mqq://", false},
               {"WEIXIN://app", true},
               {"tel:10086", true},
               {"no scheme", false},
               {"", false}};
  app.setInstalledSchemesForTests({"weixin"});
  for (const auto& c : cases) {
    EXPECT_EQ(app.canOpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(app.openURL(c.url), c.opens) << c.url;
  }
  // Only links that were really opened are recorded, once each and in order; asking canOpenURL
  // first leaves no trace.
  EXPECT_EQ(app.openedURLsForTests(), (std::vector<std::string>{"https://example.org/a", "WEIXIN://app", "tel:10086"}));

  app.setApplicationIconBadgeNumber(3);
  app.scheduleLocalNotification({.fireDate = 10, .alertBody = "a"});
  app.scheduleLocalNotification({.fireDate = 20, .alertBody = "b"});
  EXPECT_EQ(app.scheduledLocalNotifications().size(), 2u);
  app.cancelAllLocalNotifications();
  EXPECT_TRUE(app.scheduledLocalNotifications().empty());
  // Cancelling the notifications must not reset the badge, which was set on its own.
  EXPECT_EQ(app.applicationIconBadgeNumber(), 3);

  auto idfa = app.advertisingIdentifier();
  // The usual text form of a UUID has 32 hexadecimal digits and 4 hyphens, 36 characters. Index 14
  // follows 8 digits, a hyphen, 4 digits and another hyphen, which is where the version digit
  // stands, so '4' marks a random UUID.
  EXPECT_EQ(idfa.size(), 36u);
  EXPECT_EQ(idfa[14], '4');
  // A second request must give the same identifier, not a freshly made one.
  EXPECT_EQ(app.advertisingIdentifier(), idfa);
}

// Builds an item with the fields that the index test shares and leaves the description and the
// thumbnail unset.
kit::SearchableItem item(const std::string& id, const std::string& domain, const std::string& title) {
  kit::SearchableItem i;
  i.uniqueIdentifier = id;
  i.domainIdentifier = domain;
  i.attributeSet.contentType = "views";
  i.attributeSet.title = title;
  i.attributeSet.keywords = {"美甲"};
  return i;
}

TEST(SearchableIndex, IndexesReplacesAndDeletesInRequestOrder) {
  auto& index = kit::SearchableIndex::defaultSearchableIndex();
  auto a = item("subscribe_1_2", "app", "甲油");
  // The explicit length 6 keeps the zero byte and the byte after it, so the index is shown to hold
  // thumbnails as raw bytes.
  a.attributeSet.thumbnailData = std::string("\x89PNG\0\x01", 6);
  a.attributeSet.contentDescription = "描述";
  std::vector<std::optional<kit::Error>> outcomes;
  auto record = [&](std::optional<kit::Error> e) { outcomes.push_back(e); };

  index.indexSearchableItems({a, item("course_7", "app", "教程"), item("x", "other", "X")}, record);
  // The same identifier is indexed again: the count stays at three, the item keeps its second
  // place and its title becomes the new one.
  index.indexSearchableItems({item("course_7", "app", "新教程")}, record);
  auto items = index.itemsForTests();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].attributeSet.thumbnailData, a.attributeSet.thumbnailData);
  EXPECT_EQ(items[0].attributeSet.contentDescription, "描述");
  EXPECT_EQ(items[1].attributeSet.title, "新教程");
  EXPECT_EQ(items[1].attributeSet.keywords, (std::vector<std::string>{"美甲"}));
  EXPECT_FALSE(items[1].attributeSet.contentDescription.has_value());

  // Two of the three items belong to the domain app, so only the one from other is left.
  index.deleteSearchableItemsWithDomainIdentifiers({"app"}, record);
  ASSERT_EQ(index.itemsForTests().size(), 1u);
  index.deleteAllSearchableItems(record);
  EXPECT_TRUE(index.itemsForTests().empty());

  // With indexing switched off, the request must add nothing and end in an error.
  kit::SearchableIndex::setIndexingAvailableForTests(false);
  index.indexSearchableItems({a}, record);
  EXPECT_TRUE(index.itemsForTests().empty());

  // The index itself changed at once after each request, but its answers wait for the loop, so
  // none has come by now.
  EXPECT_TRUE(outcomes.empty());  // completions come on the main loop
  kit::RunLoop::main().runPending();
  // Five requests give five answers in the order they were made: two to index, two to delete, and
  // the refused one last.
  ASSERT_EQ(outcomes.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(outcomes[i].has_value()) << i;
  ASSERT_TRUE(outcomes[4].has_value());
  EXPECT_EQ(outcomes[4]->code, kit::kSearchableIndexErrorIndexingUnsupported);
}

TEST(PhotoLibrary, SavesPicturesIntoTheSandboxFolderOrReportsWhy) {
  auto& library = kit::PhotoLibrary::shared();
  // OpenCV takes rows before columns, so the picture is 6 wide and 4 high. Its channels run blue,
  // green, red, alpha, which makes this scalar an opaque red.
  cv::Mat red(4, 6, CV_8UC4, cv::Scalar(0, 0, 255, 255));
  auto image = kit::imageFromMat(red);
  std::vector<std::optional<kit::Error>> outcomes;
  library.saveImageToSavedPhotosAlbum(image, [&](std::optional<kit::Error> e) { outcomes.push_back(e); });
  // Saving ends at some later point, so the loop is run until the answer is there, with 10 as the
  // limit.
  ASSERT_TRUE(lqtest::runUntil([&] { return outcomes.size() == 1; }, 10));
  EXPECT_FALSE(outcomes[0].has_value());
  auto paths = library.assetPaths();
  ASSERT_EQ(paths.size(), 1u);
  // Loads the picture back from the saved file, so size and colour are checked after the whole way
  // through the encoder and the decoder.
  auto back = kit::PhotoLibrary::loadImage(paths[0]);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixelWidth(), 6);
  EXPECT_EQ(kit::matOf(*back).at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 255, 255));

  library.setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  library.saveImageToSavedPhotosAlbum(image, [&](std::optional<kit::Error> e) { outcomes.push_back(e); });
  ASSERT_TRUE(lqtest::runUntil([&] { return outcomes.size() == 2; }, 10));
  ASSERT_TRUE(outcomes[1].has_value());
  EXPECT_EQ(outcomes[1]->code, kit::kAssetsLibraryAccessUserDeniedError);
  // The refused picture leaves no file behind: the one saved before remains the only asset.
  EXPECT_EQ(library.assetPaths().size(), 1u);
}

TEST(URLRequest, SplitsAddresses) {
  // The expected parts show the rules: M.Example.com:8080 gives the host in small letters without
  // its port, user@ is dropped from the host, and the fragment comes without its #. A part that an
  // address does not have is an empty string, as with the host of about:blank or the scheme of a
  // relative path.
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    const char* fragment;
  } cases[] = {
      {"https://M.Example.com:8080/a?b=1#top", "https", "m.example.com", "top"},
      {"js-closewebview://x", "js-closewebview", "x", ""},
      {"about:blank", "about", "", ""},
      {"/relative/path#f", "", "", "f"},
      {"http://user@h.cn/", "http", "h.cn", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kit::urlScheme(c.url), c.scheme) << c.url;
    EXPECT_EQ(kit::urlHost(c.url), c.host) << c.url;
    EXPECT_EQ(kit::urlFragment(c.url), c.fragment) << c.url;
  }
}

}  // namespace
