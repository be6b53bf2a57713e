/*
 * Lists the user's albums and carries the chosen one through a confirmation to the album service.
 * Loading runs in a loop: feedView_->loadData() comes back as onFeedViewLoadData, which fetches
 * the albums and hands the outcome to feedView_. A tap on a cell stores item_, the confirmation
 * calls addCollect, and its success tells the delegate and closes the page. The posts, and for a
 * move the source album, must therefore be set before the user confirms.
 */
#include "album/VZAlbumMoveVC.h"

#include <nlohmann/json.hpp>

#include "album/VZAlbumScreens.h"
#include "album/VZAlbumService.h"
#include "foundation/values/VZIndex.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/WaterfallGridView.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZFeedRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

// Runs again before loads and transfers, so the null tests matter: they keep the services that are
// already there.
void VZAlbumMoveVC::createModel() {
  if (!albumService_) albumService_ = kit::make<VZAlbumService>();
  if (!userService()) setUserService(kit::make<VZUserService>());
}

void VZAlbumMoveVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  setTitle("添加到相册");
  // The left button closes the page.
  auto close = kit::Button::buttonWithType(kit::ButtonType::Custom);
  auto image = kit::Image::imageNamed("3tagMoveCollectNormal@2x");
  // The button takes the size of its picture, or 22 by 22 when the picture cannot be loaded.
  close->setFrame({0, 0, image ? image->size().width : 22, image ? image->size().height : 22});
  close->setImage(image, kit::ControlStateNormal);
  close->setImage(image, kit::ControlStateSelected);
  close->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZAlbumMoveVC>(), [this] { goBack(); })),
                   kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(close);
  navigationItem()->setLeftBarButtonItem(item);

  rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightBtn_->setTitle("新建", kit::ControlStateNormal);
  rightBtn_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
  rightBtn_->addTarget(this,
                       std::function<void()>(kit::guard(weakSelf<VZAlbumMoveVC>(), [this] { onRightBtnClick(); })),
                       kit::ControlEventTouchUpInside);

  feedView_ =
      VZRoutes::feedList(1, {0, 0, view()->bounds().size.width, view()->bounds().size.height}, true, true, false);
  // The delegate must be in place before loadData() below, because the list gets its albums
  // through it.
  feedView_->setDelegate(weakSelf<VZAlbumMoveVC>());
  feedView_->setViewType(1);
  feedView_->footer()->setHidden(true);
  view()->addSubview(feedView_->listView());
  feedView_->loadData();
}

void VZAlbumMoveVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入相册移动页面");
  // The button sits on the navigation bar itself, which is reached through the navigation
  // controller, so it is placed on appearing. In a bar of 375 by 44 its frame is x 322, y 5, 38 by
  // 34.
  if (auto nav = navigationController()) {
    const kit::Size bar = nav->navigationBar()->bounds().size;
    rightBtn_->setFrame({bar.width - 15 - 38, (bar.height - 34) / 2, 38, 34});
    nav->navigationBar()->addSubview(rightBtn_);
  }
  rightBtn_->setHidden(false);
}

void VZAlbumMoveVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开相册移动页面");
  // The bar belongs to the navigation controller, not to this page's view, so the button would
  // stay visible over another page if it were not hidden.
  rightBtn_->setHidden(true);
}

void VZAlbumMoveVC::goBack() {
  dismissViewControllerAnimated(true, nullptr);
}

void VZAlbumMoveVC::reportFailure(const std::optional<kit::Error>& error, const json& response) {
  // A reply can arrive after the user has left the page; the error is then not shown.
  if (albumscreens::isVisible(*this)) showNetWrokError(error, response);
}

// Each way out has to report to feedView_, with didLoadDataFinish or didLoadDataFail, so that the
// list learns that its load is over. That holds for the offline case too, where no request is
// sent.
void VZAlbumMoveVC::onFeedViewLoadData() {
  if (!checkNetWork()) {
    showNoNetTip();
    feedView_->didLoadDataFail();
    return;
  }
  createModel();
  userService()->sendUserCollectList(
      json{{"host_id", gdm()->userId().value_or("(null)")}},
      kit::guard(weakSelf<VZAlbumMoveVC>(),
                 [this](const std::string&, const VZUserService::CollectList& albums) {
                   // The typed albums are copied into the list's general item type; didSelectCell
                   // casts them back. An empty result is also a finished load, not a failure.
                   feedView_->didLoadDataFinish(VZFeedList::Items(albums.begin(), albums.end()), true);
                   feedView_->footer()->setHidden(true);
                 }),
      kit::guard(weakSelf<VZAlbumMoveVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        feedView_->didLoadDataFail();
        reportFailure(error, response);
      }));
}

void VZAlbumMoveVC::onRightBtnClick() {
  // The form gets this page as a weak delegate and answers through clickOkButtonOfCustomTextField.
  albumscreens::openCreateForm(*this, weakSelf<VZAlbumMoveVC>());
}

void VZAlbumMoveVC::clickOkButtonOfCustomTextField(const std::string& name, const std::string& detail) {
  if (auto refusal = albumscreens::nameRefusal(name, "收藏名称太短")) {
    showErrorTip(*this, *refusal);
    return;
  }
  // Compares with the albums loaded into the list so far, so a name can pass here while the list
  // is still empty.
  if (feedView_ && albumscreens::nameTaken(feedView_->dataArray(), name)) {
    showErrorTip(*this, albumscreens::kNameTaken);
    return;
  }
  json form{{"title", name}};
  // An empty description is left out of the form instead of being sent as an empty string.
  if (!detail.empty()) form["detail"] = detail;
  albumService_->getCreateAlbum(
      form,
      kit::guard(weakSelf<VZAlbumMoveVC>(),
                 [this](const std::string&, const json&) {
                   showSuccessTip(*this, "相册创建成功");
                   // The list is fetched again rather than extended by hand, so the new album
                   // appears as the service returns it.
                   feedView_->loadData();
                 }),
      [self = self<VZAlbumMoveVC>()](const std::optional<kit::Error>& error, const json& response) {
        self->didNetworkError(std::optional<std::string>("相册创建失败"));
        self->reportFailure(error, response);
      });
}

void VZAlbumMoveVC::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView_->dataArray();
  if (!vzindex::within(items, index)) return;
  auto album = std::dynamic_pointer_cast<VZSingleCollectItem>(items[static_cast<size_t>(index)]);
  if (!album) return;
  // Stored before the question is asked, because addCollect takes the target from item_.
  // Cancelling leaves it set, and the next valid tap replaces it.
  item_ = album;
  // With two posts and an album titled "旅行" this reads "您确定要将2张图片添加到旅行相册吗?". An album without a
  // title leaves that place blank.
  const std::string message =
      "您确定要将" + std::to_string(dataArray_.size()) + "张图片添加到" + album->collect_title.value_or("") + "相册吗?";
  albumscreens::confirm("添加到相册", message, kit::guard(weakSelf<VZAlbumMoveVC>(), [this] { addCollect(); }));
}

// Returns without a message when the target has no id. Ids travel as strings: an add to album 12
// sends t_collect_id "12", and a move there from album 7 also sends s_collect_id "7". On failure
// the page stays open and item_ is kept.
void VZAlbumMoveVC::addCollect() {
  if (!item_ || !item_->collectId) return;
  const std::string metaList = VZAlbumService::metaList(dataArray_);
  json form{{"t_collect_id", std::to_string(*item_->collectId)}, {"type", 0}, {"meta_list", metaList}};
  if (isToCollect_) {
    // A move needs the album the posts come from.
    if (!sourceCollect_ || !sourceCollect_->collectId) return;
    form["s_collect_id"] = std::to_string(*sourceCollect_->collectId);
  }
  createModel();
  albumService_->getAddAlbumContent(
      form, kit::guard(weakSelf<VZAlbumMoveVC>(), [this](const std::string&, const json&) { addCollectSucceeded(); }),
      kit::guard(weakSelf<VZAlbumMoveVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        reportFailure(error, response);
      }));
}

void VZAlbumMoveVC::addCollectSucceeded() {
  if (auto d = delegate()) d->moveCollectSuccess();
  auto& center = kit::NotificationCenter::defaultCenter();
  if (isToCollect_) {
    center.post("AddToCollectSuccessNoticationName");
    showSuccessTip(*this, "成功添加到相册");
  } else {
    showSuccessTip(*this, "成功添加到相册");
    center.post("AddToCollectSuccessNoticationName");
  }
  // Comes last because it dismisses the controller that holds this page, and the tip above is
  // shown on the page.
  goBack();
}
