#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/capture/FrameFit.h"
#include "kit/graphics/Image.h"
#include "kit/views/GestureRecognizer.h"
#include "tryon/camera/VZCameraDesignLists.h"
#include "ui/base/VZBaseVC.h"
#include "ui/camera/VZToolViewDelegate.h"

class CameraCloseView;
class EAGLViewSAR;
class GifView;
class VZEditNailView;
class VZHeaderView;
class VZToolView;

// What the try-on camera hands to the nail adjustment page after a shot, in the camera's order:
// the shot, the page's mode, the chosen design, the camera frame's pixel size and the catalogue's
// six lists (shared with the camera, not copied).
struct VZCameraEditArray {
  kit::ImagePtr sourceImage;
  int64_t pageIndex = 0;  // 0: flat 2D nails, 1: 3D
  int64_t nailIndex = 0;
  kit::Size imageSize;  // frame width, frame height
  std::shared_ptr<const VZCameraDesignLists> lists;
  // Each detected nail's width as sized from its finger, frame pixels, in the order of the points;
  // 0 (or no entry) where the finger could not be measured: that sticker keeps the fixed size.
  std::vector<double> nailWidths;
};

// The nail adjustment page ("调整甲型") that follows the try-on shot: the photo fitted whole into the
// area between the header and the tool bar, the design's background over it and, in the 2D mode,
// one sticker on every detected nail where the photo shows it. The user drags, pinches, turns, adds
// (double tap) and deletes stickers, switches designs in the tool bar, goes back to the camera
// behind the closing shutter or on to the beautify page with one record per sticker.
class VZCameraEditViewController : public VZBaseVC, public VZToolViewDelegate, public kit::GestureRecognizerDelegate {
 public:
  static constexpr double kHeaderHeight = 44;
  static constexpr double kToolHeight = 159;
  static constexpr double kShowDuration = 0.4;
  static constexpr double kHideDuration = 0.5;
  static constexpr double kTipSeconds = 2.0;
  static constexpr double kBackDelay = 0.5;
  static constexpr double kNextDelay = 0.01;
  static constexpr double kGifInterval = 0.15;
  static constexpr double kSwitchedGifInterval = 0.1;
  static constexpr int64_t kTagBase = 1000;
  static constexpr size_t kSlots = 5;

  ~VZCameraEditViewController() override;

  // An absent first list is logged and leaves the inputs empty; the page still opens.
  virtual void initWithArray(const std::optional<VZCameraEditArray>& array, std::vector<kit::Point> pointSource,
                             std::vector<double> angleSource, std::shared_ptr<std::vector<std::any>> tranArray);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool prefersStatusBarHidden() const override { return true; }

  // The tool bar.
  bool didClickItemAtIndex(int64_t index) override;
  bool didClickGoBack(VZToolView& toolView, int64_t toolType) override;
  bool didClickNextStep(VZToolView& toolView, int64_t toolType) override;
  // Pinch and rotation run together.
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer&, kit::GestureRecognizer&) override {
    return true;
  }

  // Where the photo view shows the shot, the camera frame turned upright (`upright` pixels) fitted
  // whole into the photo area: the stickers are placed, and the display copy sized, by it.
  static kit::FrameFit photoFit(kit::Size photoArea, kit::Size upright);
  // The image stretched over a new picture of that size (one pixel per point).
  static kit::ImagePtr scalarImage(const kit::ImagePtr& image, kit::Size size);
  // A copy of the image at its own size, one pixel per point.
  static kit::ImagePtr saveImageWithUIImage(const kit::ImagePtr& image);

  void createShowAnimation();
  void createHideAnimation();
  void willpresentAlertDelegate();
  void presentAlert();
  void performDismiss();
  void goBack();
  // The way on: the beautify page with the photo, its display copy and one record per sticker.
  void snapButtonPressed();

  // Stickers.
  void initEditViewsWithTargetSize(kit::Size targetSize, kit::Size sourceSize, kit::Size imageSize);
  void initGLWithFrameSize(kit::Size size);
  void createGestureRecognizer();
  void handleGestureRecognizer(kit::GestureRecognizer& recognizer);
  void handlePinchGestureRecognizer(kit::PinchGestureRecognizer& recognizer);
  void handleRotationGestureRecognizer(kit::RotationGestureRecognizer& recognizer);
  void handleClickEditNailView(const std::shared_ptr<VZEditNailView>& nail);
  void handleDeleteEditNailView(const std::shared_ptr<VZEditNailView>& nail);
  int64_t getAddEditNailIndex() const;
  void didSelectedNailsAtIndex(int64_t index);
  void update2DTexture(const std::vector<std::string>& paths);
  void updateGIFTexture(const std::vector<std::string>& paths);
  void updateGIFBackView(const VZCameraDesignLists::Pair& paths);
  // The stickers in overlay order.
  std::vector<std::shared_ptr<VZEditNailView>> stickers() const;

  const kit::ImagePtr& sourceImage() const { return sourceImage_; }
  const kit::ImagePtr& imageWillBeSave() const { return imageWillBeSave_; }
  const VZCameraDesignLists& designLists() const { return *lists_; }
  const std::vector<kit::Point>& m_pointArray() const { return m_pointArray_; }
  const std::vector<double>& m_angleArray() const { return m_angleArray_; }
  const std::shared_ptr<std::vector<std::any>>& m_tranArray() const { return m_tranArray_; }
  int64_t m_pageIndex() const { return m_pageIndex_; }
  int64_t m_nailIndex() const { return m_nailIndex_; }
  kit::Size m_imageSize() const { return m_imageSize_; }
  const std::vector<int64_t>& editNailsArray() const { return editNailsArray_; }
  std::shared_ptr<VZEditNailView> currentEditNailView() const { return currentEditNailView_.lock(); }
  const std::shared_ptr<kit::ImageView>& baseView() const { return baseView_; }
  const std::shared_ptr<kit::ImageView>& gifBackView() const { return gifBackView_; }
  const std::shared_ptr<GifView>& gifView() const { return gifView_; }
  const std::shared_ptr<EAGLViewSAR>& staticImageGLView() const { return staticImageGLView_; }
  const std::shared_ptr<VZHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<VZToolView>& toolView() const { return toolView_; }
  const std::shared_ptr<CameraCloseView>& cameraStopAnimationView() const { return cameraStopAnimationView_; }
  // The beautify page pushed by the last snap.
  const std::shared_ptr<kit::ViewController>& controller() const { return controller_; }
  const std::shared_ptr<kit::AlertView>& SaveOKAlertView() const { return SaveOKAlertView_; }
  const std::shared_ptr<kit::PanGestureRecognizer>& pan() const { return pan_; }
  const std::shared_ptr<kit::PinchGestureRecognizer>& pinch() const { return pinch_; }
  const std::shared_ptr<kit::RotationGestureRecognizer>& rotation() const { return rotation_; }

 private:
  void initialHeaderView();
  void createBaseView();
  void initialToolView();
  void setBarButtonsInteractive(bool interactive);
  double nailSizeFactor();
  // A sticker for the finger slot with the current design's pictures, or null when the slot is
  // outside the lists.
  // A sticker of the design's picture for a slot; `width` in points (0: the fixed size), twice as high.
  std::shared_ptr<VZEditNailView> makeSticker(size_t slot, float rotate, double width = 0);
  void handleSingleTap();
  void handleDoubleTap(kit::GestureRecognizer& recognizer);
  const VZCameraDesignLists::Paths* designPaths(const std::vector<VZCameraDesignLists::Paths>& list) const;
  const VZCameraDesignLists::Pair* backgroundPair() const;

  kit::ImagePtr sourceImage_, imageWillBeSave_;
  std::shared_ptr<const VZCameraDesignLists> lists_ = std::make_shared<VZCameraDesignLists>();
  std::vector<kit::Point> m_pointArray_;
  std::vector<double> nailWidths_;
  std::vector<double> m_angleArray_;
  std::shared_ptr<std::vector<std::any>> m_tranArray_;
  int64_t m_pageIndex_ = 0;
  int64_t m_nailIndex_ = 0;
  kit::Size m_imageSize_;
  std::vector<int64_t> editNailsArray_;
  std::weak_ptr<VZEditNailView> currentEditNailView_;

  std::shared_ptr<kit::ImageView> baseView_, gifBackView_;
  std::shared_ptr<GifView> gifView_;
  std::shared_ptr<EAGLViewSAR> staticImageGLView_;
  std::shared_ptr<VZHeaderView> headerView_;
  std::shared_ptr<VZToolView> toolView_;
  std::shared_ptr<CameraCloseView> cameraStopAnimationView_;
  std::shared_ptr<kit::ViewController> controller_;
  std::shared_ptr<kit::AlertView> SaveOKAlertView_;
  std::shared_ptr<kit::Timer> tipTimer_;
  std::shared_ptr<kit::PanGestureRecognizer> pan_;
  std::shared_ptr<kit::PinchGestureRecognizer> pinch_;
  std::shared_ptr<kit::RotationGestureRecognizer> rotation_;
  std::shared_ptr<kit::TapGestureRecognizer> singleTap_, doubleTap_;
};
