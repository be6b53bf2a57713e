#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/screens/ViewController.h"

// The root of the application's screens: whether a back button is shown (chosen at creation),
// the common look set when the view loads (white background, the image back button, a blank
// title, back-button titles moved out of sight) and the empty hooks that screens fill in.
class BaseVC : public kit::ViewController {
 public:
  // Stores the flag, then runs initWithNibName with no nib and no bundle, so that a subclass's
  // replacement of that initialiser runs.
  virtual void initWithShowBackButton(bool isShowBackButton);
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // Pops this screen from its navigation controller, animated. The image back button calls it.
  virtual void goBack();

  // Hooks: a first or fresh load, the next page, the end of a load, a layout after rotation.
  virtual void loadData() {}
  virtual void loadMoreData() {}
  virtual void loadDataFinish() {}
  virtual void reAdjustLayout() {}
  // Stores the orientation, then calls reAdjustLayout; the flag is not consulted.
  virtual void rotate(int64_t orientation, bool animation);

  // The first image view, depth first and the view before its subviews, whose bounds are at
  // most one point high; null when there is none.
  static std::shared_ptr<kit::ImageView> findHairlineImageViewUnder(const std::shared_ptr<kit::View>& view);

  bool isShowBackButton() const { return isShowBackButton_; }
  void setIsShowBackButton(bool value) { isShowBackButton_ = value; }
  int64_t currrentInterfaceOrientation() const { return currrentInterfaceOrientation_; }
  void setCurrrentInterfaceOrientation(int64_t value) { currrentInterfaceOrientation_ = value; }

 private:
  bool isShowBackButton_ = false;
  int64_t currrentInterfaceOrientation_ = 0;
};
