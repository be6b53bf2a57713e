/*
 * Runs the page that follows a shot. The inputs are stored first by initWithArray; viewDidLoad
 * then draws two upright pictures from the shot and builds the layers, the stickers and the tool
 * bar, and viewWillAppear slides the bars into place. The chosen design index picks the entry in
 * the shared catalogue lists, so each lookup is checked against its own list. Going back pops the
 * page after a delay behind the shutter, while going on hides the bars and packs the stickers into
 * records for the beautify page. Delayed callbacks hold the page weakly and do nothing once it is
 * gone.
 */
#include "tryon/camera/VZCameraEditViewController.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "service/VZNailRecord.h"
#include "tryon/camera/CameraCloseView.h"
#include "tryon/camera/VZEditNailView.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/camera/VZToolView.h"
#include "ui/photo/GifView.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "umeng/MobClick.h"

namespace {

constexpr int64_t kAdjustmentBar = 1;

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}

// Gives null when the bundle has no PNG of that name; the shutter view then receives null for that
// half.
kit::ImagePtr resourcePicture(const std::string& name) {
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

}  // namespace

VZCameraEditViewController::~VZCameraEditViewController() {
  if (tipTimer_) tipTimer_->invalidate();
  // The tip would otherwise wait forever for the timer that closes it.
  if (SaveOKAlertView_) SaveOKAlertView_->dismissWithClickedButtonIndex(0, false);
}

// Only stores what the camera hands over, so it has to run before viewDidLoad, which sizes the
// pictures and places the stickers from these fields. The base set-up runs even when the array is
// absent.
void VZCameraEditViewController::initWithArray(const std::optional<VZCameraEditArray>& array,
                                               std::vector<kit::Point> pointSource, std::vector<double> angleSource,
                                               std::shared_ptr<std::vector<std::any>> tranArray) {
  initWithShowBackButton(true);
  if (!array) {
    kit::logInfo("ERROR");
    return;
  }
  sourceImage_ = array->sourceImage;
  m_pageIndex_ = array->pageIndex;
  m_nailIndex_ = array->nailIndex;
  m_imageSize_ = array->imageSize;
  // Null lists leave the empty default catalogue in place, which is why the rest of the page can
  // dereference lists_ without a test.
  if (array->lists) lists_ = array->lists;
  nailWidths_ = array->nailWidths;
  m_pointArray_ = std::move(pointSource);
  m_angleArray_ = std::move(angleSource);
  m_tranArray_ = std::move(tranArray);
}

// The entry of the chosen design, or null when the index lies outside this particular list. The
// lists may differ in length: index 7 finds nothing in a list of 5. The pointer leads into the
// shared catalogue and must not outlive lists_.
const VZCameraDesignLists::Paths* VZCameraEditViewController::designPaths(
    const std::vector<VZCameraDesignLists::Paths>& list) const {
  if (m_nailIndex_ < 0 || m_nailIndex_ >= static_cast<int64_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(m_nailIndex_)];
}

const VZCameraDesignLists::Pair* VZCameraEditViewController::backgroundPair() const {
  const auto& list = lists_->backGdArray_Gif;
  if (m_nailIndex_ < 0 || m_nailIndex_ >= static_cast<int64_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(m_nailIndex_)];
}

void VZCameraEditViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setBackgroundColor(colorWithHex(0x08000C));
  const kit::Size size = view()->frame().size;
  const double photoHeight = size.height - kHeaderHeight - kToolHeight;
  // The header comes first because createBaseView stacks its layers below it; the base view must
  // exist before the stickers and the tap recognizers, which are attached to its layers.
  initialHeaderView();
  createBaseView();

  cameraStopAnimationView_ = kit::make<CameraCloseView>();
  cameraStopAnimationView_->initWithFrame(view()->frame(), resourcePicture("camera_left"),
                                          resourcePicture("camera_right"));

  // The frame turned upright: the camera's landscape width becomes the photo's height.
  const kit::Size upright{m_imageSize_.height, m_imageSize_.width};
  // Both pictures are drawn from the shot as received. sourceImage_ is overwritten below, so
  // without this copy of the pointer a later reader would get the smaller display picture.
  const kit::ImagePtr received = sourceImage_;
  imageWillBeSave_ = scalarImage(received, upright);
  // The display copy is the photo as the photo view shows it, fitted whole: a 3:4 shot fills the
  // largest 3:4 rectangle of the area, a 9:16 or 16:9 one keeps its own shape between bars.
  const kit::Size display = photoFit({size.width, photoHeight}, upright).picture().size;
  // For example, a 1280 by 720 frame is 720 by 1280 upright. On a 375 by 667 view the photo area
  // is 375 by 464, the smaller scale is 464 / 1280 = 0.3625, and the display copy becomes 261 by
  // 464.
  sourceImage_ = scalarImage(received, display);
  initEditViewsWithTargetSize({size.width, photoHeight}, upright, display);
  initialToolView();
  createGestureRecognizer();

  baseView_->setImage(imageWillBeSave_);
  // A 3:4 start frame, 500 high at a width of 375; createShowAnimation then moves it to the real
  // photo area, 464 high on a 667 point view.
  baseView_->setFrame({0, kHeaderHeight, size.width, size.width / 3 * 4});
}

void VZCameraEditViewController::initialHeaderView() {
  headerView_ = kit::make<VZHeaderView>();
  // Starts just above the top edge, out of sight, until createShowAnimation slides it down to 0.
  headerView_->initWithFrameBlockHelp({0, -kHeaderHeight, view()->frame().size.width, kHeaderHeight}, "调整甲型",
                                      nullptr);
  view()->addSubview(headerView_);
}

// Stacks the layers from back to front: photo, still background, animated background, header. The
// animated layer is also the parent of the stickers, so they lie over both backgrounds.
void VZCameraEditViewController::createBaseView() {
  const kit::Size size = view()->frame().size;
  const double photoHeight = size.height - kHeaderHeight - kToolHeight;
  baseView_ = kit::make<kit::ImageView>();
  baseView_->initWithFrame({0, kHeaderHeight, size.width, photoHeight});
  baseView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  baseView_->setUserInteractionEnabled(true);
  baseView_->setImage(sourceImage_);
  view()->insertSubviewBelow(baseView_, headerView_);

  const VZCameraDesignLists::Pair* background = backgroundPair();
  // The background keeps a 3:4 shape at full photo height and is centred: a height of 464 gives a
  // width of 348, with 13.5 points left on either side of a 375 point screen.
  const double backWidth = photoHeight * 3 / 4;
  gifBackView_ = kit::make<kit::ImageView>();
  gifBackView_->initWithFrame({(screenSize().width - backWidth) / 2, kHeaderHeight, backWidth, photoHeight});
  if (background) gifBackView_->setImage(kit::Image::imageWithContentsOfFile((*background)[0]));
  view()->insertSubviewAbove(gifBackView_, baseView_);

  const kit::Size base = baseView_->frame().size;
  gifView_ = kit::make<GifView>();
  gifView_->initWithFrame({0, kHeaderHeight, base.width, base.height}, background ? (*background)[1] : std::string{},
                          kGifInterval);
  // The stickers and the tap recognizers live in this view, so it has to take touches.
  gifView_->setUserInteractionEnabled(true);
  view()->insertSubviewBelow(gifView_, headerView_);
}

void VZCameraEditViewController::initialToolView() {
  const kit::Size size = view()->frame().size;
  toolView_ = kit::make<VZToolView>();
  // Starts below the bottom edge, the counterpart of the header, and is slid up by
  // createShowAnimation.
  toolView_->initWithFrame({0, size.height, size.width, kToolHeight}, kAdjustmentBar);
  toolView_->setDelegate(weakSelf<VZCameraEditViewController>());
  toolView_->setDataSource(m_pageIndex_ == 0 ? lists_->NameArray_2d : lists_->NameArray_3d, m_nailIndex_);
  // The 3D mode has nothing to hand on: no way forward.
  if (m_pageIndex_ != 0) toolView_->nextStepBtn()->setHidden(true);
  view()->addSubview(toolView_);
}

void VZCameraEditViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入甲型调整页");
  kit::Application::sharedApplication().setStatusBarHidden(true);
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
  // Runs on every appearance, so it also brings the bars back after createHideAnimation moved them
  // out on the way to the beautify page.
  createShowAnimation();
}

void VZCameraEditViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开甲型调整页面");
  // The tip belongs to this page: it closes with it instead of staying over the next one.
  if (tipTimer_) tipTimer_->invalidate();
  performDismiss();
}

void VZCameraEditViewController::createShowAnimation() {
  // Without a tool bar the views have not been built yet and there is nothing to move.
  if (!toolView_) return;
  const kit::Size screen = screenSize();
  const kit::Size size = view()->frame().size;
  auto weak = weakSelf<VZCameraEditViewController>();
  kit::View::animateWithDuration(
      kShowDuration,
      [this, screen, size] {
        headerView_->setFrame({0, 0, screen.width, kHeaderHeight});
        toolView_->setFrame({0, screen.height - kToolHeight, screen.width, kToolHeight});
        baseView_->setFrame({0, kHeaderHeight, size.width, size.height - kHeaderHeight - kToolHeight});
      },
      [weak](bool) {
        if (auto page = weak.lock()) page->willpresentAlertDelegate();
      });
}

// Decides by the number of detected points, not of stickers: with five points there is no tip,
// even if one lay outside the photo and got no sticker.
void VZCameraEditViewController::willpresentAlertDelegate() {
  if (m_pageIndex_ == 0 && m_pointArray_.size() < kSlots) presentAlert();
}

void VZCameraEditViewController::presentAlert() {
  performDismiss();
  SaveOKAlertView_ = kit::make<kit::AlertView>();
  SaveOKAlertView_->initWithTitle("提示", "\"双击\"屏幕可添加甲型", {}, std::nullopt, {});
  auto weak = weakSelf<VZCameraEditViewController>();
  // A timer left over from an earlier tip would close the new one too soon: a tip shown 1.5 s
  // after the last would vanish after 0.5 s.
  if (tipTimer_) tipTimer_->invalidate();
  tipTimer_ = kit::Timer::scheduled(kTipSeconds, false, [weak](kit::Timer&) {
    if (auto page = weak.lock()) page->performDismiss();
  });
  SaveOKAlertView_->show();
}

void VZCameraEditViewController::performDismiss() {
  if (SaveOKAlertView_) SaveOKAlertView_->dismissWithClickedButtonIndex(0, false);
  // Dropping the pointer makes a repeated call harmless; the timer, a new tip and the page's
  // disappearance all come through here.
  SaveOKAlertView_ = nullptr;
}

void VZCameraEditViewController::setBarButtonsInteractive(bool interactive) {
  toolView_->goBackBtn()->setUserInteractionEnabled(interactive);
  toolView_->nextStepBtn()->setUserInteractionEnabled(interactive);
}

bool VZCameraEditViewController::didClickItemAtIndex(int64_t index) {
  didSelectedNailsAtIndex(index);
  return true;
}

bool VZCameraEditViewController::didClickGoBack(VZToolView&, int64_t) {
  view()->addSubview(cameraStopAnimationView_);
  cameraStopAnimationView_->startAnimation();
  // Both buttons stay off during the 0.5 s wait, so that a second tap cannot schedule another pop
  // or start the way forward.
  setBarButtonsInteractive(false);
  auto weak = weakSelf<VZCameraEditViewController>();
  kit::RunLoop::main().performAfter(
      kBackDelay,
      [weak] {
        if (auto page = weak.lock()) page->goBack();
      },
      this, "goBack");
  return true;
}

void VZCameraEditViewController::goBack() {
  setBarButtonsInteractive(false);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(false);
}

bool VZCameraEditViewController::didClickNextStep(VZToolView&, int64_t) {
  createHideAnimation();
  // The buttons are off while the page leaves; the completion of createHideAnimation turns them on
  // again, so they work when the user comes back.
  setBarButtonsInteractive(false);
  auto weak = weakSelf<VZCameraEditViewController>();
  kit::RunLoop::main().performAfter(
      kNextDelay,
      [weak] {
        if (auto page = weak.lock()) page->snapButtonPressed();
      },
      this, "snapButtonPressed");
  return true;
}

void VZCameraEditViewController::createHideAnimation() {
  const kit::Size screen = screenSize();
  auto weak = weakSelf<VZCameraEditViewController>();
  kit::View::animateWithDuration(
      kHideDuration,
      [this, screen] {
        headerView_->setFrame({0, -kHeaderHeight, screen.width, kHeaderHeight});
        toolView_->setFrame({0, screen.height, screen.width, kToolHeight});
      },
      [weak](bool) {
        if (auto page = weak.lock()) page->setBarButtonsInteractive(true);
      });
}

// In the 2D mode the records and the GIF paths are built in one loop, one entry each per sticker,
// so both lists keep the same length and order. The 3D mode opens the beautify page without any
// data.
void VZCameraEditViewController::snapButtonPressed() {
  if (m_pageIndex_ != 0) {
    controller_ = VZRoutes::beautify();
  } else {
    const VZCameraDesignLists::Paths* gifs = designPaths(lists_->nailsTextureName_gif);
    std::vector<VZNailRecord> records;
    std::vector<std::string> gifNails;
    for (const auto& nail : stickers()) {
      VZNailRecord record;
      record.position = nail->center();
      record.endScaleSize = nail->endScaleSize();
      record.endDeltaAngle = nail->endDeltaAngle();
      record.image = nail->contentImageView()->image();
      records.push_back(std::move(record));
      // Record i and GIF i belong to one finger: the GIF of the record's own slot.
      const int64_t slot = nail->tag() - kTagBase;
      const bool known = gifs && slot >= 0 && slot < static_cast<int64_t>(gifs->size());
      gifNails.push_back(known ? (*gifs)[static_cast<size_t>(slot)] : std::string{});
    }
    std::vector<std::string> background;
    if (const VZCameraDesignLists::Pair* pair = backgroundPair()) background = {(*pair)[0], (*pair)[1]};
    // The points and angles go along as the camera gave them; after adding or deleting stickers
    // their number can differ from that of the records.
    controller_ = VZRoutes::beautify(saveImageWithUIImage(sourceImage_), imageWillBeSave_, std::move(records),
                                     std::move(gifNails), std::move(background), m_pointArray_, m_angleArray_);
  }
  if (auto nav = navigationController()) nav->pushViewController(controller_, false);
}

kit::FrameFit VZCameraEditViewController::photoFit(kit::Size photoArea, kit::Size upright) {
  // The frame's left edge on top, as the camera screen showed it.
  return kit::FrameFit::of({upright.height, upright.width}, {0, 0, photoArea.width, photoArea.height},
                           kit::ContentMode::ScaleAspectFit, kit::ImageOrientation::Right);
}

kit::ImagePtr VZCameraEditViewController::scalarImage(const kit::ImagePtr& image, kit::Size size) {
  // A size below one pixel gives null, which covers the zero frame size of a page opened without
  // an array. The proportions are not kept, so callers must pass a size of the right shape.
  if (!image || image->isEmpty() || size.width < 1 || size.height < 1) return nullptr;
  kit::GraphicsContext canvas(size, false, 1);
  canvas.drawImage(*image, kit::Rect{0, 0, size.width, size.height});
  return canvas.makeImage();
}

kit::ImagePtr VZCameraEditViewController::saveImageWithUIImage(const kit::ImagePtr& image) {
  if (!image) return nullptr;
  return scalarImage(image, image->size());
}
