/*
 * Checks what the base screen gives every screen built on it: its look, pushing and presenting
 * other screens, the empty state, banner routing, the chat connection, the help overlay, city data
 * and memory warnings. The tests push real screens onto the fixture's first tab, move a test clock
 * forward to finish transitions, and then read the navigation stack, the views or the log of SDK
 * calls. User, token and session live in the shared GlobalDataModel, so tests set the values they
 * depend on. The tests at the end answer service requests from a local server and wait on the run
 * loop for the results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ScreenFixture.h"
#include "account/VZLoginViewController.h"
#include "account/VZRegistViewController.h"
#include "album/VZUserCollectVC.h"
#include "app/VZWebViewController.h"
#include "common/SDKCallLog.h"
#include "kit/controls/ImageView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "lq/images/ImageCache.h"
#include "people/VZOtherNewestViewController.h"
#include "post/detail/VZContentViewController.h"
#include "search/VZSearchMainController.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZStoreDetailController.h"
#include "tutorial/VZDetailImageTextViewController.h"

namespace {

using nlohmann::json;

// Compares each component with a small tolerance, because colours made in different ways can
// differ in the last digits of their floating point values.
bool sameColour(const kit::Color& a, const kit::Color& b) {
  return std::abs(a.red - b.red) < 1e-6 && std::abs(a.green - b.green) < 1e-6 && std::abs(a.blue - b.blue) < 1e-6 &&
         std::abs(a.alpha - b.alpha) < 1e-6;
}

// A screen that records what the base screen's set-up had done when createModel ran.
class ModelScreen : public VZBaseVC {
 public:
  void createModel() override {
    ++models;
    labelExisted = emptyLabel() != nullptr;
  }
  // A count rather than a flag, so a second createModel call would show up as well.
  int models = 0;
  bool labelExisted = false;
};

class BaseScreen : public uitest::ScreenFixture {
 protected:
  // Makes a screen with a back button but does not show it. Its view is not needed by tests that
  // only call its methods; the others pass it to show() or pushVC().
  template <class T = VZBaseVC>
  std::shared_ptr<T> screen() {
    auto s = kit::make<T>();
    s->initWithShowBackButton(true);
    return s;
  }
};

TEST_F(BaseScreen, LookAndFirstLoadFlag) {
  auto s = screen<ModelScreen>();
  EXPECT_TRUE(s->isFirstLoadData());
  EXPECT_EQ(s->gdm(), GlobalDataModel::sharedInstance());
  show(s);
  EXPECT_EQ(s->models, 1);
  EXPECT_TRUE(s->labelExisted) << "createModel runs after the look is built";
  EXPECT_TRUE(sameColour(*s->view()->backgroundColor(), kit::Color::hex(0xF2F2F2)));
  EXPECT_FALSE(s->automaticallyAdjustsScrollViewInsets());
  EXPECT_EQ(s->preferredStatusBarStyle(), kit::StatusBarStyle::LightContent);
  auto title = nav->navigationBar()->titleTextAttributes();
  EXPECT_TRUE(sameColour(*title.foregroundColor, kit::Color::hex(0x333333)));
  EXPECT_EQ(title.font->pointSize, 18);
  EXPECT_TRUE(nav->navigationBar()->isTranslucent());

  // Appearing does not clear the flag, although show() has let the screen appear fully by now.
  // Only loadData does, and calling it again leaves the flag cleared.
  EXPECT_TRUE(s->isFirstLoadData()) << "until the first loadData";
  s->loadData();
  EXPECT_FALSE(s->isFirstLoadData());
  s->loadData();
  EXPECT_FALSE(s->isFirstLoadData());
}

TEST_F(BaseScreen, PushHidesTheTabBarAndTakesNoTabTapsUntilTheScreenHasAppeared) {
  auto s = show(screen());
  auto bar = root->tabBar();
  // Taken before the push, as the bar's later position is measured from here.
  double shownY = bar->frame().origin.y;
  auto next = screen();
  // Unlike show(), this push is animated and the clock is not moved, so the next checks see the
  // very start of the transition: taps are already blocked and the new screen is already on top.
  s->pushVC(next);
  EXPECT_FALSE(bar->buttonsInteractionEnabled());
  EXPECT_FALSE(nav->navigationBar()->isUserInteractionEnabled());
  EXPECT_TRUE(root->tabBarTransparent());
  EXPECT_EQ(nav->topViewController(), next);
  // Stops halfway through the transition, to catch a bar that takes taps again too early.
  lqtest::clock().advance(kit::ViewController::kTransitionDuration / 2);
  EXPECT_FALSE(bar->buttonsInteractionEnabled()) << "still moving";
  lqtest::clock().advance(1);
  EXPECT_TRUE(bar->buttonsInteractionEnabled());
  EXPECT_TRUE(nav->navigationBar()->isUserInteractionEnabled());
  EXPECT_EQ(bar->frame().origin.y, shownY + TesselTabBar::kHeight) << "slid out";

  // A page hosted by another screen pushes on its host's navigation controller.
  auto page = screen();
  // The page itself is never pushed, so it has no place on a navigation controller of its own and
  // must go through its parent's.
  page->setParentVC(next);
  auto target = screen();
  page->pushVC(target);
  EXPECT_EQ(nav->topViewController(), target);
}

TEST_F(BaseScreen, RegistrationIsPresentedInItsOwnNavigationController) {
  auto s = show(screen());
  s->showRegVC();
  settle();
  // The tab bar controller is the one that presents, not the pushed screen, so the registration
  // covers the tab bar as well.
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
  ASSERT_NE(presented, nullptr);
  auto reg = std::dynamic_pointer_cast<VZRegistViewController>(presented->viewControllers().front());
  ASSERT_NE(reg, nullptr);
  EXPECT_TRUE(reg->isPresent());
  EXPECT_TRUE(reg->isShowBackButton());
}

TEST_F(BaseScreen, EmptyStateLayoutAndZOrder) {
  // The frames expected below are worked out for a screen of 320 by 504 points.
  kit::ScopedScreen small({320, 504}, 2);
  auto s = screen();
  s->view()->setFrame({0, 0, 320, 504});
  // Builds the view without pushing the screen, so no navigation or tab bar takes part in the
  // layout.
  s->loadViewIfNeeded();
  auto other = kit::make<kit::View>();
  other->initWithFrame({0, 0, 320, 504});
  // Stands for a screen's content. It covers the whole view, so the empty state can be seen only
  // when it is brought in front of this.
  s->view()->addSubview(other);

  s->showEmptyView(std::nullopt, false);
  // The two are the label, which exists from the start, and the content view added above.
  EXPECT_EQ(s->view()->subviews().size(), 2u) << "hiding before any picture leaves the picture uncreated";

  s->showEmptyView(std::nullopt, true);
  auto label = s->emptyLabel();
  EXPECT_EQ(label->text(), "");
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(label->center(), (kit::Point{160, 246.5}));
  EXPECT_EQ(s->view()->subviews().back(), label) << "in front of the content";

  // Held in a variable because fetching the picture has a side effect: it shows the picture. The
  // check further down that it is hidden has to use this pointer and not call emptyView() again.
  auto picture = s->emptyView();
  // Centred across the screen, (320 - 140) / 2 = 90. It ends at 116.5 + 100 = 216.5, which is 30
  // points above the label's centre at 246.5.
  EXPECT_EQ(picture->frame(), (kit::Rect{90, 116.5, 140, 100})) << "its lower edge meets the label's upper edge";
  EXPECT_NE(picture->image(), nullptr);

  s->showEmptyView(std::string("暂无数据"), true);
  EXPECT_EQ(label->text(), "暂无数据");
  s->showEmptyView(std::nullopt, false);
  EXPECT_TRUE(label->isHidden());
  EXPECT_TRUE(picture->isHidden());
  auto& subs = s->view()->subviews();
  // Either order of the two is accepted, since both are hidden and only their place behind the
  // content matters.
  EXPECT_TRUE((subs[0] == label && subs[1] == picture) || (subs[0] == picture && subs[1] == label))
      << "both behind the content";
  EXPECT_EQ(subs.back(), other);
  EXPECT_EQ(s->emptyView(), picture) << "made once";
  // It was hidden a few lines above; the fetch in the previous check is what made it visible
  // again.
  EXPECT_FALSE(picture->isHidden()) << "every fetch shows it";
}

TEST_F(BaseScreen, PostPagerOpensOnlyInsideTheList) {
  auto s = show(screen());
  std::vector<std::shared_ptr<VZPostDetailItem>> posts;
  for (int i = 0; i < 3; ++i) {
    auto post = kit::make<VZPostDetailItem>();
    post->user = kit::make<VZUserInfoItem>();
    post->user->setUser_nick("作者" + std::to_string(i));
    posts.push_back(post);
  }
  s->showDetailVC({}, 0, false);
  // Index 3 is the first one past the end of three posts.
  s->showDetailVC(posts, 3, false);
  EXPECT_EQ(nav->topViewController(), s) << "an empty list or an index outside it opens nothing";

  s->showDetailVC(posts, 1, true);
  auto pager = std::dynamic_pointer_cast<VZContentViewController>(nav->topViewController());
  ASSERT_NE(pager, nullptr);
  EXPECT_EQ(pager->currentIndex(), 1u);
  EXPECT_TRUE(pager->isShowTabbar());
  EXPECT_EQ(pager->nick_name(), "作者1");
  // Compares pointers: the pager gets the user object of the chosen post itself, and its name is
  // that of post 1, not of the first in the list.
  EXPECT_EQ(pager->userInfo(), posts[1]->user);
  EXPECT_EQ(pager->dataArray(), posts);
}

TEST_F(BaseScreen, BannerRouterOpensTheTargetOfEachKindOfBanner) {
  // Type and detail have no defaults, so each row has to say when one is missing.
  auto banner = [](std::optional<std::string> type, std::optional<std::string> detail,
                   std::optional<std::string> title = std::nullopt, std::optional<int64_t> jump = std::nullopt) {
    auto b = kit::make<VZBannerItem>();
    b->banner_type = std::move(type);
    b->detail = std::move(detail);
    b->title = std::move(title);
    b->jump_id = jump;
    return b;
  };
  using Check = std::function<void(const std::shared_ptr<kit::ViewController>&)>;
  // An empty function, which tests as false in the loop below and so marks the rows where the
  // screen must stay on top.
  auto opensNothing = Check();
  struct Row {
    const char* name;
    std::shared_ptr<kit::Object> banner;
    Check check;  // empty: nothing opens
  } rows[] = {
      {"web page", banner("link_1", "https://m.example.com/a?b=c", "活动"),
       [](auto vc) {
         auto page = std::dynamic_pointer_cast<VZWebViewController>(vc);
         ASSERT_NE(page, nullptr);
         // The address has its own question mark and equals sign, yet arrives whole: for this type
         // the detail is not taken apart.
         EXPECT_EQ(page->url(), "https://m.example.com/a?b=c");
         EXPECT_TRUE(page->showShare());
         EXPECT_FALSE(page->isPresent());
         EXPECT_EQ(page->baseTitle(), "活动");
       }},
      {"user page", banner("link_2", "lq://open?user=12345"),
       [](auto vc) {
         auto page = std::dynamic_pointer_cast<VZOtherNewestViewController>(vc);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->otherUserInforItem()->user_id, 12345);
       }},
      {"user id without digits reads 0", banner("link_2", "x?user=abc"),
       [](auto vc) {
         auto page = std::dynamic_pointer_cast<VZOtherNewestViewController>(vc);
         ASSERT_NE(page, nullptr);
         // An unreadable id does not stop the page from opening, unlike an unknown key, which
         // opens nothing.
         EXPECT_EQ(page->otherUserInforItem()->user_id, 0);
       }},
      {"post with the tab bar", banner("link_2", "x?post=77"),
       [](auto vc) {
         auto page = std::dynamic_pointer_cast<VZDetailImageTextViewController>(vc);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->jumpId(), "77");
         EXPECT_TRUE(page->isShowTabbar());
       }},
      {"shop page", banner("link_2", "x?store=9"),
       [](auto vc) {
         auto page = std::dynamic_pointer_cast<VZStoreDetailController>(vc);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->distanceItem()->store_id, 9);
       }},
      {"album", banner("link_2", "x?collect=c-31"),
       [](auto vc) {
         auto page = std::dynamic_pointer_cast<VZUserCollectVC>(vc);
         ASSERT_NE(page, nullptr);
         // An album id stays text, while the user and shop ids above are read as numbers.
         EXPECT_EQ(page->collectId(), "c-31");
       }},
      {"search", banner("link_2", "x?search=法式美甲"),
       [](auto vc) {
         auto page = std::dynamic_pointer_cast<VZSearchMainController>(vc);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->searchText(), "法式美甲");
         EXPECT_EQ(page->type(), 4);  // it opens on its first tab, whatever the opener set
       }},
      {"unknown key", banner("link_2", "x?nailartor=3"), opensNothing},
      {"key without an equals sign", banner("link_2", "x?user"), opensNothing},
      {"equals sign before the question mark", banner("link_2", "a=b?user"), opensNothing},
      {"no detail", banner("link_2", std::nullopt), opensNothing},
      {"not a banner", kit::make<VZUserInfoItem>(), opensNothing},
      {"nothing", nullptr, opensNothing},
      {"image-text post of any other type", banner("slide_3", std::nullopt, "春季新款", 5),
       [](auto vc) {
         auto page = std::dynamic_pointer_cast<VZDetailImageTextViewController>(vc);
         ASSERT_NE(page, nullptr);
         // This type has no detail to read, so the id comes from jump_id and is turned into text.
         // The tab bar is also not asked for, unlike a post opened through a link.
         EXPECT_EQ(page->jumpId(), "5");
         EXPECT_EQ(page->baseTitle(), "春季新款");
         EXPECT_FALSE(page->isShowTabbar());
       }},
  };
  auto s = show(screen());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    s->showBannerVC(row.banner);
    if (!row.check) {
      EXPECT_EQ(nav->topViewController(), s);
      continue;
    }
    auto top = nav->topViewController();
    // Checked ahead of the row's own check, so a banner that opened nothing is reported as such
    // and not only as a page of the wrong class.
    EXPECT_NE(top, s);
    row.check(top);
    // Each row must start with the base screen on top, or a row that opens nothing could not be
    // recognised. A failed ASSERT inside a check leaves only that check, so this still runs.
    nav->popToViewController(s, false);
    settle();
  }
}

TEST_F(BaseScreen, TitledBannerReportsBothEventsInOrder) {
  auto s = show(screen());
  // Cleared after show(), so that calls logged while the base screen appeared do not count among
  // the three.
  SDKCallLog::shared().clear();
  auto b = kit::make<VZBannerItem>();
  b->banner_type = "banner";
  b->title = "T";
  b->jump_id = 5;
  s->showBannerVC(b);
  auto calls = SDKCallLog::shared().callsOf("MobClick");
  // The two events, then the tutorial page names itself with the banner's title as it appears.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"enter_imageText", "imageTitle=T"}));
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"click_activity", "activityName=T"}));
  EXPECT_EQ(calls[2].operation, "beginLogPageView");
  EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{"进入T教程页面"}));
}

TEST_F(BaseScreen, IMConnectsOncePerScreenWithTheStoredToken) {
  auto s = screen();
  auto gdm = GlobalDataModel::sharedInstance();
  gdm->setUserId("42");
  gdm->setUserNick("小美");
  SDKCallLog::shared().clear();
  // Tried without a token first: this attempt must not use up the screen's one connection, which
  // is made below once a token is there.
  s->connectIMToken();
  EXPECT_FALSE(s->isConnected()) << "no token: no connection";
  EXPECT_TRUE(SDKCallLog::shared().callsOf("RCIM").empty());

  gdm->setUser_token("tok");
  s->connectIMToken();
  // The repeated call is the point of the test; it must leave the log at a single connection.
  s->connectIMToken();
  EXPECT_TRUE(s->isConnected());
  auto connects = SDKCallLog::shared().callsOf("RCIM");
  ASSERT_EQ(connects.size(), 1u) << "at most once per screen";
  auto users = SDKCallLog::shared().callsOf("RCIMClient");
  ASSERT_EQ(users.size(), 1u);
  // The user id 42 is sent with an "s" in front, and the missing picture as an empty string
  // instead of being left out.
  EXPECT_EQ(users[0].arguments, (std::vector<std::string>{"s42", "小美", ""})) << "no portrait without a user image";
  EXPECT_EQ(connects[0].arguments, std::vector<std::string>{"tok"});
}

TEST_F(BaseScreen, HelpOverlayLivesFromShowUntilItsCloseAndComesBackFresh) {
  auto s = show(screen());
  s->showHelpView(VZHelpView::Scan);
  // This pointer keeps the overlay alive after the screen lets go of it, so its superview can
  // still be asked for. It also means the second overlay cannot happen to get the same address,
  // which the comparison below relies on.
  auto help = s->helpView();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->superview(), ::window(*s)) << "over everything, on the HUD window";
  EXPECT_EQ(help->helptype(), VZHelpView::Scan);
  EXPECT_EQ(help->delegate(), s);
  // Closes from the overlay's side: the gesture must lead to the screen, its delegate, forgetting
  // the overlay and to its removal from the window. The second overlay is closed by calling the
  // screen's method directly.
  help->swipeGesture();
  EXPECT_EQ(s->helpView(), nullptr);
  EXPECT_EQ(help->superview(), nullptr);
  s->showHelpView(VZHelpView::Balance);
  EXPECT_NE(s->helpView(), help) << "a fresh overlay";
  s->closeHelpView(kit::Point{10, 10}, VZHelpView::Balance);
  EXPECT_EQ(s->helpView(), nullptr);
}

TEST_F(BaseScreen, CityListIsFilledWheneverItIsEmpty) {
  // With this shared flag already set, a screen that went by the flag would stay empty. What
  // counts is whether its own list is empty.
  GlobalDataModel::sharedInstance()->setIsLoadCityData(true);  // an earlier screen filled its own
  auto s = screen();
  s->loadCityData();
  size_t cities = s->allCityData().size();
  EXPECT_EQ(cities, VZCityParse::sharedInstance()->allCity().size());
  s->loadCityData();
  EXPECT_EQ(s->allCityData().size(), cities) << "a full list is not filled twice";
}

TEST_F(BaseScreen, MemoryWarningFreesMemoryButKeepsStoredStateAndOnScreenViews) {
  // The second push takes this screen's view out of the window while the screen itself stays on
  // the stack.
  auto below = show(screen());
  auto top = show(screen());
  auto cache = lq::ImageCache::sharedImageCache();
  cache->storeImage(kit::Image::imageNamed("tishi_bg1"), "k", false);
  // Makes sure there is something to free, so the zero after the warning means a change.
  ASSERT_GT(cache->memoryCost(), 0u);
  auto caches = kit::Sandbox::caches() + "/offline.db";
  ASSERT_TRUE(kit::fs::writeFileAtomic(caches, "stored"));
  // Two pictures on disk, one older than the disk cache keeps pictures.
  cache->storeImage(kit::Image::imageNamed("tishi_bg1"), "old", true);
  cache->storeImage(kit::Image::imageNamed("tishi_bg2"), "fresh", true);
  // The files must have been written before the next lines change the time of one of them; setting
  // the time of a file that does not exist throws.
  ASSERT_TRUE(cache->waitForDisk());
  cache->setMaxCacheAge(60);
  // Dates the file back an hour, far beyond the 60 set as the longest age, while "fresh" has only
  // just been written.
  std::filesystem::last_write_time(cache->defaultCachePathForKey("old"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

  kit::Application::sharedApplication().injectMemoryWarning();
  EXPECT_EQ(cache->memoryCost(), 0u);
  EXPECT_FALSE(below->isViewLoaded()) << "the screen out of the window drops its view";
  EXPECT_TRUE(top->isViewLoaded());
  EXPECT_TRUE(kit::fs::exists(caches)) << "stored answers stay";
  // Trimming the disk cache is not finished when the warning returns, so the files are looked at
  // only after the disk work is done.
  ASSERT_TRUE(cache->waitForDisk());
  EXPECT_FALSE(cache->diskImageExistsWithKey("old")) << "the disk cache is trimmed";
  EXPECT_TRUE(cache->diskImageExistsWithKey("fresh"));
}

}  // namespace

#include "kit/core/RunLoop.h"
#include "kit/stores/Settings.h"
#include "service/users/VZUserService.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"

namespace {

class BaseScreenService : public BaseScreen {
 protected:
  void SetUp() override {
    // The base set-up comes first and builds the window. Only then are the service addresses
    // pointed at the local server and the user signed in, before a test creates its own screen.
    BaseScreen::SetUp();
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId("42");
    gdm->setUserSession("session");
  }
  lqtest::LoopbackService service;
};

TEST_F(BaseScreenService, UnreadMessagesAreAnnouncedOnlyWhenThereAreSome) {
  struct Row {
    const char* content;
    int posts;
    // The announced number is the sum of the three fields: 2 + 0 + 1 gives 3. In the last row the
    // text "1" counts as 1, while the null field and the missing one add nothing.
    int64_t count;
  } rows[] = {
      {R"({"com_status":0,"like_status":0,"msg_status":0})", 0, 0},
      {R"({"com_status":2,"like_status":0,"msg_status":1})", 1, 3},
      {R"({"com_status":"1","like_status":null})", 1, 1},
  };
  auto s = screen();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.content);
    // A new counter for each row, so its count starts at zero.
    lqtest::NotificationCounter messages("UserHasMessageNotificationName");
    // Without this the earlier rows' requests would satisfy waitForRequests(1) at once, and
    // requests()[0] would be an old one.
    service.clearRequests();
    service.onJson("mapi/check_new_msg", std::string(R"({"code":"1","content":)") + row.content + "}");
    s->checkUserMessage();
    ASSERT_TRUE(service.waitForRequests(1));
    EXPECT_EQ(service.requests()[0].field("user_id"), "42");
    ASSERT_TRUE(lqtest::runUntil([&] { return !s->userService()->isLoading(); }));
    bool drained = false;
    // The end of loading does not prove that an announcement has been made, as it may still be
    // queued. This marker runs after what was queued on the main loop before it, so a count of 0
    // then means that none was sent.
    kit::RunLoop::main().post([&] { drained = true; });
    ASSERT_TRUE(lqtest::runUntil([&] { return drained; }));
    EXPECT_EQ(messages.count, row.posts);
    if (row.posts) {
      EXPECT_EQ(messages.userInfo["messageCount"], row.count);
    }
  }
  GlobalDataModel::sharedInstance()->loginOut();
  service.clearRequests();
  // The same screen as before, now without a signed-in user: the check has to stop before any
  // request goes out.
  s->checkUserMessage();
  lqtest::clock().advance(1);
  EXPECT_EQ(service.requestCount(), 0u) << "signed out: no check";
}

TEST_F(BaseScreenService, FetchedIMTokenIsStoredAndConnects) {
  service.onJson("mapi/get_user_token", R"({"code":"1","content":{"token":"im-token"}})");
  SDKCallLog::shared().clear();
  auto s = screen();
  s->getUserToken();
  // Waits for the last step of the chain. The token is fetched, stored and used to connect, so by
  // now the request and the stored token can be checked without further waiting.
  ASSERT_TRUE(lqtest::runUntil([&] { return s->isConnected(); }));
  EXPECT_EQ(GlobalDataModel::sharedInstance()->user_token(), "im-token");
  EXPECT_EQ(service.requests()[0].field("app_id"), "1");
  ASSERT_EQ(SDKCallLog::shared().callsOf("RCIM").size(), 1u);
}

}  // namespace
