#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/VZWebViewController.h"
#include "app/VZWebViewControllerActions.h"
#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/ProgressView.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/stores/Settings.h"
#include "kit/views/Window.h"
#include "kit/web/WebView.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace webtest {

inline const std::string kOwnPage = "https://m.lacquer.example/order/list.html";
inline const std::string kForeignPage = "https://shop.partner.example/v2/feature/1";

// A web container pushed over a plain root screen in a window; the page is played through the
// web view stand-in.
class WebPage : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Settings::shared().setForTests("own_hosts", nlohmann::json::array({"lacquer.example"}));
    root = kit::make<kit::ViewController>();
    root->init();
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    window = lqtest::keyWindow(nav);
    web = kit::make<VZWebViewController>();
    web->initWithShowBackButton(true);
  }

  // Pushes the container (its view loads and the first load starts) and lets the push end.
  void open(const std::optional<std::string>& url) {
    web->setUrl(url);
    nav->pushViewController(web, false);
    settle();
  }

  void settle() { lqtest::clock().advance(1.0); }

  kit::WebView& page() { return *web->h5WebView(); }

  // A link the page follows (or a bridge call it makes); true when it was let through.
  bool follow(const std::string& url, bool mainFrame = true) {
    return page().requestFromPageForTests(kit::URLRequest{url}, kit::WebViewNavigationType::LinkClicked, mainFrame);
  }

  void finish(const std::string& title = "") { ASSERT_TRUE(page().finishLoadForTests(title)); }

  // Scripts run in the page since the last call.
  std::vector<std::string> takeScripts() {
    const auto& all = page().evaluatedScriptsForTests();
    std::vector<std::string> fresh;
    for (size_t i = seen_; i < all.size(); ++i)
      if (all[i] != "document.title" && all[i] != "navigator.userAgent") fresh.push_back(all[i]);
    seen_ = all.size();
    return fresh;
  }

  std::string tipText() {
    auto hud = window->viewWithTag(kTipViewTag);
    for (const auto& w : kit::Window::windows()) {
      if (auto tip = w->viewWithTag(kTipViewTag)) hud = tip;
    }
    if (!hud) return {};
    auto label = std::dynamic_pointer_cast<kit::Label>(hud->viewWithTag(kHUDLabelTag));
    return label ? label->text() : std::string();
  }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZWebViewController> web;

 private:
  size_t seen_ = 0;
};

// The reply text a page function received from a script "name(<literal>)".
inline std::string replyArgument(const std::string& script, const std::string& function) {
  EXPECT_EQ(script.rfind(function + "(", 0), 0u) << script;
  if (script.size() < function.size() + 2) return {};
  return nlohmann::json::parse(script.substr(function.size() + 1, script.size() - function.size() - 2))
      .get<std::string>();
}

inline nlohmann::json replyOf(const std::string& script, const std::string& function) {
  return nlohmann::json::parse(replyArgument(script, function));
}

// "js-…://<percent-encoded JSON>" as pages below system 10 send it.
inline std::string actionLink(const std::string& action, const nlohmann::json& payload) {
  return action + "://" + urlEncode(payload.dump()).value_or("");
}

}  // namespace webtest
