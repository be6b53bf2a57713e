// The publish page's pictures: the grid's layout, where pictures come from (the photo sheet, the
// album, the camera) and the photo editor.
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "publish/VZPostNewController.h"
#include "publish/VZPostNewGrid.h"
#include "publish/VZPostNewReplies.h"
#include "ui/base/VZTPNVController.h"
#include "ui/lists/VScrollView.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "ui/routes/VZTryonRoutes.h"

namespace {

// Outer inset of the grid and the gap above it; the height computation also counts one such margin
// per row plus a closing one.
constexpr double kGridMargin = 10;
constexpr int64_t kColumns = 4;

}  // namespace

// The page's grid_ member keeps this object alive: the grid view receives it only through weak
// pointers, for all three of its roles.
const std::shared_ptr<VZPostNewGrid>& VZPostNewController::grid() {
  if (!grid_) {
    grid_ = kit::make<VZPostNewGrid>();
    grid_->initWithScreen(self<VZPostNewController>());
  }
  return grid_;
}

// Does nothing once the grid exists or while the scroll view is missing. The share row must
// already be laid out, since its bottom edge sets the grid's top.
void VZPostNewController::setupGrideView() {
  if (gridView_ || !baseScro_) return;
  const double w = view()->bounds().size.width;
  const double side = VZPostNewGrid::itemSide();
  gridView_ = kit::make<lq::GridView>();
  gridView_->initWithFrame({0, shareView_->frame().maxY() + kGridMargin, w, side + 2 * kGridMargin});
  gridView_->setBackgroundColor(kit::Color::whiteColor());
  // Spreads the width left over by four tiles and both side margins across the three gaps. With w
  // = 320 and side = 70 that is (320 - 280 - 20) / 3, about 6.7.
  gridView_->setItemSpacing((w - kColumns * side - 2 * kGridMargin) / (kColumns - 1));
  gridView_->setMinEdgeInsets({kGridMargin, kGridMargin, kGridMargin, kGridMargin});
  gridView_->setCenterGrid(false);
  gridView_->setBounces(false);
  gridView_->setEditing(false);
  gridView_->setActionDelegate(std::weak_ptr<lq::GridViewActionDelegate>(grid()));
  gridView_->setSortingDelegate(std::weak_ptr<lq::GridViewSortingDelegate>(grid()));
  gridView_->setDataSource(std::weak_ptr<lq::GridViewDataSource>(grid()));
  baseScro_->addSubview(gridView_);
  reloadInputImages();
}

// Brings the grid in line with postArray_; each method here that changes the pictures ends with
// it. Setting the array through setPostArray alone leaves the grid as it was.
void VZPostNewController::reloadInputImages() {
  const auto n = static_cast<int64_t>(postArray_.size());
  // Set before the grid check, so the flag follows the picture count even when there is no grid
  // yet.
  isCanAddImage_ = n < kMaxPictures;
  if (!gridView_) return;
  // The extra item is the add tile, which disappears at nine pictures.
  const int64_t items = isCanAddImage_ ? n + 1 : n;
  // Rounds up: 4 pictures plus the add tile give 5 items and (5 + 3) / 4 = 2 rows; a side of 70
  // then makes the height 140 + 20 + 10 = 170. An empty page still gets one row.
  const int64_t rows = (items + kColumns - 1) / kColumns;
  const double side = VZPostNewGrid::itemSide();
  gridView_->setFrame({0, shareView_->frame().maxY() + kGridMargin, view()->bounds().size.width,
                       side * rows + kGridMargin * rows + kGridMargin});
  // Below nine the last tile is the add tile, which must keep its place; at nine it is a picture.
  gridView_->setLastTileSwappable(n == kMaxPictures);
  gridView_->reloadData();
  updateLayout();
}

// Must follow every change of the grid's height, because the tip and the scrollable height hang
// from its bottom edge. A grid ending at 400 with a tip 20 high puts the tip at 411 and the
// content's end at 436.
void VZPostNewController::updateLayout() {
  if (!gridView_ || !baseScro_) return;
  auto tip = tipLabel();
  if (tip->superview() != baseScro_) baseScro_->addSubview(tip);
  auto f = tip->frame();
  tip->setFrame({f.origin.x, gridView_->frame().maxY() + 11, f.size.width, f.size.height});
  baseScro_->setContentSize({baseScro_->bounds().size.width, tip->frame().maxY() + 5});
}

// Hands over the whole array, not just the tapped picture, which is why completeEdit can replace
// everything.
void VZPostNewController::editImageAtIndex(int64_t index) {
  auto stack = VZRoutes::photoEditing(postArray_, index, std::weak_ptr<photoEditingDelegate>(replies()));
  if (auto nav = navigationController()) nav->presentViewController(stack, true);
}

void VZPostNewController::addImage() {
  selectImageTypeView_ =
      VZSelectImageTypeView::showWithDelegate(std::weak_ptr<VZSelectImageTypeViewDelegate>(replies()));
}

void VZPostNewController::clickAlbum() {
  if (auto nav = navigationController()) {
    nav->navigationBar()->setUserInteractionEnabled(true);
    if (auto item = navigationItem()->leftBarButtonItem()) item->setEnabled(true);
  }
  // Posted rather than called, so the sheet is told to hide before the album is presented. The
  // weak reference covers the page going away before the task runs.
  kit::RunLoop::main().post(kit::guard(weakSelf<VZPostNewController>(), [this] { goToLibrary(); }));
  if (selectImageTypeView_) selectImageTypeView_->hide();
}

void VZPostNewController::clickCamera() {
  // Comes before the early returns, so the bar is enabled again whether or not the camera opens.
  if (auto nav = navigationController()) {
    nav->navigationBar()->setUserInteractionEnabled(true);
    if (auto item = navigationItem()->leftBarButtonItem()) item->setEnabled(true);
  }
  if (!VZRoutes::hasCamera()) {
    showErrorTip(*this, "设备没有摄像头");
    return;
  }
  const bool modern = vzsystem::isSystem7OrLater();
  if (modern && kit::CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo) ==
                    kit::AuthorizationStatus::NotDetermined) {
    // The answer may arrive after the page is gone, so the callback holds it weakly and continues
    // to openCamera only when granted.
    kit::CaptureDevice::requestAccessForMediaType(kit::kMediaTypeVideo,
                                                  [weak = weakSelf<VZPostNewController>()](bool granted) {
                                                    auto page = weak.lock();
                                                    if (!page) return;
                                                    if (granted) {
                                                      page->openCamera();
                                                    } else {
                                                      VZSelectImageTypeView::refusesCamera();
                                                    }
                                                  });
    return;
  }
  // Reached when the permission is already decided or the system is older than 7; a refusal ends
  // here.
  if (VZSelectImageTypeView::refusesCamera()) return;
  openCamera();
}

void VZPostNewController::openCamera() {
  auto camera = VZRoutes::takePicture(false, true, std::weak_ptr<takePictureDelegate>(self<VZPostNewController>()));
  auto stack = kit::make<VZTPNVController>();
  stack->initWithRootViewController(camera);
  // Remembers the sheet showing now, so a later one stored in the member isn't hidden instead. It
  // is hidden only once the camera has been presented.
  std::weak_ptr<VZSelectImageTypeView> sheet = selectImageTypeView_;
  presentViewController(stack, true, [sheet] {
    if (auto s = sheet.lock()) s->hide();
  });
}

// Returns true in every case, including when the page is full and the picture is dropped with a
// tip. A null image adds nothing but still refreshes the grid.
bool VZPostNewController::didTokenPickure(const std::shared_ptr<const kit::Image>& image) {
  if (static_cast<int64_t>(postArray_.size()) >= kMaxPictures) {
    showErrorTip(*this, "图片已经够了哦~");
    return true;
  }
  if (image) postArray_.push_back(image);
  reloadInputImages();
  return true;
}

void VZPostNewController::goToLibrary() {
  auto library = VZRoutes::photoLibrary(0, static_cast<int64_t>(postArray_.size()), false, true);
  auto stack = kit::make<kit::NavigationController>();
  stack->initWithRootViewController(library);
  if (auto nav = navigationController()) nav->presentViewController(stack, true);
}

// Appends after the existing pictures, keeping their order. A notification without an image list,
// or with an empty one, only refreshes the grid.
void VZPostNewController::addPhotos(const kit::Notification& notification) {
  if (const auto* images = notification.objectAs<ImageList>(); images && !images->empty()) {
    postArray_.insert(postArray_.end(), images->begin(), images->end());
  }
  reloadInputImages();
}

// An empty result is taken as it is: it clears the pictures and leaves just the add tile.
void VZPostNewController::completeEdit(const ImageList& images) {
  postArray_ = images;
  reloadInputImages();
}
