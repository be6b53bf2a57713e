/*
 * Runs a page that lays pictures side by side in a paging scroll view and lets the shown one be
 * turned, cropped or deleted. photoArray_ holds the stored photos and imageViewArray_ their page
 * views; currentIndex_ indexes both, so the two lists have to stay parallel. Photos enter through
 * setPhotoArray(), which loads the view, makes the pages and calls reset(), the step that brings
 * the counter, preview_, editingImage_ and scroll offset back in line after a change of index. A
 * turn or crop changes the page's picture and the stored photo together. Finishing collects the
 * pages' pictures for the delegate, dismisses the page and then empties the lists.
 */
#include "photo/editing/VZPhotoEditingController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <opencv2/core.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "lq/images/ImageCropper.h"
#include "photo/editing/VZPhotoView.h"
#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"

namespace {

// The store's app-page link, in front of the app's store identifier.
constexpr const char* kStoreLinkBase = "https://itunes.apple.com/app/id";

// The second image is tied to the state the caller names: Selected for buttons that stay on,
// Highlighted for one that reacts only while pressed. A null otherImage leaves the button with its
// normal image alone, and otherState is then unused.
std::shared_ptr<kit::Button> barButton(kit::Rect frame, const char* image, const char* otherImage,
                                       unsigned otherState) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setImage(resourceImage(image, "png"), kit::ControlStateNormal);
  if (otherImage) button->setImage(resourceImage(otherImage, "png"), otherState);
  return button;
}

}  // namespace

// Callbacks still waiting at this point were wrapped with a weak reference to the page, so they do
// not run on the destroyed object.
VZPhotoEditingController::~VZPhotoEditingController() {
  clearMemory();
  dropViews();
}

void VZPhotoEditingController::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
  imageViewArray_.clear();
  targetArray_.clear();
  photoArray_.clear();
  filterArray_.clear();
}

// Gives an empty rectangle while there is no scroll view, so callers can do their arithmetic
// before loading or after dropViews().
kit::Rect VZPhotoEditingController::photoArea() const {
  if (!imageScrollView_) return {};
  return imageScrollView_->frame();
}

void VZPhotoEditingController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("编辑图片");
  MobClick::event("enterphotoeditpage");
  view()->setBackgroundColor(colorWithHex(0xEBEBEB));
  editingImage_ = photoArray_.empty() ? nullptr : photoArray_.front();

  // The engine is made on the next turn of the loop, once for the process.
  kit::RunLoop::main().post(kit::guard(weakSelf<VZPhotoEditingController>(), [this] {
    // engine() returns a reference to the shared slot, so the assignment below fills it for later
    // pages too. A page that finds an engine there leaves it and its delegate as they are.
    if (engine()) return;
    engine() = std::make_shared<PhotoFXEngine>();
    engine()->setDelegate(std::weak_ptr<PhotoFXEngineDelegate>(self<VZPhotoEditingController>()));
  }));

  const kit::Rect screen = kit::Screen::main().bounds();
  const double screenW = screen.size.width, screenH = screen.size.height;
  const double viewW = view()->bounds().size.width, viewH = view()->bounds().size.height;
  kit::Rect area, bar;
  // Both branches give the photo area and the bar in the view's coordinates. On a 320 by 568
  // screen the first one yields an area from y 64 with height 452, ending at 516, which is exactly
  // where the 52-point bar begins.
  if (vzsystem::isSystem7OrLater()) {
    area = {0, 64, screenW, screenH - 64 - kBarHeight};
    bar = {0, screenH - kBarHeight, screenW, kBarHeight};
  } else {
    area = {0, 0, screenW, viewH - 54};
    bar = {0, viewH - kBarHeight, screenW, 53};
  }

  imageScrollView_ = kit::make<kit::ScrollView>();
  imageScrollView_->initWithFrame(area);
  imageScrollView_->setShowsHorizontalScrollIndicator(false);
  imageScrollView_->setShowsVerticalScrollIndicator(false);
  imageScrollView_->setPagingEnabled(true);
  imageScrollView_->setDelegate(weakSelf<VZPhotoEditingController>());
  // The width is one view width per photo, which is why the photos have to be in photoArray_
  // before the view loads: three photos on a 320-point view give 960.
  imageScrollView_->setContentSize({viewW * static_cast<double>(photoArray_.size()), area.size.height});
  view()->addSubview(imageScrollView_);

  // Has to follow the creation of imageScrollView_, whose frame tells the strip where to rest, and
  // come before bottomBar_ is added, so that the bar lies above the strip and covers it while it
  // slides.
  setupEditing(true);

  const auto weak = weakSelf<VZPhotoEditingController>();
  countLabel_ = vzlabel::clear({50, 9, 60, 25}, vzfont::appFont(19), kit::Color::darkGrayColor());
  char count[48];
  std::snprintf(count, sizeof count, "%ld/%ld", static_cast<long>(currentIndex_ + 1),
                static_cast<long>(photoArray_.size()));
  countLabel_->setText(count);

  button_next_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button_next_->setFrame({viewW - 50, 10, 40, 27});
  button_next_->setTitle(std::string("确定"), kit::ControlStateNormal);
  button_next_->setTitleColor(kit::Color::grayColor(), kit::ControlStateNormal);
  button_next_->addTarget(this, action([this] { nextButtonPressed(); }), kit::ControlEventTouchUpInside);
  // Without a navigation controller the label and the button are on no view, but countLabel_ still
  // exists, and reset() relies on that when it writes the text.
  if (auto nav = navigationController()) {
    nav->navigationBar()->addSubview(countLabel_);
    nav->navigationBar()->addSubview(button_next_);
  }

  bottomBar_ = kit::make<kit::ImageView>();
  bottomBar_->initWithFrame(bar);
  bottomBar_->setBackgroundColor(colorWithHex(0xF5F5F5));
  bottomBar_->setUserInteractionEnabled(true);
  view()->addSubview(bottomBar_);
  const double barW = bar.size.width;
  auto hairline = kit::make<kit::View>();
  hairline->initWithFrame({0, 0, barW, 0.5});
  const double grey = 0.8392156958580017;
  hairline->setBackgroundColor(kit::Color::rgb(grey, grey, grey, 1));
  bottomBar_->addSubview(hairline);

  showFilter_ = barButton({5, 5, 42, 42}, "3tag_filter_ligh@2x", "3tag_filter_lighhit@2x", kit::ControlStateSelected);
  showFilter_->addTarget(this, action([this] { showFilterScrollView(); }), kit::ControlEventTouchUpInside);
  bottomBar_->addSubview(showFilter_);
  button_rotation_ = barButton({47, 5, 42, 42}, "3tag_rotate@2x", "3tag_rotatehit@2x", kit::ControlStateHighlighted);
  button_rotation_->addTarget(this, action([this] { rotateImage(); }), kit::ControlEventTouchUpInside);
  bottomBar_->addSubview(button_rotation_);
  button_cut_ = barButton({89, 5, 42, 42}, "3tag_cut_icon@2x", "3tag_cut_iconhit@2x", kit::ControlStateSelected);
  button_cut_->addTarget(this, action([this] { cutImage(); }), kit::ControlEventTouchUpInside);
  bottomBar_->addSubview(button_cut_);

  // This button and the credit label are placed from the view's right edge, whereas the delete
  // button further down uses the bar's own width.
  button_360_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button_360_->setFrame({viewW - 103, 13, 25, 25});
  button_360_->setBackgroundImage(resourceImage("PhotoFX@2x", "png"), kit::ControlStateNormal);
  button_360_->addTarget(this, action([this] { photoFXBtnClick(); }), kit::ControlEventTouchUpInside);
  bottomBar_->addSubview(button_360_);
  auto credit = vzlabel::clear({viewW - 140, 40, 100, 12}, vzfont::appFont(7), kit::Color::grayColor());
  credit->setText("PhotoFX提供滤镜技术服务");
  bottomBar_->addSubview(credit);

  button_delete_ = barButton({barW - 50, 11, 50, 30}, "3tag_trash@2x", nullptr, 0);
  button_delete_->titleLabel()->setFont(vzfont::appFont(16));
  button_delete_->addTarget(this, action([this] { deleteImage(); }), kit::ControlEventTouchUpInside);
  bottomBar_->addSubview(button_delete_);
}

void VZPhotoEditingController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  kit::Application::sharedApplication().setStatusBarHidden(false);
  MobClick::beginLogPageView("进入相片编辑页面");
  VZRoutes::hidesTabBar(true, false);
  // The counter sits on the navigation bar and not in this page's view, so it does not come and go
  // with the view and has to be shown and hidden by hand.
  if (countLabel_) countLabel_->setHidden(false);
  if (button_delete_) button_delete_->setHidden(false);
}

void VZPhotoEditingController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开相片编辑页面");
  if (button_delete_) button_delete_->setHidden(true);
  if (countLabel_) countLabel_->setHidden(true);
}

void VZPhotoEditingController::didReceiveMemoryWarning() {
  // The base screens' handling (the platform's, then the image memory), without the page's lists.
  BaseVC::didReceiveMemoryWarning();
  // The qualified call bypasses virtual dispatch. A plain clearMemory() would reach this class's
  // override and empty the photo lists while the page is still open.
  VZBaseVC::clearMemory();
  // From here on the page gives up its own state, which is allowed only when no view is loaded.
  // Dropping the engine affects the whole process; viewDidLoad() is what makes a new one.
  if (isViewLoaded()) return;
  engine().reset();
  dropViews();
  clearMemory();
}

void VZPhotoEditingController::dropViews() {
  // Takes the member pointer by reference so that the reset clears the member itself; a null
  // pointer passes through unharmed. Removing the view first matters because its superview also
  // holds it.
  auto drop = [](auto& view) {
    if (view) view->removeFromSuperview();
    view.reset();
  };
  drop(preview_);
  drop(processingView_);
  drop(boxView_);
  drop(imageScrollView_);
  drop(imageCropper_);
  drop(filterView_);
  drop(bottomBar_);
}

void VZPhotoEditingController::clearMemory() {
  imageViewArray_.clear();
  targetArray_.clear();
  photoArray_.clear();
  filterArray_.clear();
}

// Pages are placed by index alone: with a width of 320, index 2 starts at x 640. The 15-point top
// offset and the height reduced by 30 leave equal margins above and below. Effect type 0 is the
// start value that reset() later reads to place the selection box.
std::shared_ptr<VZPhotoView> VZPhotoEditingController::makePageView(size_t index, const kit::ImagePtr& photo) {
  const double w = view()->bounds().size.width;
  const double h = imageScrollView_ ? imageScrollView_->frame().size.height : 0;
  auto page = kit::make<VZPhotoView>();
  page->initWithFrame({static_cast<double>(index) * w, 15, w, h - 30});
  page->setBackgroundColor(colorWithHex(0xEBEBEB));
  page->setContentMode(kit::ContentMode::ScaleAspectFit);
  page->setImage(photo);
  page->setTag(kPageTagBase + static_cast<long>(index));
  page->setFilterType(0);
  page->setUserInteractionEnabled(true);
  return page;
}

// The order is fixed: the list is filled first because loading sizes the scroll content from it,
// and the pages are made after loading because they need imageScrollView_. The closing reset()
// needs both lists filled.
void VZPhotoEditingController::setPhotoArray(const std::vector<kit::ImagePtr>& photos) {
  photoArray_.insert(photoArray_.end(), photos.begin(), photos.end());
  // The first reading of the view loads it, with the photos already in the list.
  loadViewIfNeeded();
  for (size_t i = 0; i < photoArray_.size(); ++i) {
    auto page = makePageView(i, photoArray_[i]);
    imageScrollView_->addSubview(page);
    imageViewArray_.push_back(page);
  }
  reset();
}

// The index is stored even when reset() returns early for want of a loaded view; viewDidLoad()
// then uses it for the counter.
void VZPhotoEditingController::setCurrentIndex(int64_t index) {
  if (!vzindex::within(photoArray_, index)) return;
  currentIndex_ = index;
  reset();
}

// Does nothing while the lists or the view are not ready. With index 2 of 5 photos and a width of
// 320, the counter reads "3/5" and the offset jumps to x 640 without animation. editingImage_ is
// taken from photoArray_, not from the page, so the next effect starts from the stored photo.
void VZPhotoEditingController::reset() {
  if (photoArray_.empty() || !isViewLoaded()) return;
  const auto i = static_cast<size_t>(currentIndex_);
  // A negative index turns into a huge unsigned value in the cast above, so this one comparison
  // rejects both ends of the range.
  if (i >= photoArray_.size() || i >= imageViewArray_.size()) return;
  editingImage_ = photoArray_[i];
  char count[48];
  std::snprintf(count, sizeof count, "%ld/%lu", static_cast<long>(i + 1),
                static_cast<unsigned long>(photoArray_.size()));
  countLabel_->setText(count);
  preview_ = imageViewArray_[i];
  moveBoxTo(preview_->filterType());
  imageScrollView_->setContentOffset({view()->bounds().size.width * static_cast<double>(i), 0}, false);
}

void VZPhotoEditingController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
  if (&scrollView != imageScrollView_.get()) return;
  const double w = view()->bounds().size.width;
  // Guards the division below against a view without width. Paging brings the offset to rest on a
  // multiple of the width, so 640 / 320 selects index 2, and the cast drops any fraction.
  if (w <= 0) return;
  currentIndex_ = static_cast<int64_t>(std::trunc(scrollView.contentOffset().x / w));
  reset();
}

void VZPhotoEditingController::deleteImage() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("提示", "要删除这张照片吗？", {}, std::nullopt, {});
  alert->setTransitionStyle(kit::Alert::kTransitionBounce);
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  // The alert can outlive the page, so the deletion is guarded and simply does not happen once the
  // page is gone.
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default,
                            kit::guard(weakSelf<VZPhotoEditingController>(), [this] { deleteTheImage(); }));
  alert->show();
}

// Works in two stages: the animation shrinks the page and moves the later ones one place left, and
// only its completion removes the entries from the lists. Until then both lists still hold the
// photo, so the indexes stay valid during the animation.
void VZPhotoEditingController::deleteTheImage() {
  const auto i = static_cast<size_t>(currentIndex_);
  if (i >= imageViewArray_.size() || i >= photoArray_.size()) return;
  auto v = imageViewArray_[i];
  const double w = view()->bounds().size.width;
  const bool lastPage = imageViewArray_.size() == i + 1;
  kit::View::animateWithDuration(
      0.3,
      [&] {
        v->setTransform(kit::AffineTransform::scale(0, 0));
        if (!lastPage) {
          for (size_t j = i + 1; j < imageViewArray_.size(); ++j) {
            kit::Rect frame = imageViewArray_[j]->frame();
            frame.origin.x = static_cast<double>(j - 1) * w;
            imageViewArray_[j]->setFrame(frame);
          }
        }
      },
      kit::guard(weakSelf<VZPhotoEditingController>(), [this, v, w](bool) {
        v->removeFromSuperview();
        // The page is looked up again by pointer because another deletion may have shifted the
        // indexes during the animation. If it is no longer listed, because it was already removed
        // or the lists were emptied, there is nothing left to do.
        const auto at = std::find(imageViewArray_.begin(), imageViewArray_.end(), v);
        if (at == imageViewArray_.end()) return;
        const auto index = static_cast<size_t>(at - imageViewArray_.begin());
        imageViewArray_.erase(at);
        // Erased at the same position as the view, which keeps the two lists parallel.
        if (index < photoArray_.size()) photoArray_.erase(photoArray_.begin() + static_cast<std::ptrdiff_t>(index));
        // Deleting the only photo ends the editing: the delegate receives an empty list and the
        // page closes.
        if (photoArray_.empty()) {
          nextButtonPressed();
          return;
        }
        imageScrollView_->setContentSize(
            {w * static_cast<double>(photoArray_.size()), imageScrollView_->contentSize().height});
        // True after the last page was deleted: with three photos and index 2, two remain, so the
        // index drops to 1. After deleting index 1 of three, the index stays 1 and now means the
        // former third photo.
        if (currentIndex_ >= static_cast<int64_t>(photoArray_.size())) {
          imageScrollView_->setContentOffset({static_cast<double>(currentIndex_ - 1) * w, 0}, true);
          --currentIndex_;
        }
        reset();
      }));
  // The last page gives way to the one before it (there is none before the only photo).
  if (lastPage && i > 0) imageScrollView_->setContentOffset({static_cast<double>(i - 1) * w, 0}, true);
}

// Applies the orientation before turning, so the quarter turns refer to the picture as the user
// sees it. A 400 by 300 picture comes back as 300 by 400 for values 2 and 3. Null or empty input
// gives null.
kit::ImagePtr VZPhotoEditingController::image(const kit::ImagePtr& image, int rotation) {
  if (!image || image->isEmpty()) return nullptr;
  // The picture as shown (its orientation applied), at its full pixel size.
  const cv::Mat upright = kit::uprightBGRA(*image);
  cv::Mat turned;
  switch (rotation) {
    case 1:
      cv::rotate(upright, turned, cv::ROTATE_180);
      break;
    case 2:
      cv::rotate(upright, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
      break;
    case 3:
      cv::rotate(upright, turned, cv::ROTATE_90_CLOCKWISE);
      break;
    default:
      turned = upright.clone();
      break;
  }
  return kit::imageFromMat(turned);
}

// The shown picture and the stored photo are turned separately. The first keeps an effect already
// applied, while the second keeps the turn when reset() next reads photoArray_.
void VZPhotoEditingController::rotateImage() {
  const auto i = static_cast<size_t>(currentIndex_);
  if (!preview_ || i >= photoArray_.size()) return;
  const kit::ImagePtr shown = image(preview_->image(), 3);
  photoArray_[i] = image(photoArray_[i], 3);
  preview_->setImage(shown);
  editingImage_ = shown;
}

// The button's selected state is the record of crop mode: the first tap opens the cropper, and a
// second one closes it with the picture unchanged.
void VZPhotoEditingController::cutImage() {
  if (!button_cut_) return;
  button_cut_->setSelected(!button_cut_->isSelected());
  showCropper(button_cut_->isSelected());
}

// Scrolling is locked so that preview_ and currentIndex_ keep meaning the page under the cropper.
// The crop button is left out of the list because it is the way to leave without cropping.
void VZPhotoEditingController::setCropModeControls(bool cropping) {
  if (imageScrollView_) imageScrollView_->setScrollEnabled(!cropping);
  for (const auto& button : {button_delete_, button_rotation_, button_360_, showFilter_}) {
    if (button) button->setEnabled(!cropping);
  }
}

void VZPhotoEditingController::showCropper(bool show) {
  if (show) {
    // Called for its side effect of making and placing the cropper. On the way out the cropper is
    // released, not hidden, so the next one is built from the picture shown at that time.
    imageCropper();
    cutCompleteBtn()->setHidden(false);
  } else {
    if (imageCropper_) imageCropper_->removeFromSuperview();
    imageCropper_.reset();
    if (cutCompleteBtn_) cutCompleteBtn_->setHidden(true);
  }
  setCropModeControls(show);
}

const std::shared_ptr<lq::ImageCropper>& VZPhotoEditingController::imageCropper() {
  const kit::Rect page = preview_ ? preview_->frame() : kit::Rect{};
  if (!imageCropper_) {
    imageCropper_ = kit::make<lq::ImageCropper>();
    imageCropper_->initWithImage(preview_ ? preview_->image() : nullptr, page.size);
    if (imageScrollView_) imageScrollView_->addSubview(imageCropper_);
  }
  // Over the picture as the page shows it (fitted and centred in the page).
  const kit::Size fitted = imageCropper_->bounds().size;
  // The cropper lives in the scroll content, so the page's own origin is part of the sum. For a
  // page at {320, 15} of size 320 by 422 and a fitted picture of 320 by 240, it lands at x 320 and
  // y 15 + 91 = 106.
  imageCropper_->setFrame({page.origin.x + (page.size.width - fitted.width) / 2,
                           page.origin.y + (page.size.height - fitted.height) / 2, fitted.width, fitted.height});
  return imageCropper_;
}

// Added to the page's view and not to the scroll content. The button is made once and afterwards
// only hidden or shown; its lower edge is 5 points above the bottom of the photo area.
const std::shared_ptr<kit::Button>& VZPhotoEditingController::cutCompleteBtn() {
  if (!cutCompleteBtn_) {
    const kit::Rect area = photoArea();
    cutCompleteBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    cutCompleteBtn_->setFrame({(view()->bounds().size.width - 60) / 2, area.origin.y + area.size.height - 35, 82, 30});
    cutCompleteBtn_->setImage(resourceImage("complete_cut@2x", "png"), kit::ControlStateNormal);
    cutCompleteBtn_->addTarget(this, action([this] { cutImageComplete(); }), kit::ControlEventTouchUpInside);
    view()->addSubview(cutCompleteBtn_);
  }
  return cutCompleteBtn_;
}

void VZPhotoEditingController::cutImageComplete() {
  const kit::ImagePtr cropped = imageCropper_ ? imageCropper_->croppedImage() : nullptr;
  if (preview_) preview_->setImage(cropped);
  editingImage_ = cropped;
  // The crop is kept as the page's photo, as a turn is: the same part of the stored photo (which
  // has the shown picture's proportions), so paging back keeps it and effects still start from a
  // picture without one.
  const auto i = static_cast<size_t>(currentIndex_);
  if (imageCropper_ && i < photoArray_.size() && photoArray_[i]) {
    if (auto stored = imageCropper_->croppedImage(*photoArray_[i])) photoArray_[i] = stored;
  }
  // Must come after both crops, since it releases the cropper they are taken from. Deselecting the
  // button then makes the next tap open crop mode again.
  showCropper(false);
  if (button_cut_) button_cut_->setSelected(false);
}

// Takes the pictures from the page views, so effects are included, and leaves out pages whose
// picture is null or empty. The delegate is called before closePage(), whose completion empties
// targetArray_.
void VZPhotoEditingController::nextButtonPressed() {
  targetArray_.clear();
  for (const auto& page : imageViewArray_) {
    if (page->image() && !page->image()->isEmpty()) targetArray_.push_back(page->image());
  }
  if (auto delegate = delegate_.lock()) delegate->completeEdit(targetArray_);
  closePage();
}

void VZPhotoEditingController::goBack() {
  if (auto delegate = delegate_.lock()) delegate->cancleEditImage();
  closePage();
}

void VZPhotoEditingController::closePage() {
  // Runs after the dismissal, so the pictures remain in place while the page moves away.
  auto done = kit::guard(weakSelf<VZPhotoEditingController>(), [this] {
    clearMemory();
    if (!imageScrollView_) return;
    // A copy of the list, because removing a subview changes the scroll view's own list during the
    // loop.
    const auto subviews = imageScrollView_->subviews();
    for (const auto& subview : subviews) subview->removeFromSuperview();
  });
  if (auto nav = navigationController()) {
    nav->dismissViewControllerAnimated(true, done);
  } else {
    dismissViewControllerAnimated(true, done);
  }
}

void VZPhotoEditingController::photoFXBtnClick() {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("下载PhotoFX", "您需要下载PhotoFX应用吗？", {}, std::nullopt, {});
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  // Uses nothing of the page, so unlike the other alert action it needs no guard.
  alert->addButtonWithTitle("下载", kit::AlertActionStyle::Default, [] {
    kit::Application::sharedApplication().openURL(std::string(kStoreLinkBase) + kPhotoFXAppId);
  });
  alert->show();
}
