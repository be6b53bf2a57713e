/*
 * Lists the photo albums and opens the multi-photo picker on the one tapped. The albums are read
 * when the view loads into a list that the row and tap methods both index by row number. The page
 * also carries the opener's settings, such as the photo count and the store, and copies them to
 * the picker. Going back dismisses the whole navigation stack instead of popping one page.
 */
#include "photo/library/VZLibraryPostController.h"

#include <cstdio>

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZCells.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "photo/library/VZLibraryCell.h"
#include "photo/library/VZLibraryMoreSelectViewController.h"
#include "ui/VZRoutes.h"
#include "umeng/MobClick.h"

namespace {

constexpr const char* kCellIdentifier = "cellIndetifier";

}  // namespace

void VZLibraryPostController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("图片库");
  backButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  backButton_->setFrame({5, 7, 50, 30});
  backButton_->setBackgroundColor(kit::Color::clearColor());
  backButton_->setImage(kit::Image::imageNamed("3tagMoveCollectNormal"), kit::ControlStateNormal);
  backButton_->addTarget(
      this,
      [weak = weakSelf<VZLibraryPostController>()] {
        if (auto page = weak.lock()) page->back();
      },
      kit::ControlEventTouchUpInside);
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(backButton_);

  const kit::Rect bounds = view()->bounds();
  if (vzsystem::isSystem7OrLater()) {
    tableView()->setFrame(bounds);
    // In both layouts the first row has to clear the bars: either the table fills the page with a
    // 64-point inset, or it starts 44 points down and is 44 shorter.
    tableView()->setContentInset({64, 0, 0, 0});
  } else {
    tableView()->setFrame({0, 44, bounds.size.width, bounds.size.height - 44});
  }
  tableView()->setRowHeight(kRowHeight);
  loadGroups();
}

void VZLibraryPostController::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入图片库");
  if (backButton_) backButton_->setHidden(false);
}

void VZLibraryPostController::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开图片库");
  // It lives on the shared navigation bar: it must not show over the next page.
  if (backButton_) backButton_->setHidden(true);
}

void VZLibraryPostController::loadGroups() {
  groups_.clear();
  // A failure (access denied) is not reported: the list keeps what it has.
  if (auto albums = kit::PhotoLibrary::shared().albums()) groups_ = std::move(*albums);
  // The reload runs in a later turn of the main loop, so the page is held weakly and may be gone
  // by then.
  kit::RunLoop::main().post([weak = weakSelf<VZLibraryPostController>()] {
    if (auto page = weak.lock()) {
      if (page->tableView()) page->tableView()->reloadData();
    }
  });
}

std::shared_ptr<kit::TableViewCell> VZLibraryPostController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                   const kit::IndexPath& indexPath) {
  auto cell = vzcells::reusable<VZLibraryCell>(tableView, kCellIdentifier, kit::TableViewCellStyle::Default,
                                               [&](VZLibraryCell& made) {
                                                 made.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
                                                 made.setBackgroundColor(kit::Color::clearColor());
                                               });
  const auto row = static_cast<size_t>(indexPath.row);
  // A row past the end of the list gets its cell back without new content.
  if (row >= groups_.size()) return cell;
  const kit::PhotoAlbum& album = groups_[row];
  cell->nameLabel()->setText(album.name);
  char count[48];
  std::snprintf(count, sizeof count, " ( %lu )", static_cast<unsigned long>(album.numberOfPhotos()));
  cell->countLabel()->setText(count);
  cell->picImage()->setImage(album.posterImage());
  // The count is placed after the measured name, so a reused cell needs a new layout once its text
  // has changed.
  cell->setNeedsLayout();
  return cell;
}

void VZLibraryPostController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
  const auto row = static_cast<size_t>(indexPath.row);
  if (row >= groups_.size()) return;
  const kit::PhotoAlbum& album = groups_[row];
  auto picker = kit::make<VZLibraryMoreSelectViewController>();
  picker->initWithShowBackButton(true);
  picker->setGroup(album);
  picker->setName(album.name);
  picker->setIsAdd(isAdd_);
  // These photos count towards the picker's limit of 9: with 6 already held, 3 more can be ticked.
  // This and the other settings are made before the push, because the picker reads the album and
  // the count when its view loads.
  picker->setNumberOfSelected(imageCount_);
  picker->setStore_id(store_id_);
  picker->setStore_name(store_name_);
  picker->setType(type_);
  VZRoutes::hidesTabBar(true, false);
  if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void VZLibraryPostController::back() {
  // As a root page it first brings the tab bar back and selects the previous tab; the dismissal
  // below runs in either case.
  if (isRootController_) {
    VZRoutes::hidesTabBar(false, true);
    VZRoutes::selectPreviousTab();
  }
  if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
  // Announced only when the photos were meant for a comment. Confirming in the picker posts a
  // different notification, so a listener can tell leaving from choosing.
  if (type_ == 1) kit::NotificationCenter::defaultCenter().post("CancleSelectMoreImageNotificationName");
}
