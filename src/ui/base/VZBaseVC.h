#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/Forward.h"
#include "kit/core/Error.h"
#include "kit/core/Geometry.h"
#include "kit/screens/NavigationController.h"
#include "ui/base/BaseVC.h"
#include "ui/popups/VZHelpView.h"

class GlobalDataModel;
class VZHotCityItem;
class VZPostDetailItem;
class VZUserService;

// The base screen from which the application's screens derive. It gives each screen the common
// look, the session, the createModel hook, the guard against taps during transitions, pushVC,
// the login and registration prompts, the post pager, the banner router, the empty state,
// help overlays, the IM connection, the unread-message check, memory clean-up and the handling
// of request and location failures. Screens are made with initWithShowBackButton.
class VZBaseVC : public BaseVC, public HUDScreen, public kit::NavigationControllerDelegate, public HelpViewDelegate {
 public:
  using CityList = std::vector<std::shared_ptr<VZHotCityItem>>;
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;

  VZBaseVC();
  ~VZBaseVC() override;

  // Takes the session and marks the screen as not loaded yet (isFirstLoadData).
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }
  bool prefersStatusBarHidden() const override { return false; }

  // What the base's viewWillAppear does with the tab bar, after its own part.
  enum class TabBarOnAppear { Kept, Hidden, HiddenAtOnce };
  // A screen's page log and tab bar: the page's name logged when the screen will appear
  // (MobClick::beginLogPageView) and when it will disappear (endLogPageView), none when empty,
  // and whether the tab bar is hidden, animated or at once, when it will appear.
  struct PageAppearance {
    std::string enteredPage;
    std::string leftPage;
    TabBarOnAppear tabBar = TabBarOnAppear::Kept;
  };
  // Asked each time by the base's viewWillAppear and viewWillDisappear, which do what it says
  // after their own part; a screen whose appearing does no more overrides only this.
  virtual PageAppearance pageAppearance() const { return {}; }

  // Hook in which a screen creates its services and models; called once at the end of the
  // view's set-up (again when a released view is loaded anew).
  virtual void createModel() {}
  // Clears isFirstLoadData, then runs the root's hook.
  void loadData() override;

  // True unless the session's reachability watcher says the network cannot be reached.
  bool checkNetWork() const;
  // Before an action that needs the service and a signed-in user: true when both hold; otherwise
  // the no-network tip or, online but signed out, the login screen (no tab change), and false.
  bool checkNetWorkAndLogin();

  // Turns off the tab bar's buttons, hides the tab bar (animated, transparent) and pushes the
  // screen, animated, on the navigation controller of parentVC when set, else on its own.
  virtual void pushVC(const std::shared_ptr<kit::ViewController>& vc);

  // The login prompts. Every one of them, the failure codes included, goes through one guard:
  // while a login screen is showing no other is presented and the session is not logged out
  // again. `isChangeTab` tells the login screen that the user came from a tab change.
  virtual void showLoginVC();
  virtual void showLoginVC(bool isChangeTab);
  // Presents the registration screen in a plain navigation controller.
  virtual void showRegVC();
  // Opens the paged post detail over a copy of the list at the index (nothing when the list is
  // empty or the index outside it).
  virtual void showDetailVC(const PostList& posts, uint64_t index, bool showTabbar);
  // Opens what a tapped banner points to; anything but a banner record opens nothing.
  virtual void showBannerVC(const std::shared_ptr<kit::Object>& banner);

  // The empty state: the label with the text ("" when none), centred and in front; hiding also
  // hides the picture when it was ever made.
  virtual void showEmptyView(const std::optional<std::string>& text, bool isShow);
  // The empty-state picture above the label, made on first use; every call shows it.
  std::shared_ptr<kit::ImageView> emptyView();

  // First-use help overlays on the HUD window.
  virtual void showHelpView(int64_t type);
  // Removes the overlay and lets it go; the next showHelpView makes a fresh one. The overlay's
  // swipe and tap both come here.
  virtual void closeHelpView();
  void closeHelpView(int64_t type) override;
  void closeHelpView(kit::Point point, int64_t type) override;

  // Instant messaging: fetch the token and connect; connect with the stored token (once per
  // screen).
  virtual void getUserToken();
  virtual void connectIMToken();
  // Asks for unread comments, likes and messages and announces a count above zero.
  virtual void checkUserMessage();
  // Frees memory on a memory warning: the image memory cache. The image disk cache trims itself
  // on the warning, once and off the main thread, however many screens hear it; stored state
  // (offline answers, history, designs, settings) stays.
  virtual void clearMemory();
  // Fills allCityData from the city table whenever the list is empty.
  virtual void loadCityData();

  // Failures (see the error table): the standard failure callback's handler.
  virtual void showNetWrokError(const std::optional<kit::Error>& error, const nlohmann::json& response);
  // The table of codes by code text; an unknown code or nothing shows the fallback text.
  virtual void didNetworkError(const std::optional<std::string>& code);
  // The HUD's hook, routed into the table by the error's code.
  void didNetworkError(const kit::Error& error) override;
  virtual void showActivity();
  virtual void showBindPhone();
  virtual void showNoNetTip();
  virtual void showLocationError(const std::optional<kit::Error>& error);

  // Properties.
  bool isFirstLoadData() const { return isFirstLoadData_; }
  void setIsFirstLoadData(bool value) { isFirstLoadData_ = value; }
  bool isHappyEmpty() const { return isHappyEmpty_; }
  void setIsHappyEmpty(bool value) { isHappyEmpty_ = value; }
  bool isConnected() const { return isConnected_; }
  void setIsConnected(bool value) { isConnected_ = value; }
  std::shared_ptr<kit::ViewController> parentVC() const { return parentVC_.lock(); }
  void setParentVC(const std::shared_ptr<kit::ViewController>& vc) { parentVC_ = vc; }
  const std::shared_ptr<GlobalDataModel>& gdm() const { return gdm_; }
  void setGdm(std::shared_ptr<GlobalDataModel> gdm) { gdm_ = std::move(gdm); }
  const std::shared_ptr<VZHelpView>& helpView() const { return helpView_; }
  void setHelpView(std::shared_ptr<VZHelpView> v) { helpView_ = std::move(v); }
  const std::shared_ptr<kit::Label>& emptyLabel() const { return emptyLabel_; }
  void setEmptyLabel(std::shared_ptr<kit::Label> l) { emptyLabel_ = std::move(l); }
  void setEmptyView(std::shared_ptr<kit::ImageView> v) { emptyView_ = std::move(v); }
  CityList& allCityData() { return allCityData_; }
  void setAllCityData(CityList list) { allCityData_ = std::move(list); }
  CityList& allHotCityData() { return allHotCityData_; }
  void setAllHotCityData(CityList list) { allHotCityData_ = std::move(list); }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }
  void setUserService(std::shared_ptr<VZUserService> s) { userService_ = std::move(s); }

 private:
  void presentLogin(bool isChangeTab, bool announce);
  void showAccountPrompt(const std::string& message);
  void setTransitionTapsEnabled(bool enabled);

  bool isFirstLoadData_ = false;
  bool isHappyEmpty_ = false;
  bool isConnected_ = false;
  std::weak_ptr<kit::ViewController> parentVC_;
  std::shared_ptr<GlobalDataModel> gdm_;
  std::shared_ptr<VZHelpView> helpView_;
  std::shared_ptr<kit::Label> emptyLabel_;
  std::shared_ptr<kit::ImageView> emptyView_;
  CityList allCityData_;
  CityList allHotCityData_;
  std::shared_ptr<VZUserService> userService_;
};
