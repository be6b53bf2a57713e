#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

class TesselTabBar;

// The images of one tab by button state: "Default" (normal), "Seleted" (selected) and
// "Highlighted" (highlighted, read only when a tab is inserted later).
using TesselTabImages = std::map<std::string, kit::ImagePtr>;

class TesselTabBarDelegate {
 public:
  virtual ~TesselTabBarDelegate() = default;
  // A tab was selected (by a tap or by selectTabAtIndex).
  virtual void didSelectIndex(TesselTabBar& bar, int64_t index) { (void)bar, (void)index; }
};

// The bar at the bottom of the root screen: one image button per tab over a blurred background
// with a hairline on top. Taps are ignored until buttonsInteractionEnabled is set (the first
// screen to appear does it; screen transitions switch it off and on). A second tap on the
// selected centre tab posts "ChangeTabNotificationName"; the Me tab carries a red dot while
// messages are unread; a complete server theme replaces the icons and the background.
class TesselTabBar : public kit::View {
 public:
  static constexpr double kHeight = 49;
  static constexpr long kMessageDotTag = 2014;
  static constexpr int64_t kMeTab = 4;
  static constexpr int64_t kCentreTab = 2;

  ~TesselTabBar() override;

  using kit::View::initWithFrame;
  // Builds the bar with one button per image dictionary and starts observing the message
  // notifications.
  virtual void initWithFrame(const kit::Rect& frame, const std::vector<TesselTabImages>& buttonImages);

  // Action of every button on touch-up-inside.
  void tabBarButtonClicked(kit::Button& button);
  // Marks the tab's button selected and tells the delegate; a negative or too large index does
  // nothing. oldSelectedIndex changes only through taps.
  void selectTabAtIndex(int64_t index);
  // Applies the theme manager's tab images when it holds one per button for both states, else
  // puts back the images given at creation and clears the background.
  void reloadButtonImages();
  // The red dot on the Me tab (shown at most once) and its removal.
  void userHasMessage();
  void removeUserMessage();
  void insertTabWithImageDic(const TesselTabImages& images, uint64_t index);
  void removeTabAtIndex(int64_t index);
  void setBackgroundImage(kit::ImagePtr image);

  const std::shared_ptr<kit::ImageView>& backgroundView() const { return backgroundView_; }
  std::shared_ptr<TesselTabBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TesselTabBarDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }
  const std::vector<TesselTabImages>& buttonImages() const { return buttonImages_; }
  bool buttonsInteractionEnabled() const { return buttonsInteractionEnabled_; }
  void setButtonsInteractionEnabled(bool enabled) { buttonsInteractionEnabled_ = enabled; }
  const std::shared_ptr<kit::View>& singleLine() const { return singleLine_; }
  int64_t oldSelectedIndex() const { return oldSelectedIndex_; }
  void setOldSelectedIndex(int64_t i) { oldSelectedIndex_ = i; }
  int64_t currSelectedIndex() const { return currSelectedIndex_; }
  void setCurrSelectedIndex(int64_t i) { currSelectedIndex_ = i; }
  int64_t lastSelectedIndex() const { return lastSelectedIndex_; }
  void setLastSelectedIndex(int64_t i) { lastSelectedIndex_ = i; }
  // The message dot while it is shown, else null.
  const std::shared_ptr<kit::View>& alterView() const { return alterView_; }
  const std::shared_ptr<kit::View>& blurView() const { return blurView_; }

 private:
  std::shared_ptr<kit::Button> makeButton(const TesselTabImages& images, int64_t tag, double width, double y);
  void layoutButtons(double y);

  std::shared_ptr<kit::ImageView> backgroundView_;
  std::weak_ptr<TesselTabBarDelegate> delegate_;
  std::vector<std::shared_ptr<kit::Button>> buttons_;
  std::vector<TesselTabImages> buttonImages_;
  bool buttonsInteractionEnabled_ = false;
  std::shared_ptr<kit::View> singleLine_;
  int64_t oldSelectedIndex_ = 0;
  int64_t currSelectedIndex_ = 0;
  int64_t lastSelectedIndex_ = 0;
  std::shared_ptr<kit::View> alterView_;
  std::shared_ptr<kit::View> blurView_;
};
