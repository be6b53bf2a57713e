#pragma once

#include <cstdint>
#include <memory>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "ui/base/VZBaseVC.h"

// The publish entry sheet of the centre tab. Over a blurred snapshot of the content it covers,
// a translucent layer across the whole window shows today's date and the slogan and springs up
// three entries: photos from the album, a photo from the camera, and sharing an order. Cancel,
// a tap on the layer, a second tap on the centre tab ("ChangeTabNotificationName") and a route
// from outside ("ApplicationOpenExternal") return to the tab selected before.
class VZPostController : public VZBaseVC {
 public:
  static constexpr double kButtonWidth = 73;
  static constexpr double kButtonHeight = 98;
  static constexpr double kMargin = 23;
  static constexpr double kBarHeight = 49;
  // How far above the bottom the entries rest.
  static constexpr double kRestFromBottom = 274;
  static constexpr double kFadeIn = 0.3;
  static constexpr double kFadeOut = 0.4;
  // The entries' fall, one after another, until the previous tab is selected; the layer then
  // fades out in kLayerFade.
  static constexpr double kCloseDuration = 0.3;
  static constexpr double kLayerFade = 0.2;

  ~VZPostController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void goBack() override;

  // The snapshot under the sheet, before it is blurred.
  const kit::ImagePtr& blurImage() const { return blurImage_; }
  void setBlurImage(kit::ImagePtr image) { blurImage_ = std::move(image); }

  void createDateView();
  void getDate();
  // Selects the tab that was selected before the centre tab.
  virtual void changeTab();
  // Plays the entries back down, selects the previous tab and fades the layer out.
  virtual void tapRemoveView();
  void backAnimator();
  void onClickFromAlbum();
  void goToLibrary();
  void onClickTakePhoto();
  void gotoOrderShare();

  // The gap between the entries on the current screen.
  static double gap();
  // The picture "<name>@2x" (or "@3x" on screens wider than 375 points).
  static kit::ImagePtr sheetImage(const std::string& name);

  const std::shared_ptr<kit::ImageView>& blurImageView() const { return blurImageView_; }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::Button>& albumButton() const { return albumButton_; }
  const std::shared_ptr<kit::Button>& cameraButton() const { return cameraButton_; }
  const std::shared_ptr<kit::Button>& shareButton() const { return shareButton_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }
  const std::shared_ptr<kit::Label>& monthLabel() const { return monthLabel_; }
  const std::shared_ptr<kit::Label>& dayLabel() const { return dayLabel_; }
  const std::shared_ptr<kit::Label>& yearLabel() const { return yearLabel_; }

 private:
  void fadeOut(std::function<void()> then, bool holdWeakly);
  void finishClosing(uint64_t closing);
  void stopSprings();

  kit::ImagePtr blurImage_;
  std::shared_ptr<kit::ImageView> blurImageView_;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::Button> albumButton_, cameraButton_, shareButton_, cancleButton_;
  std::shared_ptr<kit::Label> monthLabel_, dayLabel_, yearLabel_;
  std::shared_ptr<kit::TapGestureRecognizer> tap_;
  uint64_t closings_ = 0;
  bool closingDone_ = false;
};
