#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Guard.h"
#include "kit/lists/ScrollView.h"
#include "lq/Forward.h"
#include "photo/editing/photoEditingDelegate.h"
#include "photofx/PhotoFXEngine.h"
#include "ui/base/VZBaseVC.h"

class VZPhotoView;

// The photo editing page ("编辑图片"): the photos another screen holds, one page each; the shown
// photo gets one of nine effects from the strip above the bottom bar, a quarter turn, a crop or
// deletion, and "确定" hands the shown pictures back to the delegate in page order. Presented in
// a navigation controller of its own (made before the photos are handed in: loading puts the
// counter and "确定" on its bar); the back button and "确定" dismiss that controller.
//
// The effect strip (nine buttons, the selection box, the spinner) and the effect step through
// the shared photo-effect engine are in VZPhotoEditingControllerStrip.cpp.
class VZPhotoEditingController : public VZBaseVC, public kit::ScrollViewDelegate, public PhotoFXEngineDelegate {
 public:
  static constexpr int64_t kPageTagBase = 4000;
  static constexpr int64_t kFilterTagBase = 4500;
  static constexpr double kBarHeight = 52;
  static constexpr double kStripHeight = 70;
  // The store identifier of the outside photo app.
  static constexpr const char* kPhotoFXAppId = "000000000";

  ~VZPhotoEditingController() override;

  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  unsigned supportedInterfaceOrientations() const override { return kit::InterfaceOrientationMaskPortrait; }

  // The caller's contract: appends the photos (one page view each) and shows the current page.
  void setPhotoArray(const std::vector<kit::ImagePtr>& photos);
  // Shows that page; an index outside the list is ignored.
  void setCurrentIndex(int64_t index);
  // Brings the counter, the preview, the effect box and the offset in line with currentIndex.
  void reset();
  void goBack() override;
  void nextButtonPressed();
  void deleteImage();
  void deleteTheImage();
  void rotateImage();
  // The picture's stored pixels turned (1 half turn, 2 counter-clockwise, 3 clockwise, another
  // value none) into a new picture of scale 1.
  static kit::ImagePtr image(const kit::ImagePtr& image, int rotation);
  void cutImage();
  void showCropper(bool show);
  // Made on first use from the shown picture; placed over the shown page on every use.
  const std::shared_ptr<lq::ImageCropper>& imageCropper();
  const std::shared_ptr<kit::Button>& cutCompleteBtn();
  void cutImageComplete();
  void photoFXBtnClick();
  void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
  // Empties the four lists. Not the base screen's memory hook: a memory warning while the page is
  // open leaves its photos in place.
  void clearMemory() override;

  // The effect strip.
  static std::optional<std::string> getNameForFilterType(int64_t type);
  // The effect string handed to the engine for that index (none outside the table).
  static std::optional<std::string> effectStringForFilterType(int64_t type);
  static constexpr int64_t kFilterCount = 9;
  void setupEditing(bool editing);
  void initScrollview();
  void showFilterScrollView();
  void filterButtonPressed(const std::shared_ptr<kit::Button>& button);
  void applyFilter();
  void startFilterImage(const kit::ImagePtr& image, int64_t filterType, bool blur, bool contrast,
                        std::function<void(const kit::ImagePtr&)> completion);
  // The process-wide engine (null until a page made it, and after a memory warning dropped it).
  static std::shared_ptr<PhotoFXEngine>& engine();
  void captureCancelled(kit::ViewController* controller) override;

  // Properties.
  const std::shared_ptr<VZPhotoView>& preview() const { return preview_; }
  const std::shared_ptr<kit::ActivityIndicatorView>& processingView() const { return processingView_; }
  bool blur() const { return blur_; }
  bool contrast() const { return contrast_; }
  std::shared_ptr<photoEditingDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<photoEditingDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::vector<kit::ImagePtr>& photoArray() const { return photoArray_; }
  int64_t currentIndex() const { return currentIndex_; }
  const kit::ImagePtr& editingImage() const { return editingImage_; }
  const kit::ImagePtr& targetImage() const { return targetImage_; }
  const std::shared_ptr<kit::ScrollView>& imageScrollView() const { return imageScrollView_; }
  const std::vector<kit::ImagePtr>& targetArray() const { return targetArray_; }
  const std::vector<std::shared_ptr<VZPhotoView>>& imageViewArray() const { return imageViewArray_; }
  const std::vector<std::shared_ptr<kit::Button>>& filterArray() const { return filterArray_; }
  int64_t currentType() const { return currentType_; }
  const std::shared_ptr<kit::ImageView>& boxView() const { return boxView_; }
  const std::shared_ptr<kit::ScrollView>& filterView() const { return filterView_; }
  const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<kit::Button>& button_delete() const { return button_delete_; }
  const std::shared_ptr<kit::ImageView>& bottomBar() const { return bottomBar_; }
  const std::shared_ptr<kit::Button>& button_next() const { return button_next_; }
  const std::shared_ptr<kit::Button>& button_rotation() const { return button_rotation_; }
  const std::shared_ptr<kit::Button>& button_360() const { return button_360_; }
  const std::shared_ptr<kit::Button>& showFilter() const { return showFilter_; }
  const std::shared_ptr<kit::Button>& button_cut() const { return button_cut_; }

 private:
  // A control's action that runs while the page is alive.
  template <class F>
  std::function<void()> action(F f) {
    return std::function<void()>(kit::guard(weakSelf<VZPhotoEditingController>(), std::move(f)));
  }
  kit::Rect photoArea() const;
  std::shared_ptr<VZPhotoView> makePageView(size_t index, const kit::ImagePtr& photo);
  void setCropModeControls(bool cropping);
  void moveBoxTo(int64_t type);
  void closePage();
  void dropViews();

  std::shared_ptr<VZPhotoView> preview_;
  std::shared_ptr<kit::ActivityIndicatorView> processingView_;
  bool blur_ = false;
  bool contrast_ = false;
  std::weak_ptr<photoEditingDelegate> delegate_;
  std::vector<kit::ImagePtr> photoArray_;
  int64_t currentIndex_ = 0;
  kit::ImagePtr editingImage_;
  kit::ImagePtr targetImage_;
  std::shared_ptr<kit::ScrollView> imageScrollView_;
  std::vector<kit::ImagePtr> targetArray_;
  std::vector<std::shared_ptr<VZPhotoView>> imageViewArray_;
  std::vector<std::shared_ptr<kit::Button>> filterArray_;
  int64_t currentType_ = 0;
  std::shared_ptr<kit::ImageView> boxView_;
  std::shared_ptr<lq::ImageCropper> imageCropper_;
  std::shared_ptr<kit::ScrollView> filterView_;
  std::shared_ptr<kit::Label> countLabel_;
  std::shared_ptr<kit::Button> button_delete_;
  std::shared_ptr<kit::ImageView> bottomBar_;
  std::shared_ptr<kit::Button> button_next_;
  std::shared_ptr<kit::Button> button_rotation_;
  std::shared_ptr<kit::Button> button_360_;
  std::shared_ptr<kit::Button> showFilter_;
  std::shared_ptr<kit::Button> button_cut_;
  std::shared_ptr<kit::Button> cutCompleteBtn_;
};
