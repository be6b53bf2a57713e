#pragma once

#include "home/VZHomeStartAdView.h"
#include "ui/base/VZBaseVC.h"

class VZHomeService;

// The Home tab screen. When the guide is complete it covers the first screen with the start
// advertisement; each refresh of the home page asks for the page style, whose image ids dress
// the tab bar and the home entries (the theme manager).
class VZHomeVC : public VZBaseVC, public VZHomeStartAdViewDelegate {
 public:
  ~VZHomeVC() override;
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  void viewDidLoad() override;

  // The advertisement overlay's calls.
  void clickStartAd() override;
  void finishedAd() override;

  // Asks for the home-page style and stores its theme lists, then reloads the tab bar images.
  virtual void loadConfigFile();
  // Application activation and the end of the guide; the home page completes them.
  virtual void onAppBecomeActive() {}
  virtual void endGuide() {}
  // The version check after the advertisement; the home page completes it.
  virtual void startCheckAppVersion() {}

 private:
  std::shared_ptr<VZHomeService> homeService_;
};
