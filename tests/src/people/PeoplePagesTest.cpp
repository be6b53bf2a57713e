// The people pages other screens open: each shows its title and its back button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/Window.h"
#include "people/VZMyFollowVC.h"
#include "people/VZOtherNewestViewController.h"
#include "service/records/VZUserInfoItem.h"
#include "support/LoopbackService.h"
#include "support/ScreenCheck.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

// Every page is opened the way another screen would open it, on top of a root page, because a back
// button needs something to go back to.
TEST(PeoplePages, EachShowsItsTitleAndItsBackButton) {
  lqtest::LoopbackService service;
  // The key and the loopback addresses are in place before a page is made, so whatever a page asks
  // for goes to the local service.
  lqtest::useSigningKey();
  lqtest::useEnvironment(lqtest::loopbackBases(service));
  struct Row {
    std::string title;
    std::function<std::shared_ptr<kit::ViewController>()> make;
  };
  // The rows hold functions rather than finished pages, so a page is created only when its turn
  // comes, after its own window and navigation stack exist.
  const Row rows[] = {
      {"我的关注",
       [] {
         auto page = kit::make<VZMyFollowVC>();
         page->initWithShowBackButton(true, true, true);
         return page;
       }},
      // Another user's page shows its tabs at once; the nick comes with the profile.
      {"TA的秀",
       [] {
         auto user = kit::make<VZUserInfoItem>();
         user->user_id = 501;
         user->setUser_nick("小鹿");
         auto page = kit::make<VZOtherNewestViewController>();
         page->initWithShowBackButton(true);
         page->setOtherUserInforItem(user);
         return page;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    auto root = kit::make<kit::ViewController>();
    root->init();
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    auto window = lqtest::keyWindow(nav);
    auto page = row.make();
    nav->pushViewController(page, false);
    // Layout runs before the check, since the title has to have its final frame to be judged
    // readable.
    window->layoutIfNeeded();
    EXPECT_TRUE(lqtest::showsReadably(*window, {row.title}));
    EXPECT_TRUE(page->navigationItem()->leftBarButtonItem());
    // This window is put away before the next row makes another key window.
    window->setHidden(true);
  }
}

}  // namespace
