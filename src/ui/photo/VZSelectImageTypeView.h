#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/photo/VZSelectImageTypeViewDelegate.h"

// The photo-source sheet: a dimmed screen and a panel sliding up from the bottom with "拍照",
// "从手机相册选择" and "取消". A choice is checked against the camera or photo-library permission:
// denied access shows an alert and the sheet stays; otherwise the sheet slides out, leaves the
// window and only then tells its delegate. Dismissing tells the delegate at once.
class VZSelectImageTypeView : public kit::View {
 public:
  static constexpr double kPanelHeight = 198;
  static constexpr double kSlideDuration = 0.3;

  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZSelectImageTypeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSelectImageTypeViewDelegate> d) { delegate_ = std::move(d); }

  // A sheet over the whole main screen that tells `delegate`, shown.
  static std::shared_ptr<VZSelectImageTypeView> showWithDelegate(std::weak_ptr<VZSelectImageTypeViewDelegate> delegate);

  // Adds the sheet to the key window and slides the panel in.
  // The permission checks of the picture sources: when access is denied, the refusal alert shows
  // and the answer is true (the camera's permission is read from system 7 on).
  static bool refusesCamera();
  static bool refusesPhotos();

  void show();
  // Slides the panel out and removes the sheet.
  void hide();
  void backAnimator();
  // The buttons' actions.
  void camera();
  void album();
  void tapRemoveView();

  const std::shared_ptr<kit::Button>& cameraButton() const { return cameraButton_; }
  const std::shared_ptr<kit::Button>& albumButton() const { return albumButton_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }
  const std::shared_ptr<kit::View>& blackBackView() const { return blackBackView_; }
  const std::shared_ptr<kit::View>& whiteBackView() const { return whiteBackView_; }

 private:
  // Slides out; `then` runs after both views have left.
  void slideOut(std::function<void()> then);

  std::weak_ptr<VZSelectImageTypeViewDelegate> delegate_;
  std::shared_ptr<kit::Button> cameraButton_, albumButton_, cancleButton_;
  std::shared_ptr<kit::View> blackBackView_, whiteBackView_;
};
