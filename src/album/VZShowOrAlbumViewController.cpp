/*
 * Shows the user's posts or, for a type other than 0, their collections, as chosen in viewDidLoad.
 * The posts layout is a waterfall list with this controller as its delegate: a load passes canAsk,
 * goes to the user service, and is reported back to the list as finished or failed. The
 * collections layout pairs a header with a two-page swipe view, kept in step through `pageIndex_`.
 * Album edits run from a tapped album through the form to the album service, with `item_` and
 * `isCreateAlbum_` carrying the choice from one callback to the next.
 */
#include "album/VZShowOrAlbumViewController.h"

#include <nlohmann/json.hpp>

#include "album/VZAlbumScreens.h"
#include "album/VZAlbumService.h"
#include "album/VZCollectAlbumVC.h"
#include "foundation/values/VZIndex.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/WaterfallGridView.h"
#include "service/VZInterface.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZFeedList.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "ui/routes/VZTryonRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

VZShowOrAlbumViewController::~VZShowOrAlbumViewController() {
  // The observers are registered under `this`, so they have to go before the object does.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZShowOrAlbumViewController::createModel() {
  // Both services are made on first need and then kept, so one set beforehand stays in use and
  // repeated calls are harmless.
  if (!userService()) setUserService(kit::make<VZUserService>());
  if (!albumService_) albumService_ = kit::make<VZAlbumService>();
}

void VZShowOrAlbumViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<VZShowOrAlbumViewController>();
  // The notification centre outlives the screen, so the handlers hold the screen weakly and do
  // nothing once it is gone.
  auto reload = [weak](const kit::Notification&) {
    if (auto self = weak.lock()) self->onFeedViewLoadData();
  };
  center.addObserver(this, vzsession::kLoginSuccess, reload);
  if (type_ == 0) {
    setTitle("我的秀");
    // The services come before the list, which starts loading as soon as it is set up.
    createModel();
    setupFeedView();
    setRightBtn();
    auto posted = [weak](const kit::Notification&) {
      if (auto self = weak.lock()) self->onPostSuccess();
    };
    center.addObserver(this, "PostDeleteSuccessNotificationName", posted);
    center.addObserver(this, "PostSuccessNotificationName", posted);
    return;
  }
  setTitle("我的收藏");
  center.addObserver(this, "AddToCollectSuccessNoticationName", reload);
  createHeaderView();
}

void VZShowOrAlbumViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, true);
  MobClick::beginLogPageView("进入我的秀页面");
  // Only the posts layout makes the camera button, so the collections layout stops here.
  if (!rightBtn_) return;
  if (auto nav = navigationController()) {
    const kit::Size bar = nav->navigationBar()->bounds().size;
    // Against the right edge and centred in height: a bar of 320 by 44 gives x = 265 and y = 6.
    rightBtn_->setFrame({bar.width - 55, (bar.height - 32) / 2, 55, 32});
    nav->navigationBar()->addSubview(rightBtn_);
  }
  rightBtn_->setHidden(false);
}

void VZShowOrAlbumViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开我的秀页面");
  // The button sits on the navigation bar, which the other screens of the stack share, so it is
  // hidden on leaving and shown again on return.
  if (rightBtn_) rightBtn_->setHidden(true);
}

void VZShowOrAlbumViewController::setupFeedView() {
  if (feedView_) return;
  const kit::Size size = view()->bounds().size;
  feedView_ = VZRoutes::feedList(0, {0, 0, size.width, kit::Screen::main().bounds().size.height}, true, true, false);
  feedView_->collectionView()->setContentInset({64, 0, 0, 0});
  feedView_->setDelegate(weakSelf<VZShowOrAlbumViewController>());
  feedView_->setIsShowOtherUserInfo(false);
  view()->addSubview(feedView_->listView());
  feedView_->loadData();
}

void VZShowOrAlbumViewController::setRightBtn() {
  rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  rightBtn_->setImage(kit::Image::imageNamed("3_1tagCamera@2x"), kit::ControlStateNormal);
  rightBtn_->setBackgroundColor(kit::Color::clearColor());
  rightBtn_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZShowOrAlbumViewController>(), [this] { onRightBtnClick(); })),
      kit::ControlEventTouchUpInside);
  // Hidden until viewWillAppear gives it a frame and a place on the bar.
  rightBtn_->setHidden(true);
}

void VZShowOrAlbumViewController::onPostSuccess() {
  if (type_ == 0) onFeedViewLoadData();
}

void VZShowOrAlbumViewController::checkNoData(const std::vector<std::shared_ptr<kit::Object>>& list) {
  showEmptyView(type_ == 0 ? "您还没有帖子呢!~" : "您还没创建相册呢!~", list.empty());
}

kit::ImagePtr VZShowOrAlbumViewController::bgimage() const {
  auto window = kit::Window::keyWindow();
  return window ? kit::Renderer::render(*window) : nullptr;
}

bool VZShowOrAlbumViewController::canAsk() const {
  // What a request needs: the posts layout, a user with an id, and a list to fill. The two loads
  // rely on this when they read `user_id` and `feedView_` without another check.
  return type_ == 0 && userInfoItem_ && userInfoItem_->user_id && feedView_;
}

void VZShowOrAlbumViewController::showError(const std::optional<kit::Error>& error, const json& response) {
  auto nav = navigationController();
  // An error is shown only while a screen of this class is the visible one; the class is tested,
  // not this very object. A load that fails behind a different screen stays quiet.
  if (nav && std::dynamic_pointer_cast<VZShowOrAlbumViewController>(nav->visibleViewController()))
    showNetWrokError(error, response);
}

void VZShowOrAlbumViewController::onFeedViewLoadData() {
  if (!canAsk()) {
    // The list is still told of a failure, so that a load it has begun comes to an end.
    if (feedView_) feedView_->didLoadDataFail();
    return;
  }
  createModel();
  userService()->setUserId(*userInfoItem_->user_id);
  userService()->sendUserPostList(
      nullptr, false,
      kit::guard(weakSelf<VZShowOrAlbumViewController>(),
                 [this](const std::string&, const VZUserService::PostList& posts) {
                   // Runs only while the screen lives. The view type is set before the posts are
                   // handed over, and the footer is shown after them.
                   feedView_->setViewType(0);
                   feedView_->didLoadDataFinish(VZFeedList::Items(posts.begin(), posts.end()), true);
                   feedView_->footer()->setHidden(false);
                 }),
      [self = self<VZShowOrAlbumViewController>()](const std::optional<kit::Error>& error, const json& response) {
        // This handler owns the controller, so the screen lives until the request lets go of it,
        // and `feedView_`, checked by canAsk, is still there.
        self->showError(error, response);
        self->feedView_->didLoadDataFail();
      });
}

void VZShowOrAlbumViewController::onFeedViewLoadMoreData() {
  if (!canAsk()) return;
  createModel();
  userService()->setUserId(*userInfoItem_->user_id);
  // The same request as the first load but with the flag true; its posts go to the list as further
  // ones.
  userService()->sendUserPostList(
      nullptr, true,
      kit::guard(weakSelf<VZShowOrAlbumViewController>(),
                 [this](const std::string&, const VZUserService::PostList& posts) {
                   feedView_->didLoadMoreDataFinish(VZFeedList::Items(posts.begin(), posts.end()));
                 }),
      [self = self<VZShowOrAlbumViewController>()](const std::optional<kit::Error>& error, const json& response) {
        self->showError(error, response);
        self->feedView_->didLoadMoreDataFail();
      });
}

void VZShowOrAlbumViewController::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  if (type_ != 0 || !feedView_) return;
  const auto& items = feedView_->dataArray();
  // An index outside the data is ignored, and so is an entry that isn't a post.
  if (!vzindex::within(items, index)) return;
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(items[static_cast<size_t>(index)]);
  if (!post) return;
  // Slide posts open as a tutorial by id. The rest go to a pager made from the list, which opens
  // only if the tapped post has an index in it.
  if (post->post_type == "slide") {
    pushVC(VZRoutes::tutorial(lq::convert::describe(post->post_id), true));
    return;
  }
  auto list = albumscreens::pagerList(items, post);
  if (list.index) showDetailVC(list.posts, *list.index, true);
}

void VZShowOrAlbumViewController::onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) {
  if (auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item)) pushVC(VZRoutes::userPage(post->user));
}

// The camera entry.

void VZShowOrAlbumViewController::onRightBtnClick() {
  selectImageTypeView_ = VZSelectImageTypeView::showWithDelegate(weakSelf<VZShowOrAlbumViewController>());
}

void VZShowOrAlbumViewController::clickCamera() {
  auto nav = navigationController();
  if (nav) {
    // The left button and the bar are switched on again before the camera check, so that the early
    // return leaves them usable too.
    if (auto left = nav->navigationItem()->leftBarButtonItem()) left->setEnabled(true);
    nav->navigationBar()->setUserInteractionEnabled(true);
  }
  if (!VZRoutes::hasCamera()) {
    showErrorTip(*this, "设备没有摄像头");
    return;
  }
  if (kit::CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo) ==
      kit::AuthorizationStatus::NotDetermined) {
    auto alert = kit::make<kit::AlertView>();
    alert->initWithTitle("授权请求", "访问相册需要授权。请在系统-设置-相机中打开甲漆坊", {}, std::nullopt, {});
    alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
    alert->addButtonWithTitle("确定", kit::AlertActionStyle::Cancel);
    alert->show();
  }
  if (nav) nav->presentViewController(VZRoutes::navigationController(VZRoutes::takePicture(false)), true, nullptr);
}

void VZShowOrAlbumViewController::clickAlbum() {
  if (auto nav = navigationController()) {
    if (auto left = nav->navigationItem()->leftBarButtonItem()) left->setEnabled(true);
    nav->navigationBar()->setUserInteractionEnabled(true);
  }
  // The library opens once the sheet's 0.3 s closing is over, 0.2 s later.
  auto weak = weakSelf<VZShowOrAlbumViewController>();
  // Held weakly over the wait, so a screen destroyed in that half second opens nothing.
  kit::RunLoop::main().performAfter(0.3 + 0.2, [weak] {
    if (auto self = weak.lock()) self->goToLibrary();
  });
}

void VZShowOrAlbumViewController::goToLibrary() {
  if (auto nav = navigationController())
    nav->presentViewController(VZRoutes::navigationController(VZRoutes::photoLibrary(0, 0, false, false)), true,
                               nullptr);
}

// The album operations, answered as the album grid answers them.

void VZShowOrAlbumViewController::onFeedViewAlbumBottomClick(const std::shared_ptr<kit::Object>& album) {
  auto record = std::dynamic_pointer_cast<VZSingleCollectItem>(album);
  // The form opens before anything is stored, so a tap that opens no form leaves the earlier
  // `item_` and `isCreateAlbum_` as they were.
  if (!record || !albumscreens::openEditForm(*this, weakSelf<VZShowOrAlbumViewController>(), *record)) return;
  item_ = record;
  isCreateAlbum_ = false;
}

void VZShowOrAlbumViewController::clickOkButtonOfCustomTextField(const std::string& name, const std::string& detail) {
  createModel();
  // The stored pair tells whether to make an album or change `item_`. The list's entries go along,
  // or an empty list if there is no feed view.
  albumscreens::saveAlbum(
      *this, *albumService_, isCreateAlbum_, item_, feedView_ ? feedView_->dataArray() : VZFeedList::Items{}, name,
      detail, kit::guard(weakSelf<VZShowOrAlbumViewController>(), [this] { onFeedViewLoadData(); }),
      [self = self<VZShowOrAlbumViewController>()](const std::optional<kit::Error>& error, const json& response) {
        self->showError(error, response);
      });
}

void VZShowOrAlbumViewController::clickCancleButtonOfCustomTextField() {
  // On the edit form the cancel button leads to deletion, so the user is asked first. While
  // creating, or with no album chosen, nothing more happens.
  if (isCreateAlbum_ || !item_) return;
  albumscreens::askToDeleteAlbum(*item_,
                                 kit::guard(weakSelf<VZShowOrAlbumViewController>(), [this] { deleteAlbum(); }));
}

void VZShowOrAlbumViewController::deleteAlbum() {
  createModel();
  // Works on `item_` as it stands once the question has been answered, not on a copy taken when it
  // was asked.
  albumscreens::deleteAlbum(
      *this, *albumService_, item_,
      kit::guard(weakSelf<VZShowOrAlbumViewController>(), [this] { onFeedViewLoadData(); }),
      [self = self<VZShowOrAlbumViewController>()](const std::optional<kit::Error>& error, const json& response) {
        self->showError(error, response);
      });
}

// The collections layout.

void VZShowOrAlbumViewController::createHeaderView() {
  pageIndex_ = 0;
  headerView_ = kit::make<VZMyVoucherSelectHeader>();
  headerView_->initWithFrame({0, 64, view()->bounds().size.width, 37}, {"帖子", "商品"});
  headerView_->setZoomCurrentSelectedTitle(true);
  headerView_->setIsNeedLineView(true);
  headerView_->setDelegate(weakSelf<VZShowOrAlbumViewController>());
  view()->addSubview(headerView_);
  // Comes last, since the swipe view is inserted below `headerView_` and needs it to be in the
  // view already.
  createSwipeView();
}

void VZShowOrAlbumViewController::createSwipeView() {
  const kit::Size size = view()->bounds().size;
  swipeView_ = kit::make<lq::SwipeView>();
  // The frame starts at 37 while the header covers 64 to 101, so the two overlap and the header
  // has to stay on top. A view 568 high leaves 531 for the pages.
  swipeView_->initWithFrame({0, 37, size.width, size.height - 37});
  swipeView_->setDataSource(weakSelf<VZShowOrAlbumViewController>());
  swipeView_->setDelegate(weakSelf<VZShowOrAlbumViewController>());
  swipeView_->setAlignment(lq::SwipeViewAlignment::Center);
  swipeView_->setPagingEnabled(true);
  swipeView_->setBounces(false);
  view()->insertSubviewBelow(swipeView_, headerView_);
  swipeView_->scrollToPage(pageIndex_, 0);
}

int64_t VZShowOrAlbumViewController::numberOfItemsInSwipeView(lq::SwipeView&) {
  // Has to match the header's two titles and the two indexes that viewForItemAtIndex answers.
  return 2;
}

std::shared_ptr<kit::View> VZShowOrAlbumViewController::viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                                           std::shared_ptr<kit::View>) {
  const kit::Rect frame{0, 0, swipeView.bounds().size.width, swipeView.bounds().size.height};
  if (index == 0) {
    // The page's controller is made when first asked for and then kept, so swiping back finds the
    // same one. It gets its parent and user before its view is taken here.
    if (!collectAlbum_) {
      collectAlbum_ = kit::make<VZCollectAlbumVC>();
      collectAlbum_->init();
      collectAlbum_->setParentVC(self<VZShowOrAlbumViewController>());
      collectAlbum_->setUserInfoItem(userInfoItem_);
    }
    collectAlbum_->view()->setFrame(frame);
    return collectAlbum_->view();
  }
  if (index == 1) {
    if (!webVC_) {
      VZRoutes::WebPageOptions options;
      options.url = VZInterface::sharedInstance()->getAPIWithKey("collectGoods");
      webVC_ = VZRoutes::webPage(options);
    }
    // Set on every call, made or kept, so the page follows the swipe view's current size.
    webVC_->view()->setFrame(frame);
    return webVC_->view();
  }
  return nullptr;
}

void VZShowOrAlbumViewController::swipeViewDidEndDecelerating(lq::SwipeView& swipeView) {
  // A swipe moves the header's selection here, and a chosen title moves the pages in
  // didSelectedItemIndex; both record the page in `pageIndex_` first.
  pageIndex_ = static_cast<long>(swipeView.currentPage());
  headerView_->setSelectIndex(pageIndex_);
}

void VZShowOrAlbumViewController::didSelectedItemIndex(long index) {
  pageIndex_ = index;
  swipeView_->scrollToPage(index, 0);
}
