/*
 * Runs the photo beautify page: a smoothed thumbnail is rendered through the chosen look, whitened
 * by the slider level and shown with nails and background over it. A tap on the bar goes to
 * imageFilterEngine_, whose rendering returns through getFilterImage into colorBalanceEngine_ and
 * on to filterImageView_; a slider move enters at the whitening step and renders no look again.
 * filterIndex_, currentLevel_ and colorValueDictionary_ link the two paths. viewDidLoad has to
 * build the views and engines before the first look is chosen, because the callbacks use them
 * unchecked. Back and next both slide the bars out first and act after that delay.
 */
#include "photo/editing/VZFilterViewController.h"

#include <algorithm>

#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Slider.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "photo/editing/VZSilderView.h"
#include "photo/filters/ColorBalanceIOS.h"
#include "photo/filters/GaussianFilter.h"
#include "photo/filters/IFPresets.h"
#include "photo/filters/ImageFilter.h"
#include "photo/filters/ImageProcessingBEEPS.h"
#include "photo/filters/TableViewImageFilter.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/camera/VZToolView.h"
#include "ui/photo/GifView.h"
#include "ui/photo/VZPlacedNail.h"
#include "ui/routes/VZPublishRoutes.h"
#include "umeng/MobClick.h"

namespace {

constexpr int64_t kFilterBar = 2;
// Space between the slider and the bar's top edge once both have slid in.
constexpr double kSliderGap = 6;
const kit::Rect kPreviewRect{0, 0, 134, 176};

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}

}  // namespace

VZFilterViewController::~VZFilterViewController() {
  // goBack unregisters too; this covers a page released without passing through it.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

const std::vector<std::string>& VZFilterViewController::filterNames() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The order matters: the index the bar reports is passed to switchFilter unchanged.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& preset : ifpresets::all()) all.emplace_back(preset.label);
    return all;
  }();
  return names;
}

void VZFilterViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(kit::Color::hex(0x08000C));
  // Each step needs the ones before it: smoothing replaces thumbnailImage_ before a view or engine
  // takes it, the photo view is inserted below headerView_, the slider reads the bar's frame, and
  // the filter engine's callback uses the slider and the colour balance engine.
  initialGrindSkinEngine();
  initialHeaderView();
  createFilterImageView();
  initialToolViewAndTableViewImageFilter();
  createColorBalanceEngineAndSliderView();
  initializeImageFilterEngine();
  // The observer holds the page weakly, so being registered does not keep it alive.
  auto weak = weakSelf<VZFilterViewController>();
  kit::NotificationCenter::defaultCenter().addObserver(this, kTargetImageNotification,
                                                       [weak](const kit::Notification& n) {
                                                         if (auto page = weak.lock()) {
                                                           page->didGetTargetImageWithNotification(n);
                                                         }
                                                       });
  // Renders the starting look. This comes last because it calls into imageFilterEngine_.
  didClickItemAtIndex(filterIndex_);
}

void VZFilterViewController::initialGrindSkinEngine() {
  grindSkinEngine_ = kit::make<ImageProcessingBEEPS>();
  grindSkinEngine_->init();
  // The smoothed picture replaces the thumbnail, so the previews, the look rendering and the shown
  // photo share one starting point. If smoothing yields nothing, the thumbnail stays as handed
  // over.
  if (thumbnailImage_) {
    if (auto smoothed = grindSkinEngine_->imageProcessingBEEPS(thumbnailImage_, 15)) thumbnailImage_ = smoothed;
  }
}

void VZFilterViewController::initialHeaderView() {
  headerView_ = kit::make<VZHeaderView>();
  // Starts one header height above the view; createShowAnimation brings it down to 0.
  headerView_->initWithFrameBlockHelp({0, -kHeaderHeight, view()->frame().size.width, kHeaderHeight}, "美化照片",
                                      nullptr);
  view()->addSubview(headerView_);
}

void VZFilterViewController::createFilterImageView() {
  const kit::Size size = view()->frame().size;
  const double areaHeight = size.height - kHeaderHeight - kBarHeight;
  filterImageView_ = kit::make<kit::ImageView>();
  filterImageView_->initWithFrame({0, kHeaderHeight, size.width, areaHeight});
  filterImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  filterImageView_->setImage(thumbnailImage_);
  view()->insertSubviewBelow(filterImageView_, headerView_);

  // Both entries are needed: the first is the path of a still picture, the second goes to GifView.
  if (backGifGdArray_.size() >= 2) {
    // The overlay keeps a 3:4 shape at the full height of the photo area. In a view 667 high the
    // area is 667 - 44 - 159 = 464, so the overlay is 348 wide and, on a screen 375 wide, starts
    // at x = 13.5.
    const double overlayWidth = areaHeight * 3 / 4;
    auto overlay = vzview::picture({(screenSize().width - overlayWidth) / 2, kHeaderHeight, overlayWidth, areaHeight},
                                   kit::Image::imageWithContentsOfFile(backGifGdArray_[0]));
    view()->insertSubviewAbove(overlay, filterImageView_);

    auto backGif = kit::make<GifView>();
    backGif->initWithFrame({0, kHeaderHeight, size.width, areaHeight}, backGifGdArray_[1], kGifInterval);
    // Going in directly below the header puts the GIF above the still overlay. The nails are
    // subviews of the photo view and so lie under both.
    view()->insertSubviewBelow(backGif, headerView_);
  }
  createNailGif();
}

void VZFilterViewController::createNailGif() {
  // Each placed nail as the adjustment page showed it: its picture, with its GIF playing over it.
  for (size_t i = 0; i < nailsInfoArray_.size(); ++i) {
    const VZNailRecord& nail = nailsInfoArray_[i];
    // GIF paths pair with nails by index; a nail beyond the end of the list gets an empty path.
    const std::string gif = i < gifNailArray_.size() ? gifNailArray_[i] : std::string{};
    // A nail for which no view is made is skipped. The others become children of filterImageView_,
    // so their positions are in its coordinates, which saveImageWithUIImage relies on when it maps
    // them to the photo.
    if (auto view =
            vzplacednail::make(nail.image, gif, nail.endScaleSize, nail.position, nail.endDeltaAngle, kGifInterval))
      filterImageView_->addSubview(view);
  }
}

void VZFilterViewController::initialToolViewAndTableViewImageFilter() {
  const kit::Size size = view()->frame().size;
  filterSelectView_ = kit::make<VZToolView>();
  // Starts just below the view's bottom edge and is slid in by createShowAnimation.
  filterSelectView_->initWithFrame({0, size.height, size.width, kBarHeight}, kFilterBar);
  // Back and next stay off until willEndShowAnimation, so the page cannot be left while its bars
  // are still sliding in for the first time.
  setBarButtonsInteractive(false);
  filterSelectView_->setDelegate(weakSelf<VZFilterViewController>());
  filterSelectView_->setDataSource(filterNames(), 0);
  view()->addSubview(filterSelectView_);

  // Must be zero before makeTableViewImage, as getTabelViewImage uses it as the bar index of the
  // next preview.
  previewCounter_ = 0;
  thumbImageFilter_ = kit::make<TableViewImageFilter>();
  thumbImageFilter_->initWithImageSize(kPreviewRect, false, thumbnailImage_, nullptr);
  thumbImageFilter_->setChdelegate(self<VZFilterViewController>());
  thumbImageFilter_->makeTableViewImage();
}

void VZFilterViewController::createColorBalanceEngineAndSliderView() {
  colorBalanceEngine_ = kit::make<ColorBalanceIOS>();
  colorBalanceEngine_->init();
  currentLevel_ = 0;
  auto weak = weakSelf<VZFilterViewController>();
  sliderView_ = kit::make<VZSilderView>();
  // Takes the bar's y, so the bar must exist by now; the slider starts out of sight behind the
  // same edge.
  sliderView_->initWithFrame({0, filterSelectView_->frame().origin.y, view()->frame().size.width, kSliderHeight},
                             [weak](float value) {
                               if (auto page = weak.lock()) page->sliderValueDidChangedWithValue(value);
                             });
  view()->addSubview(sliderView_);
}

void VZFilterViewController::initializeImageFilterEngine() {
  imageFilterEngine_ = kit::make<ImageFilter>();
  // Without a thumbnail the engine gets a zero size instead of a null pointer being read.
  const kit::Size size = thumbnailImage_ ? thumbnailImage_->size() : kit::Size{};
  imageFilterEngine_->initWithImageSize({0, 0, size.width, size.height}, false, thumbnailImage_);
  imageFilterEngine_->setChdelegate(self<VZFilterViewController>());
}

void VZFilterViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
  // Runs at each appearance, which also brings back the bars that didClickNextStep slid out before
  // the post page was pushed.
  createShowAnimation();
}

VZBaseVC::PageAppearance VZFilterViewController::pageAppearance() const {
  return {"进入美化照片页", "离开美化照片页"};
}

void VZFilterViewController::setBarButtonsInteractive(bool interactive) {
  filterSelectView_->goBackBtn()->setUserInteractionEnabled(interactive);
  filterSelectView_->nextStepBtn()->setUserInteractionEnabled(interactive);
}

void VZFilterViewController::createShowAnimation() {
  // The bars exist only after viewDidLoad; before that there is nothing to move.
  if (!filterSelectView_) return;
  const kit::Size screen = screenSize();
  const double width = view()->frame().size.width;
  auto weak = weakSelf<VZFilterViewController>();
  kit::View::animateWithDuration(
      kBarAnimation,
      [this, screen, width] {
        headerView_->setFrame({0, 0, screen.width, kHeaderHeight});
        filterSelectView_->setFrame({0, screen.height - kBarHeight, screen.width, kBarHeight});
        // Reads the bar's new frame, so the bar has to be set first. On a screen 667 high the bar
        // goes to 508 and the slider to 508 - 30 - 6 = 472.
        sliderView_->setFrame(
            {0, filterSelectView_->frame().origin.y - kSliderHeight - kSliderGap, width, kSliderHeight});
      },
      [weak](bool) {
        if (auto page = weak.lock()) page->willEndShowAnimation();
      });
}

void VZFilterViewController::willEndShowAnimation() {
  setBarButtonsInteractive(true);
}

void VZFilterViewController::createHideAnimation() {
  const kit::Size screen = screenSize();
  const double width = view()->frame().size.width;
  kit::View::animateWithDuration(kBarAnimation, [this, screen, width] {
    headerView_->setFrame({0, -kHeaderHeight, screen.width, kHeaderHeight});
    filterSelectView_->setFrame({0, screen.height, screen.width, kBarHeight});
    // The bar's y is now the screen height, so the slider ends just off the bottom edge as well.
    sliderView_->setFrame({0, filterSelectView_->frame().origin.y, width, kSliderHeight});
  });
}

bool VZFilterViewController::didClickItemAtIndex(int64_t index) {
  filterIndex_ = index;
  // A look with a stored level gets it back; one without keeps the level in force. With look 0 at
  // 0.5, a first tap on look 3 starts at 0.5, which is then stored under "3".
  auto it = colorValueDictionary_.find(std::to_string(index));
  if (it != colorValueDictionary_.end()) currentLevel_ = it->second;
  // The level is settled before this call because getFilterImage applies currentLevel_ to the
  // rendering it receives.
  imageFilterEngine_->switchFilter(static_cast<int32_t>(index));
  return true;
}

bool VZFilterViewController::didClickGoBack(VZToolView& /*toolView*/, int64_t /*toolType*/) {
  createHideAnimation();
  auto weak = weakSelf<VZFilterViewController>();
  // Waits exactly as long as the bars take to slide out. The page is held weakly and may be gone
  // by then, in which case nothing happens.
  kit::RunLoop::main().performAfter(
      kBarAnimation,
      [weak] {
        if (auto page = weak.lock()) page->goBack();
      },
      this, "goBack");
  return true;
}

bool VZFilterViewController::didClickNextStep(VZToolView& /*toolView*/, int64_t /*toolType*/) {
  createHideAnimation();
  auto weak = weakSelf<VZFilterViewController>();
  // The same wait as in didClickGoBack, so the post page is pushed once the bars are out.
  kit::RunLoop::main().performAfter(
      kBarAnimation,
      [weak] {
        if (auto page = weak.lock()) page->handleConfirmBtnAction();
      },
      this, "handleConfirmBtnAction");
  return true;
}

void VZFilterViewController::goBack() {
  currentLevel_ = 0;
  previewCounter_ = 0;
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(false);
}

bool VZFilterViewController::getTabelViewImage(const kit::ImagePtr& preview) {
  // Previews carry no index of their own: they must arrive in bar order, one call per look, for
  // the counter to name the right item.
  filterSelectView_->setFilterImage(std::const_pointer_cast<kit::Image>(preview), previewCounter_);
  ++previewCounter_;
  return true;
}

bool VZFilterViewController::getFilterImage(const kit::ImagePtr& image) {
  // Set by get2DImage for one rendering only. Clearing it first means the next result is treated
  // as an ordinary one for the screen, even if this one is empty.
  if (togetTargetImage_) {
    togetTargetImage_ = false;
    // get2DImage gave the engine the large picture; the thumbnail goes back in before the early
    // return, so later taps render the thumbnail again.
    imageFilterEngine_->resetRawImage(thumbnailImage_);
    if (!image) return true;  // nothing rendered: nothing to post
    kit::ImagePtr target = colorBalanceEngine_->getImageWithSameConfig(image);
    colorBalanceEngine_->setColorBalanceImage(filterImageView_->image());
    kit::NotificationCenter::defaultCenter().post(kTargetImageNotification, target);
    return true;
  }
  // A missing rendering keeps the last image; the whitening needs a picture.
  if (!image) return true;
  // The unwhitened rendering becomes the base for whitening, so slider moves start from it and do
  // not add up.
  colorBalanceEngine_->setColorBalanceImage(image);
  colorBalanceValueChangeWithFloat(currentLevel_, false);
  return true;
}

void VZFilterViewController::sliderValueDidChangedWithValue(float value) {
  // 0.38 becomes 38, then 38 / 5 = 7 steps, then 0.35. Equal steps give the same float, so the
  // exact comparison in colorBalanceValueChangeWithFloat can drop repeated values.
  const int steps = static_cast<int>(value * 100.0f) / 5;
  colorBalanceValueChangeWithFloat(static_cast<float>(steps) * 0.05f, true);
}

void VZFilterViewController::showWhitened(float level) {
  const double v = level;
  // One level drives all four values in fixed proportion: 0.4 gives 10, 0.4, 0.4 and 0.8. If the
  // engine returns nothing, the picture on screen stays.
  if (auto whitened = colorBalanceEngine_->getColorBalanceImageWithValue(25 * v, v, v, 2 * v)) {
    filterImageView_->setImage(whitened);
  }
}

void VZFilterViewController::colorBalanceValueChangeWithFloat(float value, bool fromSlider) {
  const std::string key = std::to_string(filterIndex_);
  if (fromSlider) {
    // A drag reports many values within one step; only a change of step is rendered.
    if (value == currentLevel_) return;
    currentLevel_ = value;
    colorValueDictionary_[key] = value;
    showWhitened(value);
    return;
  }
  // The path after a look change: the slider is moved to match, and there is no equality test
  // because the picture is new even when the level is not. currentLevel_ is not updated here, so
  // the caller passes currentLevel_ itself, as getFilterImage does.
  if (auto slider = sliderView_->slider()) slider->setValue(value, true);
  colorValueDictionary_[key] = value;
  showWhitened(currentLevel_);
}

kit::ImagePtr VZFilterViewController::getGaussImageWithImage(const kit::ImagePtr& image) {
  auto blur = kit::make<GaussianFilter>();
  blur->initWithImage(image);
  return blur->getImageWithFilterSpaceParameter(1, 20);
}

void VZFilterViewController::handleConfirmBtnAction() {
  // Only type 0 leads on to the post page.
  if (type_ != 0) return;
  // The post page lays the animated nails over the photo itself; its blurred backdrop is made of
  // the photo as the page shows it, with the nails drawn in.
  const kit::ImagePtr shown = filterImageView_->image();
  const kit::ImagePtr withNails = saveImageWithUIImage(shown);
  // fullPhoto gives null without a source, and that null is handed on. If the nails could not be
  // drawn, the blur is made from the plain shown photo.
  pushVC(VZRoutes::tryOnPost(shown, fullPhoto(), getGaussImageWithImage(withNails ? withNails : shown), backGifGdArray_,
                             gifNailArray_, nailsInfoArray_, savePointArray_, saveAngleArray_));
}

namespace {

// Keeps the one picture an ImageFilter hands over.
struct KeptPicture : ImageFilterDelegate {
  kit::ImagePtr picture;
  bool getFilterImage(const kit::ImagePtr& image) override {
    picture = image;
    return true;
  }
};

}  // namespace

kit::ImagePtr VZFilterViewController::fullPhoto() {
  if (!sourceImage_ || sourceImage_->isEmpty()) return nullptr;
  kit::ImagePtr photo = sourceImage_;
  // Uses its own smoother and filter engine, so the page's engine keeps its thumbnail and its
  // delegate. Only colorBalanceEngine_ is shared, for the current whitening.
  auto smoother = kit::make<ImageProcessingBEEPS>();
  smoother->init();
  if (auto smoothed = smoother->imageProcessingBEEPS(photo, 30)) photo = smoothed;
  const kit::Size size = photo->size();
  auto engine = kit::make<ImageFilter>();
  engine->initWithImageSize({0, 0, size.width, size.height}, false, photo);
  auto kept = std::make_shared<KeptPicture>();
  engine->setChdelegate(kept);
  // The immediate variant is needed because the kept picture is read on the very next line.
  engine->switchFilterNow(static_cast<int32_t>(filterIndex_));
  if (!kept->picture) return nullptr;
  // The whitening of the last adjustment, as the shown photo has it.
  auto whitened = colorBalanceEngine_->getImageWithSameConfig(kept->picture);
  // If whitening yields nothing, the look without it is still returned.
  return whitened ? whitened : kept->picture;
}

void VZFilterViewController::get2DImage() {
  // Nails go on before smoothing and the look, so both affect them too. Without a source nothing
  // is posted.
  kit::ImagePtr image = saveImageWithUIImage(sourceImage_);
  if (!image) return;
  auto smoother = kit::make<ImageProcessingBEEPS>();
  smoother->init();
  if (auto smoothed = smoother->imageProcessingBEEPS(image, 30)) image = smoothed;
  // Must be set before switchFilter, since getFilterImage reads it to tell this rendering from one
  // for the screen.
  togetTargetImage_ = true;
  imageFilterEngine_->resetRawImage(image);
  imageFilterEngine_->switchFilter(static_cast<int32_t>(filterIndex_));
}

void VZFilterViewController::didGetTargetImageWithNotification(const kit::Notification& notification) {
  (void)notification.objectAs<kit::ImagePtr>();  // taken, not kept
}

void VZFilterViewController::handleMenuLeftBtnAction(kit::Button& button) {
  auto bar = filterSelectView_;
  auto slider = sliderView_;
  // The shift is relative to the current frames, so each move down has to be matched by one move
  // up. The lambda shares ownership of both views and does not need the page.
  auto shift = [bar, slider](double dy) {
    for (const std::shared_ptr<kit::View>& v :
         {std::static_pointer_cast<kit::View>(bar), std::static_pointer_cast<kit::View>(slider)}) {
      kit::Rect f = v->frame();
      f.origin.y += dy;
      v->setFrame(f);
    }
  };
  auto held = std::static_pointer_cast<kit::Button>(button.self<kit::Button>());
  // Disabled until the animation ends, so a second tap cannot start another shift midway.
  button.setEnabled(false);
  if (bar->isHidden()) {
    bar->setHidden(false);
    kit::View::animateWithDuration(
        0.3, [shift] { shift(-kBarHeight); }, [held](bool) { held->setEnabled(true); });
  } else {
    // Bar and slider move down by the bar's height, and the bar is hidden only at the end so that
    // the slide stays visible. The slider is not hidden: from 472 it goes to 631, still on a
    // screen 667 high.
    kit::View::animateWithDuration(
        0.3, [shift] { shift(kBarHeight); },
        [bar, held](bool) {
          bar->setHidden(true);
          held->setEnabled(true);
        });
  }
}

std::vector<std::pair<kit::ImagePtr, std::string>> VZFilterViewController::resetFilterSelectViewDataSourceWithArray(
    const std::vector<kit::ImagePtr>& images) {
  std::vector<std::pair<kit::ImagePtr, std::string>> items;
  const auto& names = filterNames();
  // Stops at the shorter list: three images get the first three names, and images beyond the last
  // name are dropped.
  for (size_t i = 0; i < images.size() && i < names.size(); ++i) items.emplace_back(images[i], names[i]);
  return items;
}
