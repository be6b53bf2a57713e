#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"

// The shell's own routes: the tab screens, the login presentation, links and banners, the web
// page, the shell's navigation controller and window, and the root tab bar, the one door to it
// from every area. Declared here, below every area; defined by the application
// (src/app/VZRoutes.cpp). The screens of an area are opened through that area's routes in
// src/ui/routes/VZ<Area>Routes.h, defined beside the screens. A screen is made as its area makes
// it; null when it cannot be made.
namespace VZRoutes {
// The five tab screens in tab order: Home, Pictures, publish, Find, Me.
std::vector<std::shared_ptr<kit::ViewController>> tabScreens();

// ---- The web page ----
// What a web page is opened with.
struct WebPageOptions {
  std::optional<std::string> url;
  // The title shown until the page has its own (none: the page's).
  std::optional<std::string> title;
  bool showShare = false;
  // Presented (closed by dismissing) rather than pushed.
  bool isPresent = false;
  // Opened by the application's own publish tab.
  bool isFromLq = false;
  // Going back returns to the root screen.
  bool isBackToRoot = false;
};
// A pushed web page without the share button.
std::shared_ptr<kit::ViewController> webPage(const std::string& url);
std::shared_ptr<kit::ViewController> webPage(const WebPageOptions& options);
// The explanation page of a kind (0 the red-packet rules, 2 the recharge rules "充值说明"), to be
// pushed.
std::shared_ptr<kit::ViewController> explainPage(int32_t type);
// A plain web page with a fixed title (the agreement), presented, as the root of a navigation
// controller; or the page alone, to be pushed, when `presented` is false.
std::shared_ptr<kit::ViewController> plainWebPage(const std::string& title, const std::string& url,
                                                  bool presented = true);

// ---- Links and banners ----
// The screen of a "link_2" target ("…?key=value"): "user", "collect", "store", "post" and
// "search" open the user page, album, store page, tutorial and search; null for anything else.
std::shared_ptr<kit::ViewController> link(const std::string& detail);
// The screen a banner opens (after the analytics events it reports), or null.
std::shared_ptr<kit::ViewController> banner(const std::shared_ptr<kit::Object>& banner);

// ---- What a base screen presents ----
// The login screen (isChangeTab as given) as the root of the application's navigation
// controller.
std::shared_ptr<kit::ViewController> login(bool isChangeTab);
// The application's own navigation controller (the tabs' and the presented flows') with the
// screen given as its root.
std::shared_ptr<kit::NavigationController> navigationController(const std::shared_ptr<kit::ViewController>& root);
// The application's window, or the key window when there is none.
std::shared_ptr<kit::Window> mainWindow();

// ---- The root tab bar ----
// The root tab bar controller (the application delegate's), or null before there is one.
std::shared_ptr<kit::ViewController> rootTabBarController();
void setTabBarButtonsEnabled(bool enabled);
void hidesTabBar(bool hide, bool animated);
void setTabBarTransparent(bool transparent);
// Goes back to the tab shown before the current one.
void selectPreviousTab();
// Selects again the tab that the tab bar marks as current.
void selectCurrentTabAgain();
// Redraws the tab buttons, after the theme's pictures have changed.
void reloadTabBarImages();
// Shows the guide slides again over the window.
void showGuide();

// ---- The system search index ----
// Indexes the goods and tutorials a list has just shown.
void indexInSpotlight(const std::vector<std::shared_ptr<kit::Object>>& list);
// Removes every item the application indexed.
void clearSpotlightIndex();
}  // namespace VZRoutes
