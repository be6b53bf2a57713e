/*
 * Shows a user's albums in a grid and lets them be created, renamed, deleted and opened. The
 * grid's load callback fetches the list, and a successful change or a notification runs the same
 * callback again, so the grid is refreshed from the server and not patched locally. Opening the
 * form records `isCreateAlbum_` and, for an edit, `item_`; the form's later answers read these to
 * choose between creating, updating and deleting. `userInfoItem_` must carry a user id before
 * loading, or the load ends as failed.
 */
#include "album/VZCollectAlbumVC.h"

#include <nlohmann/json.hpp>

#include "album/VZAlbumScreens.h"
#include "album/VZAlbumService.h"
#include "album/VZUserCollectVC.h"
#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/WaterfallGridView.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"

using json = nlohmann::json;

// The observer was registered under this object's address, so the entry must go before the address
// is freed.
VZCollectAlbumVC::~VZCollectAlbumVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Creates only the services still missing, so the loading, saving and deleting methods can call it
// again without replacing one in use.
void VZCollectAlbumVC::createModel() {
  if (!userService()) setUserService(kit::make<VZUserService>());
  if (!albumService_) albumService_ = kit::make<VZAlbumService>();
}

void VZCollectAlbumVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("我的收藏");
  auto weak = weakSelf<VZCollectAlbumVC>();
  kit::NotificationCenter::defaultCenter().addObserver(this, "AddToCollectSuccessNoticationName",
                                                       [weak](const kit::Notification&) {
                                                         if (auto self = weak.lock()) self->onFeedViewLoadData();
                                                       });
  createModel();
  setupFeedView();
}

void VZCollectAlbumVC::setupFeedView() {
  // A second call changes nothing, which keeps a single grid and a single button.
  if (feedView_) return;
  const kit::Size size = view()->bounds().size;
  // On a screen 667 points high the grid gets 667 - 37 - 49 = 581.
  const double height = kit::Screen::main().bounds().size.height - 37 - 49;
  feedView_ = VZRoutes::feedList(2, {0, 0, size.width, height}, true, true, false);
  // The bottom inset equals the height of the create button, so the last row can scroll clear of
  // it.
  feedView_->collectionView()->setContentInset({64, 0, 49, 0});
  feedView_->setViewType(2);
  feedView_->setDelegate(weakSelf<VZCollectAlbumVC>());
  feedView_->setIsShowOtherUserInfo(false);
  view()->addSubview(feedView_->listView());

  createButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // One point wider than the view on each side, so the panel's side edges fall outside: at width
  // 320 it runs from -1 to 321.
  createButton_->setFrame({-1, size.height - 49, size.width + 2, 49});
  // It stays along the bottom when an embedding page gives the grid another height.
  createButton_->setAutoresizingMask(kit::AutoresizingFlexibleTopMargin | kit::AutoresizingFlexibleWidth);
  createButton_->setTitle("新建", kit::ControlStateNormal);
  createButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  createButton_->titleLabel()->setFont(vzfont::appFont(15));
  vzview::panel(*createButton_);
  createButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZCollectAlbumVC>(), [this] { onRightBtnClick(); })),
      kit::ControlEventTouchUpInside);
  view()->addSubview(createButton_);
  // Loading starts last, when the delegate that supplies the data is set and the views are in
  // place.
  feedView_->loadData();
}

void VZCollectAlbumVC::showError(const std::optional<kit::Error>& error, const json& response) {
  auto nav = navigationController();
  // Tests the visible screen's class, not its identity, so another album grid on top also lets the
  // error through. With no navigation controller, or another kind of screen showing, the error
  // stays silent.
  if (nav && std::dynamic_pointer_cast<VZCollectAlbumVC>(nav->visibleViewController()))
    showNetWrokError(error, response);
}

void VZCollectAlbumVC::onFeedViewLoadData() {
  if (!userInfoItem_ || !userInfoItem_->user_id) {
    // Ends the grid's load as failed, since no request goes out whose answer could end it.
    if (feedView_) feedView_->didLoadDataFail();
    return;
  }
  createModel();
  userService()->sendUserCollectList(
      json{{"host_id", *userInfoItem_->user_id}},
      kit::guard(weakSelf<VZCollectAlbumVC>(),
                 [this](const std::string&, const VZUserService::CollectList& albums) {
                   feedView_->setViewType(2);
                   feedView_->didLoadDataFinish(VZFeedList::Items(albums.begin(), albums.end()), true);
                   // The request carries no page number, so there is no next page for the footer
                   // to load.
                   feedView_->footer()->setHidden(true);
                 }),
      kit::guard(weakSelf<VZCollectAlbumVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        showError(error, response);
        // Runs even when showError stays silent, so the grid's load is ended on a hidden screen
        // too.
        feedView_->didLoadDataFail();
      }));
}

void VZCollectAlbumVC::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView_->dataArray();
  // The check comes before the conversion to size_t, where a negative index would turn into a huge
  // one.
  if (!vzindex::within(items, index)) return;
  auto album = std::dynamic_pointer_cast<VZSingleCollectItem>(items[static_cast<size_t>(index)]);
  if (!album) return;
  auto page = kit::make<VZUserCollectVC>();
  page->initWithShowBackButton(true);
  page->setCollectId(lq::convert::describe(album->collectId));
  page->setSingleCollect(album);
  // An album without a title passes the literal text "(null)" on to its page. The page gets its
  // values before it is pushed.
  page->setCollectTitle(album->collect_title.value_or("(null)"));
  page->setIsFromOther(false);
  page->setUserItem(kit::make<VZUserInfoItem>());
  pushVC(page);
}

void VZCollectAlbumVC::onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) {
  if (auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item)) pushVC(VZRoutes::userPage(post->user));
}

void VZCollectAlbumVC::onRightBtnClick() {
  // The mode changes only if the form opened. `item_` keeps the last edited album, so the flag
  // alone tells the form's answers that this is a creation.
  if (albumscreens::openCreateForm(*this, weakSelf<VZCollectAlbumVC>())) isCreateAlbum_ = true;
}

void VZCollectAlbumVC::onFeedViewAlbumBottomClick(const std::shared_ptr<kit::Object>& album) {
  auto record = std::dynamic_pointer_cast<VZSingleCollectItem>(album);
  if (!record) return;
  if (!albumscreens::openEditForm(*this, weakSelf<VZCollectAlbumVC>(), *record)) return;
  // Recorded after the form has opened, so an attempt made offline leaves the previous album and
  // mode as they were.
  item_ = record;
  isCreateAlbum_ = false;
}

void VZCollectAlbumVC::clickOkButtonOfCustomTextField(const std::string& name, const std::string& detail) {
  createModel();
  // The grid's current items serve as the list for the duplicate name check. The reload is guarded
  // by a weak reference, while the failure handler holds the screen until the request lets go of
  // it.
  albumscreens::saveAlbum(
      *this, *albumService_, isCreateAlbum_, item_, feedView_ ? feedView_->dataArray() : VZFeedList::Items{}, name,
      detail, kit::guard(weakSelf<VZCollectAlbumVC>(), [this] { onFeedViewLoadData(); }),
      [self = self<VZCollectAlbumVC>()](const std::optional<kit::Error>& error, const json& response) {
        self->showError(error, response);
      });
}

void VZCollectAlbumVC::clickCancleButtonOfCustomTextField() {
  // While creating, the button just cancels and the form closes itself. While editing, the same
  // button means delete, which needs a recorded album.
  if (isCreateAlbum_ || !item_) return;
  albumscreens::askToDeleteAlbum(*item_, kit::guard(weakSelf<VZCollectAlbumVC>(), [this] { deleteAlbum(); }));
}

// Runs from the confirmation and deletes whatever album `item_` holds at that moment.
void VZCollectAlbumVC::deleteAlbum() {
  createModel();
  albumscreens::deleteAlbum(
      *this, *albumService_, item_, kit::guard(weakSelf<VZCollectAlbumVC>(), [this] { onFeedViewLoadData(); }),
      [self = self<VZCollectAlbumVC>()](const std::optional<kit::Error>& error, const json& response) {
        self->showError(error, response);
      });
}
