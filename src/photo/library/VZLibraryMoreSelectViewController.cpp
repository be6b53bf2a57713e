/*
 * Runs the photo grid, keeps the ticks and the counter, and hands the chosen photos on. Loading
 * the view takes the opener's count as a baseline, builds the confirm button, counter and grid,
 * and fills one record per photo. Each tap then updates the record, the ordered list of chosen
 * assets and the count together, and the count decides the limit and whether confirming is
 * enabled. Confirming reads that list and takes one of three ways out, chosen by the type and then
 * by the add flag.
 */
#include "photo/library/VZLibraryMoreSelectViewController.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "photo/library/VZLibraryPostController.h"
#include "photo/library/VZMoreSelectCell.h"
#include "photo/library/VZPhotoGridLayout.h"
#include "ui/routes/VZPublishRoutes.h"
#include "umeng/MobClick.h"

namespace {

constexpr const char* kCellIdentifier = "collectionreuse";

}  // namespace

void VZLibraryMoreSelectViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("选择照片");
  // The baseline for this visit: confirming is disabled again when the count falls back to it, so
  // photos the opener already holds are not enough by themselves.
  numberOfLastSelected_ = numberOfSelected_;
  const kit::Rect screen = kit::Screen::main().bounds();
  const double w = screen.size.width, h = screen.size.height;
  auto weak = weakSelf<VZLibraryMoreSelectViewController>();
  auto nav = navigationController();

  rigthBarButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rigthBarButton_->setTitle(std::string("确定"), kit::ControlStateNormal);
  rigthBarButton_->setTitleColor(kit::Color::grayColor(), kit::ControlStateNormal);
  rigthBarButton_->addTarget(
      this,
      [weak] {
        // Locking the weak reference also keeps the page alive through the action, which may pop
        // it from the stack.
        if (auto page = weak.lock()) page->rightBarButtonAction();
      },
      kit::ControlEventTouchUpInside);
  setConfirmEnabled(false);
  numberLabel_ = vzlabel::clear({60, 32, 50, 20}, vzfont::appFont(18), kit::Color::grayColor());
  // The counter label and the button must both exist before the helpers that write to them are
  // called.
  updateCounter();
  if (nav) {
    const kit::Rect bar = nav->navigationBar()->frame();
    rigthBarButton_->setFrame({bar.size.width - 65, (bar.size.height - 40) / 2, 60, 40});
    // The button and the counter are attached to the navigation controller's bar and view, not to
    // this page's view, so the page has to hide them itself when it disappears.
    nav->navigationBar()->addSubview(rigthBarButton_);
    nav->view()->addSubview(numberLabel_);
  }

  auto layout = kit::make<VZPhotoGridLayout>();
  layout->setMinimumLineSpacing(1);
  layout->setMinimumInteritemSpacing(1);
  layout->setSectionInset({1, 1, 1, 1});
  // Four squares share the width left after two 1-point insets and three 1-point gaps: at 320
  // points, (320 - 5) / 4 = 78.75.
  const double side = (w - 5) / 4;
  layout->setItemSize({side, side});
  detailcollectionView_ = kit::make<kit::CollectionView>();
  if (vzsystem::isSystem7OrLater()) {
    detailcollectionView_->initWithFrame({0, 0, w, h}, layout);
    // From system 7 the grid fills the screen and its content is pushed 64 points down. On older
    // systems the frame itself starts lower: with the fallback bar, at 20 + 44 - 20 = 44.
    detailcollectionView_->setContentInset({64, 0, 0, 0});
  } else {
    const kit::Rect bar = nav ? nav->navigationBar()->frame() : kit::Rect{0, 20, w, 44};
    detailcollectionView_->initWithFrame({0, bar.origin.y + bar.size.height - 20, w, h - 64}, layout);
  }
  detailcollectionView_->setBackgroundColor(kit::Color::whiteColor());
  detailcollectionView_->registerClass<VZMoreSelectCell>(kCellIdentifier);
  detailcollectionView_->setDataSource(self<VZLibraryMoreSelectViewController>());
  detailcollectionView_->setDelegate(self<VZLibraryMoreSelectViewController>());
  view()->addSubview(detailcollectionView_);
  loadData();
}

void VZLibraryMoreSelectViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入选择照片页面");
  if (numberLabel_) numberLabel_->setHidden(false);
  // Hidden while another page was on top; made visible again once photos are ticked (at first it
  // shows, disabled).
  if (rigthBarButton_ && numberOfSelected_ > numberOfLastSelected_) rigthBarButton_->setHidden(false);
}

void VZLibraryMoreSelectViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开选择照片页面");
  if (numberLabel_) numberLabel_->setHidden(true);
  if (rigthBarButton_) rigthBarButton_->setHidden(true);
}

void VZLibraryMoreSelectViewController::loadData() {
  resultArray_.clear();
  if (group_) {
    // Photos only, newest first (the album lists them so).
    for (const auto& asset : group_->assets) {
      if (!asset.isVideo) resultArray_.push_back({asset, false});
    }
  }
  if (detailcollectionView_) detailcollectionView_->reloadData();
}

std::shared_ptr<kit::CollectionViewCell> VZLibraryMoreSelectViewController::cellForItemAtIndexPath(
    kit::CollectionView& collectionView, const kit::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<VZMoreSelectCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
  const auto item = static_cast<size_t>(indexPath.item());
  if (!cell || item >= resultArray_.size()) return cell;
  const VZSelectMoreImageModel& record = resultArray_[item];
  cell->imageView()->setImage(record.asset.thumbnail());
  // The tick is set from the record on each display, so a reused cell does not keep the mark of
  // the photo it showed before.
  cell->setIsselected(record.isSelected);
  cell->showSelectedImageView();
  return cell;
}

void VZLibraryMoreSelectViewController::didSelectItemAtIndexPath(kit::CollectionView& collectionView,
                                                                 const kit::IndexPath& indexPath) {
  const auto item = static_cast<size_t>(indexPath.item());
  if (item >= resultArray_.size()) return;
  auto cell = std::dynamic_pointer_cast<VZMoreSelectCell>(collectionView.cellForItemAtIndexPath(indexPath));
  VZSelectMoreImageModel& record = resultArray_[item];
  const bool ticked = cell ? cell->isselected() : record.isSelected;
  // Only a new tick is refused at the limit; unticking still works. If the opener holds 7 photos,
  // 2 more can be ticked and the third brings up the tip.
  if (!ticked && numberOfSelected_ >= kLimit) {
    showErrorTip(*this, "亲，最多只能选择9张图片哦！");
    return;
  }
  const bool nowTicked = !ticked;
  if (cell) cell->setIsselected(nowTicked);
  record.isSelected = nowTicked;
  // Assets are matched by path, which finds the chosen photo wherever it stands in the ticking
  // order.
  auto same = [&](const kit::PhotoAsset& a) { return a.path == record.asset.path; };
  if (nowTicked) {
    selectedImageArray_.push_back(record.asset);
    ++numberOfSelected_;
    updateCounter();
    if (numberOfSelected_ >= 1) setConfirmEnabled(true);
  } else {
    selectedImageArray_.erase(std::remove_if(selectedImageArray_.begin(), selectedImageArray_.end(), same),
                              selectedImageArray_.end());
    --numberOfSelected_;
    updateCounter();
    // With a baseline of 3, one tick makes 4 and enables confirming; removing it gives 3 again and
    // disables it.
    if (numberOfSelected_ == numberOfLastSelected_) setConfirmEnabled(false);
  }
  if (cell) cell->showSelectedImageView();
}

void VZLibraryMoreSelectViewController::rightBarButtonAction() {
  numberLabel_->setHidden(true);
  rigthBarButton_->setHidden(true);
  auto nav = navigationController();
  // Collects the album list pages in this stack before any page is popped or dismissed, so the
  // loops below do not walk a page list that changes under them.
  auto lists = [&nav] {
    std::vector<std::shared_ptr<VZLibraryPostController>> found;
    if (!nav) return found;
    for (const auto& vc : nav->viewControllers()) {
      if (auto list = std::dynamic_pointer_cast<VZLibraryPostController>(vc)) found.push_back(list);
    }
    return found;
  };
  // The type is tested first, so a comment gets URLs whatever the add flag says, and no
  // full-screen image is loaded for it.
  if (type_ == 1) {
    nlohmann::json urls = nlohmann::json::array();
    for (const auto& asset : selectedImageArray_) urls.push_back(asset.url());
    kit::NotificationCenter::defaultCenter().post("SelectImageToCommentNotificationName", {},
                                                  nlohmann::json{{"urlArray", urls}});
    for (const auto& list : lists()) {
      if (auto stack = list->navigationController()) stack->dismissViewControllerAnimated(true, [] {});
    }
    return;
  }
  std::vector<kit::ImagePtr> images;
  for (const auto& asset : selectedImageArray_) {
    // A photo whose image cannot be loaded is left out, so fewer images than ticks may be handed
    // on.
    if (auto image = asset.fullScreenImage()) images.push_back(image);
  }
  if (isAdd_) {
    kit::NotificationCenter::defaultCenter().post("TakePhotoFromAlbumSucceed", images);
    for (const auto& list : lists()) {
      if (nav) nav->popViewControllerAnimated(false);
      if (auto stack = list->navigationController()) stack->dismissViewControllerAnimated(true);
    }
    return;
  }
  if (nav) nav->pushViewController(VZRoutes::newPost(0, images, store_id_, store_name_), true);
}

void VZLibraryMoreSelectViewController::goBack() {
  // The label belongs to the navigation controller's view and would stay on screen after the pop.
  if (numberLabel_) numberLabel_->removeFromSuperview();
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void VZLibraryMoreSelectViewController::updateCounter() {
  char text[32];
  // The 9 in the text is separate from kLimit, as is the one in the tip shown at the limit; all
  // three must change together.
  std::snprintf(text, sizeof text, "%ld / 9", static_cast<long>(numberOfSelected_));
  numberLabel_->setText(text);
}

void VZLibraryMoreSelectViewController::setConfirmEnabled(bool enabled) {
  rigthBarButton_->setEnabled(enabled);
  rigthBarButton_->setAlpha(enabled ? 1 : 0.5);
}
