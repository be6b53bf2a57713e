/*
 * Shows the posts of one album and lets its owner pick posts to move to another album or remove.
 * Setup builds the list once and asks for the album record, which may arrive after the page is on
 * screen and then corrects the title, the header and the edit button. Edit mode is held in
 * isInEditing_ together with a strip of buttons laid over the navigation bar, and the answers to
 * requests check that flag so they don't disturb a selection. Service answers and button actions
 * run through weak guards, so they do nothing once the page is gone.
 */
#include "album/VZUserCollectVC.h"

#include <nlohmann/json.hpp>

#include "album/VZAlbumMoveVC.h"
#include "album/VZAlbumScreens.h"
#include "album/VZAlbumService.h"
#include "album/VZSingleAlbumItem.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "lq/views/WaterfallGridView.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// Limits the title handed over by the opener; the title in the album record is shown at full
// length.
constexpr size_t kTitleLength = 12;

// The frame is in the navigation bar's coordinates, since these buttons are added to the bar
// itself or to topView_, which covers it.
std::shared_ptr<kit::Button> barButton(const std::string& title, const kit::Rect& frame, uint32_t colour, double size) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(colour), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(size));
  return button;
}

}  // namespace

// Ends the observing begun in viewDidLoad.
VZUserCollectVC::~VZUserCollectVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// May be called again at no cost: an existing service is kept, along with whatever it remembers
// between pages of posts.
void VZUserCollectVC::createModel() {
  if (!albumService_) albumService_ = kit::make<VZAlbumService>();
}

// The key is present even without an id, in which case the text "(null)" is sent; an id of 57
// gives {"collect_id": "57"}.
json VZUserCollectVC::albumQuery() const {
  return {{"collect_id", collectId_.value_or("(null)")}};
}

// The album record's title wins, then the opener's title cut to kTitleLength, then a general word.
// An opener's title of 15 characters therefore shows its first 12 until the record arrives.
std::string VZUserCollectVC::shownTitle() const {
  if (collectItem_ && collectItem_->collectTitle) return *collectItem_->collectTitle;
  if (!VZStringUtil::shareInstance()->isNONil(collectTitle_)) return "相册";
  if (kit::text::length(*collectTitle_) > static_cast<int64_t>(kTitleLength))
    return kit::text::prefix(*collectTitle_, kTitleLength);
  return *collectTitle_;
}

// The first owner record that has an id decides. With none, as before the album record has
// arrived, the page counts as the user's own only if the opener gave an album from its grid and
// didn't mark it as another user's.
bool VZUserCollectVC::ownedBySignedInUser() const {
  auto gdm = GlobalDataModel::sharedInstance();
  if (!gdm->isLogin() || !gdm->userId()) return false;
  std::shared_ptr<VZUserInfoItem> owner = userItem_ && userItem_->user_id ? userItem_ : nullptr;
  if (!owner && collectItem_) owner = collectItem_->userInfo;
  // The record holds the id as a number and the session holds it as text, so 42 is compared as
  // "42".
  if (owner && owner->user_id) return std::to_string(*owner->user_id) == *gdm->userId();
  // The album grid lists the user's own albums only.
  return singleCollect_ && !isFromOther_;
}

// isFromOther_ overrules ownership: a page opened as another user's offers no editing even if the
// owner ids match.
bool VZUserCollectVC::offersEditing() const {
  return !isFromOther_ && ownedBySignedInUser();
}

// isFromOther_ must be set before the view loads, because it decides here whether an edit button
// exists at all; the other methods test rightBtn_ for null for that reason.
void VZUserCollectVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // setUpHeader uses albumService_ without a check, so the service has to exist first.
  createModel();
  setTitle(shownTitle());
  if (!isFromOther_) {
    rightBtn_ = barButton("编辑", {0, 12, 40, 20}, 0x666666, 15);
    rightBtn_->addTarget(this,
                         std::function<void()>(kit::guard(weakSelf<VZUserCollectVC>(), [this] { onRightBtnClick(); })),
                         kit::ControlEventTouchUpInside);
    // Stays hidden until viewWillAppear or updateRightBtn finds that editing is offered.
    rightBtn_->setHidden(true);
  }
  setUpHeader();
  auto& center = kit::NotificationCenter::defaultCenter();
  // The observers hold a weak pointer, so the notification center doesn't keep the page alive.
  auto weak = weakSelf<VZUserCollectVC>();
  center.addObserver(this, vzsession::kLoginSuccess, [weak](const kit::Notification&) {
    if (auto self = weak.lock()) self->setUpHeader();
  });
  center.addObserver(this, "AddToCollectSuccessNoticationName", [weak](const kit::Notification&) {
    if (auto self = weak.lock()) self->onFeedViewLoadData();
  });
}

// The edit button is a subview of the navigation bar, which the pages of the stack share, so it is
// put in place on each appearance and hidden again in viewWillDisappear.
void VZUserCollectVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入相册页面");
  if (topView_) topView_->setHidden(false);  // back from the chooser, still editing
  if (!rightBtn_) return;
  if (auto nav = navigationController()) {
    // On a bar 320 wide the button runs from 265 to 305, leaving 15 at the right edge.
    rightBtn_->setFrame({nav->navigationBar()->bounds().size.width - 55, 12, 40, 20});
    nav->navigationBar()->addSubview(rightBtn_);
  }
  rightBtn_->setHidden(isInEditing_ || !offersEditing());
}

void VZUserCollectVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开相册页面");
  // Without hiding both, the buttons would stay on the bar over the next page.
  if (rightBtn_) rightBtn_->setHidden(true);
  if (topView_) topView_->setHidden(true);
}

// Keeps the answer in hasPosts_ so that fillHeaderData can apply it again when ownership turns out
// differently. An empty album of the user's own shows the button, but disabled.
void VZUserCollectVC::updateRightBtn(bool hasPosts) {
  hasPosts_ = hasPosts;
  if (!rightBtn_) return;
  rightBtn_->setEnabled(hasPosts);
  // An answer can arrive while the page is off screen; without the window test it would uncover
  // the button on a bar that now belongs to another page.
  rightBtn_->setHidden(isInEditing_ || !offersEditing() || !view()->window());
}

// Builds the list on the first call only. Later calls, such as the one after a login, just work
// out isOther_ again and stop at the feedView_ test.
void VZUserCollectVC::setUpHeader() {
  isOther_ = !ownedBySignedInUser();
  if (feedView_) return;
  const kit::Size size = view()->bounds().size;
  feedView_ = VZRoutes::feedList(0, {0, 0, size.width, kit::Screen::main().bounds().size.height}, true, true, true);
  feedView_->collectionView()->setMultipleTouchEnabled(true);
  feedView_->collectionView()->setContentInset({64, 0, 0, 0});
  feedView_->liftHeader(64);
  // The delegate is set before loadData below, so that the list can already reach the page when
  // loading starts.
  feedView_->setDelegate(weakSelf<VZUserCollectVC>());
  // This is a first judgement, made from what the opener gave; fillHeaderData takes the header
  // away if the record shows the album to be the user's own.
  if (isOther_) {
    headerView_ = kit::make<VZShopHeaderView>();
    headerView_->initWithFrame({0, 10, size.width, 45}, 1);
    headerView_->setDelegate(weakSelf<VZUserCollectVC>());
    feedView_->collectionView()->setHeaderView(headerView_);
  }
  view()->addSubview(feedView_->listView());
  feedView_->loadData();
  albumService_->sendGetCollectUserInfo(
      albumQuery(),
      kit::guard(weakSelf<VZUserCollectVC>(),
                 [this](const std::string&, const std::shared_ptr<VZSingleAlbumItem>& album) {
                   // An answer without a record leaves the title and header as they are.
                   if (!album) return;
                   collectItem_ = album;
                   fillHeaderData();
                 }),
      kit::guard(weakSelf<VZUserCollectVC>(),
                 [this](const std::optional<kit::Error>& error, const json& response) { showError(error, response); }));
}

// Runs each time an album record is accepted, since ownership, title and description can all
// change with it.
void VZUserCollectVC::fillHeaderData() {
  // In edit mode the title is blank to make room for the buttons, so it is left alone;
  // onLeftBtnClick sets it again.
  if (!isInEditing_) setTitle(shownTitle());
  // The record may tell that the album is the user's own: it then has no header, and (unless it
  // belongs to another user's tab) it offers editing.
  isOther_ = !ownedBySignedInUser();
  if (!isOther_ && headerView_) {
    feedView_->collectionView()->setHeaderView(nullptr);
    headerView_.reset();
  }
  if (headerView_ && collectItem_) headerView_->collectDes()->setText(collectItem_->collectDetail.value_or(""));
  updateRightBtn(hasPosts_);
}

// Reports a failure only while an album page is the visible screen, so a late answer doesn't raise
// an error over a different kind of screen.
void VZUserCollectVC::showError(const std::optional<kit::Error>& error, const json& response) {
  auto nav = navigationController();
  if (nav && std::dynamic_pointer_cast<VZUserCollectVC>(nav->visibleViewController()))
    showNetWrokError(error, response);
}

// While editing, the list is put into its editing state before it gets the new posts, and the edit
// button is left alone because it is hidden then.
void VZUserCollectVC::takeFirstPage(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts) {
  if (isInEditing_) {
    feedView_->setIsEditing(true);
  } else {
    updateRightBtn(!posts.empty());
  }
  feedView_->didLoadDataFinish(VZFeedList::Items(posts.begin(), posts.end()), true);
}

// Sends two independent requests, one for the album record and one for the first page of posts;
// neither waits for the other. The record request has no failure handler, so an error is reported
// through the posts request alone.
void VZUserCollectVC::onFeedViewLoadData() {
  createModel();
  albumService_->sendGetCollectUserInfo(
      albumQuery(),
      kit::guard(weakSelf<VZUserCollectVC>(),
                 [this](const std::string&, const std::shared_ptr<VZSingleAlbumItem>& album) {
                   // A record that arrives during editing is dropped, keeping the page steady
                   // under the selection.
                   if (isInEditing_ || !album) return;
                   collectItem_ = album;
                   fillHeaderData();
                 }),
      nullptr);
  albumService_->getAlbumItmeList(
      albumQuery(), false,
      kit::guard(weakSelf<VZUserCollectVC>(),
                 [this](const std::string&, const VZAlbumService::PostList& posts) { takeFirstPage(posts); }),
      kit::guard(weakSelf<VZUserCollectVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        showError(error, response);
        // Finishing with an empty list ends the load on failure too.
        feedView_->didLoadDataFinish({}, true);
      }));
}

// Differs from the first page by the true passed to getAlbumItmeList, and its posts are handed
// over through didLoadMoreDataFinish.
void VZUserCollectVC::onFeedViewLoadMoreData() {
  albumService_->getAlbumItmeList(
      albumQuery(), true,
      kit::guard(weakSelf<VZUserCollectVC>(),
                 [this](const std::string&, const VZAlbumService::PostList& posts) {
                   if (isInEditing_) feedView_->setIsEditing(true);
                   feedView_->didLoadMoreDataFinish(VZFeedList::Items(posts.begin(), posts.end()));
                 }),
      kit::guard(weakSelf<VZUserCollectVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        showError(error, response);
        // The footer stays ready to try the same page again.
        feedView_->didLoadMoreDataFail();
      }));
}

// An index outside the list, or an item that isn't a post, opens nothing. Posts of type "slide"
// open as a tutorial, others in the detail pager.
void VZUserCollectVC::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView_->dataArray();
  if (!vzindex::within(items, index)) return;
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(items[static_cast<size_t>(index)]);
  if (!post) return;
  if (post->post_type == "slide") {
    pushVC(VZRoutes::tutorial(lq::convert::describe(post->post_id), false));
    return;
  }
  // The pager gets its own list of posts and its own index, so the cell's index must not be used
  // for it; without an index nothing opens.
  auto list = albumscreens::pagerList(items, post);
  if (list.index) showDetailVC(list.posts, *list.index, false);
}

void VZUserCollectVC::onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) {
  if (auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item)) pushVC(VZRoutes::userPage(post->user));
}

void VZUserCollectVC::onUserHeaderTap() {
  if (collectItem_) pushVC(VZRoutes::userPage(collectItem_->userInfo));
}

// The chooser reports a finished move here, and edit mode ends just as it does on cancel.
void VZUserCollectVC::moveCollectSuccess() {
  onLeftBtnClick();
}

// Enters edit mode: clears the bar's own items, slides in the strip with cancel, move and remove,
// and switches the list to selecting. onLeftBtnClick is the way out.
void VZUserCollectVC::onRightBtnClick() {
  isInEditing_ = true;
  auto nav = navigationController();
  navigationItem()->setHidesBackButton(true);
  // Must be saved before the next line clears it, as onLeftBtnClick restores it from here.
  savedLeftItem_ = navigationItem()->leftBarButtonItem();
  navigationItem()->setLeftBarButtonItem(nullptr);
  setTitle("");
  if (rightBtn_) rightBtn_->setHidden(true);
  if (nav) {
    const kit::Rect bar = nav->navigationBar()->bounds();
    if (auto back = nav->navigationBar()->backItem()) back->setHidesBackButton(true);
    // The strip starts just beyond the right edge and slides to x = 0 in 0.3 seconds.
    topView_ = vzview::filled({view()->bounds().size.width, 0, bar.width(), bar.height()}, kit::Color::clearColor());
    auto weak = weakSelf<VZUserCollectVC>();
    auto cancel = barButton("取消", {15, 12, 40, 20}, 0x666666, 16);
    cancel->addTarget(this, std::function<void()>(kit::guard(weak, [this] { onLeftBtnClick(); })),
                      kit::ControlEventTouchUpInside);
    // Cancel ends at 15 + 40 = 55, so this button starts at 140 and, at 40 wide, is centred on a
    // bar 320 wide.
    auto move = barButton("移动", {cancel->frame().maxX() + 85, 12, 40, 20}, 0xFF4770, 16);
    move->addTarget(this, std::function<void()>(kit::guard(weak, [this] { onMiddleBtnClick(); })),
                    kit::ControlEventTouchUpInside);
    auto remove = barButton("删除", {bar.width() - 55, 12, 40, 20}, 0xFF4770, 16);
    remove->addTarget(this, std::function<void()>(kit::guard(weak, [this] { onBottomBtnClick(); })),
                      kit::ControlEventTouchUpInside);
    topView_->addSubview(cancel);
    topView_->addSubview(move);
    topView_->addSubview(remove);
    nav->navigationBar()->addSubview(topView_);
    kit::View::animateWithDuration(0.3, [&] {
      kit::Rect f = topView_->frame();
      topView_->setFrame({0, f.y(), f.width(), f.height()});
    });
  }
  feedView_->setIsEditing(true);
}

// Shared exit from edit mode for cancel, a finished move and a finished removal.
void VZUserCollectVC::onLeftBtnClick() {
  if (topView_) {
    topView_->removeFromSuperview();
    topView_.reset();
  }
  feedView_->setIsEditing(false);
  isInEditing_ = false;
  // Nothing was saved if the page had no left item, and then there is nothing to restore.
  if (savedLeftItem_) navigationItem()->setLeftBarButtonItem(savedLeftItem_);
  setTitle(shownTitle());
  if (rightBtn_) rightBtn_->setHidden(!offersEditing());
}

// Opens the album chooser with the selected posts. Edit mode stays on behind it, so closing the
// chooser without a move returns to the same strip.
void VZUserCollectVC::onMiddleBtnClick() {
  const auto& selected = feedView_->selectedArray();
  if (selected.empty()) {
    showErrorTip(*this, "请选择您要移动的图片");
    return;
  }
  std::vector<std::shared_ptr<VZPostDetailItem>> posts;
  for (const auto& item : selected)
    if (auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item)) posts.push_back(post);
  auto chooser = kit::make<VZAlbumMoveVC>();
  chooser->init();
  chooser->setDataArray(posts);
  chooser->setIsToCollect(true);
  chooser->setDelegate(weakSelf<VZUserCollectVC>());
  auto source = singleCollect_;
  if (!source) {
    // Opened by album id alone: the source album is the page's own id.
    source = kit::make<VZSingleCollectItem>();
    if (collectId_) {
      // stoll throws on text that doesn't start with a number or is too large; the source album
      // then gets no id.
      try {
        source->collectId = std::stoll(*collectId_);
      } catch (...) {
      }
    }
  }
  chooser->setSourceCollect(source);
  // The chooser is presented rather than pushed, so it needs a navigation controller of its own to
  // have a bar.
  auto holder = kit::make<kit::NavigationController>();
  holder->initWithRootViewController(chooser);
  presentViewController(holder, true, nullptr);
}

// Collects the selection afresh and drops repeated posts, so the number in the question matches
// what delteFromCollect sends.
void VZUserCollectVC::onBottomBtnClick() {
  userMoveData_.clear();
  for (const auto& item : feedView_->selectedArray()) {
    auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item);
    if (post && std::find(userMoveData_.begin(), userMoveData_.end(), post) == userMoveData_.end())
      userMoveData_.push_back(post);
  }
  if (userMoveData_.empty()) {
    showErrorTip(*this, "您还什么都没选择呢!~");
    return;
  }
  // Here the opener's title comes first and uncut, and the record's title is the fallback, the
  // reverse of shownTitle.
  std::string name = collectTitle_.value_or("");
  if (!VZStringUtil::shareInstance()->isNONil(collectTitle_))
    name = collectItem_ && collectItem_->collectTitle ? *collectItem_->collectTitle : "相册";
  albumscreens::confirm("图片删除",
                        "您确定要将这" + std::to_string(userMoveData_.size()) + "图片从" + name + "相册删除吗?",
                        kit::guard(weakSelf<VZUserCollectVC>(), [this] { delteFromCollect(); }));
}

// Works on userMoveData_ as onBottomBtnClick left it, so it must run after that. An empty post
// list or album id is left out of the form.
void VZUserCollectVC::delteFromCollect() {
  json form = json::object();
  const std::string metaList = VZAlbumService::metaList(userMoveData_);
  if (!metaList.empty()) form["meta_list"] = metaList;
  if (collectId_ && !collectId_->empty()) form["collect_id"] = *collectId_;
  albumService_->getAlbumItemDelete(
      form,
      kit::guard(weakSelf<VZUserCollectVC>(),
                 [this](const std::string&, const json&) {
                   showSuccessTip(*this, "删除成功");
                   // Starts the reload; edit mode is ended next, because updateRightBtn keeps the
                   // button hidden as long as isInEditing_ is set.
                   deleteSuccess();
                   onLeftBtnClick();
                   kit::NotificationCenter::defaultCenter().post("PostDeleteSuccessNotificationName");
                 }),
      kit::guard(weakSelf<VZUserCollectVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        // A failed removal leaves edit mode on, so the user can try again.
        showErrorTip(*this, "删除失败");
        showError(error, response);
      }));
}

// Loads the first page again after a removal. It doesn't set the list's editing state as
// takeFirstPage may, since edit mode is being left; an album emptied by the removal gets a
// disabled edit button.
void VZUserCollectVC::deleteSuccess() {
  albumService_->getAlbumItmeList(
      albumQuery(), false,
      kit::guard(weakSelf<VZUserCollectVC>(),
                 [this](const std::string&, const VZAlbumService::PostList& posts) {
                   updateRightBtn(!posts.empty());
                   feedView_->didLoadDataFinish(VZFeedList::Items(posts.begin(), posts.end()), true);
                 }),
      kit::guard(weakSelf<VZUserCollectVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        showError(error, response);
        feedView_->didLoadDataFinish({}, true);
      }));
}

void VZUserCollectVC::postEditNotification() {
  kit::NotificationCenter::defaultCenter().post("CreateAlbumNotificationName");
}
