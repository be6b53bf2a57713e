#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "photo/filters/ImageFilterDelegate.h"
#include "photo/filters/TableViewImageFilterDelegate.h"
#include "service/VZNailRecord.h"
#include "ui/base/VZBaseVC.h"
#include "ui/camera/VZToolViewDelegate.h"

class ColorBalanceIOS;
class ImageFilter;
class ImageProcessingBEEPS;
class TableViewImageFilter;
class VZHeaderView;
class VZSilderView;
class VZToolView;

// The beautify page of the try-on road ("美化照片"): the skin-smoothed photo with the animated
// nails and the design's animated background over it, eighteen preset looks with their previews
// in the bottom bar and a whitening level ("美白") remembered per look. Next hands the shown photo,
// the photo at the camera's size through the same look and whitening, its blur and the nail
// records to the camera post page.
class VZFilterViewController : public VZBaseVC,
                               public VZToolViewDelegate,
                               public ImageFilterDelegate,
                               public TableViewImageFilterDelegate {
 public:
  static constexpr double kHeaderHeight = 44;
  static constexpr double kBarHeight = 159;
  static constexpr double kSliderHeight = 30;
  static constexpr double kGifInterval = 0.15;
  static constexpr double kBarAnimation = 0.4;
  static constexpr const char* kTargetImageNotification = "didGetTargetImageNotification";

  ~VZFilterViewController() override;

  // The names of the looks, in bar order.
  static const std::vector<std::string>& filterNames();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  bool prefersStatusBarHidden() const override { return true; }

  // Bar, look view and preview renderer.
  bool didClickItemAtIndex(int64_t index) override;
  bool didClickGoBack(VZToolView& toolView, int64_t toolType) override;
  bool didClickNextStep(VZToolView& toolView, int64_t toolType) override;
  bool getFilterImage(const kit::ImagePtr& image) override;
  bool getTabelViewImage(const kit::ImagePtr& preview) override;

  // The slider's value: quantised to steps of 0.05 (truncating), then applied.
  void sliderValueDidChangedWithValue(float value);
  void colorBalanceValueChangeWithFloat(float value, bool fromSlider);
  // The blurred backdrop for the post page: spacing 1, radius 20.
  kit::ImagePtr getGaussImageWithImage(const kit::ImagePtr& image);
  void handleConfirmBtnAction();
  void goBack();
  // The full-resolution render: nails drawn in, smoothed, through the current look and whitening,
  // posted as "didGetTargetImageNotification".
  void get2DImage();
  // The photo as the camera took it (the source), smoothed, through the current look and
  // whitening, made at once; nothing without a source. The post page lays the nails over it.
  kit::ImagePtr fullPhoto();
  void didGetTargetImageWithNotification(const kit::Notification& notification);
  void handleMenuLeftBtnAction(kit::Button& button);
  std::vector<std::pair<kit::ImagePtr, std::string>> resetFilterSelectViewDataSourceWithArray(
      const std::vector<kit::ImagePtr>& images);
  void createShowAnimation();
  void createHideAnimation();

  // Composition of the nails onto a photo at its own resolution (one pixel per point).
  kit::ImagePtr saveImageWithUIImage(const kit::ImagePtr& image);
  static float getScaleRateWithImageSize(kit::Size imageSize, kit::Size imageViewSize, int64_t contentMode);
  static float getScaleRateWithImageSize(kit::Size imageSize, kit::Size imageViewSize);
  static kit::Point getTranslatePositionWithImageSize(kit::Size imageSize, kit::Size imageViewSize,
                                                      kit::Point originPosition, int64_t contentModle);
  static kit::Point getTranslatePositionWithImageSize(kit::Size imageSize, kit::Size imageViewSize,
                                                      kit::Point originPosition);
  static kit::Size getTranslateSizeWithImageSize(kit::Size imageSize, kit::Size imageViewSize, kit::Size originSize,
                                                 int64_t contentMode);
  static kit::Size getTranslateSizeWithImageSize(kit::Size imageSize, kit::Size imageViewSize, kit::Size originSize);
  static kit::Point getTranslateCornerPositionWithScaleRate(float scaleRate, kit::Size layerSize, float transformAngle);
  static float programWithWidth(float width, float height);
  static float halfDiagonalLengthWithWidth(float width, float height);

  // Hand-over from the adjustment page.
  const kit::ImagePtr& thumbnailImage() const { return thumbnailImage_; }
  void setThumbnailImage(kit::ImagePtr image) { thumbnailImage_ = std::move(image); }
  const kit::ImagePtr& sourceImage() const { return sourceImage_; }
  void setSourceImage(kit::ImagePtr image) { sourceImage_ = std::move(image); }
  int64_t type() const { return type_; }
  void setType(int64_t type) { type_ = type; }
  const std::vector<VZNailRecord>& nailsInfoArray() const { return nailsInfoArray_; }
  void setNailsInfoArray(std::vector<VZNailRecord> records) { nailsInfoArray_ = std::move(records); }
  const std::vector<std::string>& gifNailArray() const { return gifNailArray_; }
  void setGifNailArray(std::vector<std::string> paths) { gifNailArray_ = std::move(paths); }
  const std::vector<std::string>& backGifGdArray() const { return backGifGdArray_; }
  void setBackGifGdArray(std::vector<std::string> paths) { backGifGdArray_ = std::move(paths); }
  const std::vector<kit::Point>& savePointArray() const { return savePointArray_; }
  void setSavePointArray(std::vector<kit::Point> points) { savePointArray_ = std::move(points); }
  const std::vector<double>& saveAngleArray() const { return saveAngleArray_; }
  void setSaveAngleArray(std::vector<double> angles) { saveAngleArray_ = std::move(angles); }

  // Page state.
  float currentLevel() const { return currentLevel_; }
  int64_t previewCounter() const { return previewCounter_; }
  bool togetTargetImage() const { return togetTargetImage_; }
  const std::map<std::string, float>& colorValueDictionary() const { return colorValueDictionary_; }
  const std::shared_ptr<VZHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<kit::ImageView>& filterImageView() const { return filterImageView_; }
  const std::shared_ptr<VZToolView>& filterSelectView() const { return filterSelectView_; }
  const std::shared_ptr<VZSilderView>& sliderView() const { return sliderView_; }
  const std::shared_ptr<ImageFilter>& imageFilterEngine() const { return imageFilterEngine_; }

 private:
  void initialGrindSkinEngine();
  void initialHeaderView();
  void createFilterImageView();
  void createNailGif();
  void initialToolViewAndTableViewImageFilter();
  void createColorBalanceEngineAndSliderView();
  void initializeImageFilterEngine();
  void willEndShowAnimation();
  void showWhitened(float level);
  void setBarButtonsInteractive(bool interactive);

  kit::ImagePtr thumbnailImage_, sourceImage_;
  int64_t type_ = 0;
  std::vector<VZNailRecord> nailsInfoArray_;
  std::vector<std::string> gifNailArray_, backGifGdArray_;
  std::vector<kit::Point> savePointArray_;
  std::vector<double> saveAngleArray_;

  int64_t filterIndex_ = 0;
  float currentLevel_ = 0;
  std::map<std::string, float> colorValueDictionary_;
  int64_t previewCounter_ = 0;
  bool togetTargetImage_ = false;

  std::shared_ptr<ImageProcessingBEEPS> grindSkinEngine_;
  std::shared_ptr<TableViewImageFilter> thumbImageFilter_;
  std::shared_ptr<ColorBalanceIOS> colorBalanceEngine_;
  std::shared_ptr<ImageFilter> imageFilterEngine_;
  std::shared_ptr<VZHeaderView> headerView_;
  std::shared_ptr<kit::ImageView> filterImageView_;
  std::shared_ptr<VZToolView> filterSelectView_;
  std::shared_ptr<VZSilderView> sliderView_;
};
