// The tutorial page: building the screen, loading the tutorial and its likers, the analytics
// names and leaving the page.
#include "tutorial/VZDetailImageTextViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/ActivityIndicatorView.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "post/service/VZPostService.h"
#include "service/VZHomeService.h"
#include "service/VZServices.h"
#include "service/records/VZImageTextItem.h"
#include "service/users/VZUserService.h"
#include "share/VZSnsModel.h"
#include "ui/VZRoutes.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZContentTabBar.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// These strings must equal the names used where the notifications are posted; changing one here
// alone stops its observer from being called.
constexpr const char* kHidePopup = "DetailHideVZPopupViewNoticationName";
constexpr const char* kShareToWXSuccess = "ShareToWXSuccessNoticationName";
constexpr const char* kShareToWXFailed = "ShareToWXFailedNoticationName";

}  // namespace

// The notification centre is shared and outlives the page, so the entries registered under this
// pointer are removed. The table may still be held elsewhere, through commentTableView() for
// instance, so its links back to the page are cleared too.
VZDetailImageTextViewController::~VZDetailImageTextViewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  if (commentTableView_) {
    commentTableView_->setDelegate({});
    commentTableView_->setDataSource({});
  }
}

void VZDetailImageTextViewController::initWithNibName(const std::string& nibName, const std::string& bundle) {
  VZBaseVC::initWithNibName(nibName, bundle);
  createModel();
}

// Runs from initWithNibName, ahead of the view, because loadDetailData and requestLikers use the
// services without a null test.
void VZDetailImageTextViewController::createModel() {
  vzservices::madeOnce(homeService_);
  vzservices::madeOnce(postService_);
}

void VZDetailImageTextViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  snsModel_ = VZSnsModel::shareInstance();
  // The model is a shared instance, so its delegate is whichever object set it last.
  snsModel_->setDelegate(weakSelf<VZDetailImageTextViewController>());
  // Both counters go back to their starting values before any content is laid out.
  index_ = kFirstPictureTag;
  videoIndex_ = 0;
  // A user service set before the view loaded is kept; one is made only when there is none.
  if (!userService()) {
    auto users = kit::make<VZUserService>();
    users->init();
    setUserService(users);
  }
  initContentView();
  const auto size = view()->bounds().size;
  tabBar_ = kit::make<VZContentTabBar>();
  // On a view 667 high the bar starts at 619. Its height of 48 equals the bottom inset that
  // initContentView gives the scroll view, so the end of the content can scroll clear of it.
  tabBar_->initWithFrame({0, size.height - 48, size.width, 48});
  tabBar_->setDelegate(weakSelf<VZDetailImageTextViewController>());
  view()->addSubview(tabBar_);
  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<VZDetailImageTextViewController>();
  // The handlers capture a raw this, so they are wrapped with the weak pointer and dropped once
  // the page is gone.
  center.addObserver(this, kHidePopup, kit::guard(weak, [this](const kit::Notification&) { hideVZPopupView(); }));
  center.addObserver(this, kShareToWXSuccess, kit::guard(weak, [this](const kit::Notification&) { ShareToWX(); }));
  center.addObserver(this, kShareToWXFailed, kit::guard(weak, [this](const kit::Notification&) { ShareToWXFailed(); }));
  // Comes last because the answer is laid out in the views made above.
  loadDetailData(jumpId_);
}

// Makes the empty scroll view and a running spinner; the article itself comes with the loaded
// tutorial.
void VZDetailImageTextViewController::initContentView() {
  const auto screen = kit::Screen::main().bounds().size;
  scrollView_ = kit::make<kit::ScrollView>();
  if (vzsystem::isSystem7OrLater()) {
    scrollView_->initWithFrame({0, 0, screen.width, screen.height});
    // The scroll view fills the whole screen here and the inset keeps its content off the bars.
    // The other branch shrinks the frame instead: a screen 480 high gives a height of 480 - 64 -
    // 35 = 381, starting at 44.
    scrollView_->setContentInset({64, 0, 48, 0});
  } else {
    scrollView_->initWithFrame({0, 44, screen.width, screen.height - 64 - 35});
  }
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBackgroundColor(kit::Color::clearColor());
  view()->addSubview(scrollView_);
  // Views already in the page stay above the scroll view, and the tab bar, added later, does as
  // well.
  view()->sendSubviewToBack(scrollView_);
  activityIndicator_ = kit::make<kit::ActivityIndicatorView>();
  activityIndicator_->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::Gray);
  const auto bounds = scrollView_->bounds();
  // Centres a square of 35 in the scroll view: at a width of 375 its x is (375 - 35) / 2 = 170.
  activityIndicator_->setFrame({(bounds.size.width - 35) / 2, (bounds.size.height - 35) / 2, 35, 35});
  scrollView_->addSubview(activityIndicator_);
  activityIndicator_->setHidden(false);
  activityIndicator_->startAnimating();
}

// Tests the class of the visible screen, not its identity, so another tutorial page on top also
// counts. Without a navigation controller the answer is false.
bool VZDetailImageTextViewController::tutorialOnTop() const {
  const auto nav = navigationController();
  if (!nav) return false;
  return std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->visibleViewController()) != nullptr;
}

void VZDetailImageTextViewController::reportWhenTutorialOnTop(const std::optional<kit::Error>& error,
                                                              const json& response) {
  if (tutorialOnTop()) showNetWrokError(error, response);
}

// An empty id does nothing and leaves the earlier jumpId_ in force. Otherwise the id is stored,
// because requestLikers reads it later.
void VZDetailImageTextViewController::loadDetailData(const std::optional<std::string>& postId) {
  if (!postId) return;
  jumpId_ = postId;
  auto weak = weakSelf<VZDetailImageTextViewController>();
  // The failure keeps the page alive until it ran; the success is dropped for a closed page.
  auto self = this->self<VZDetailImageTextViewController>();
  homeService_->getHomeImageText({{"post_id", *postId}},
                                 kit::guard(weak,
                                            [this](const std::string&, const std::shared_ptr<VZImageTextItem>& item) {
                                              // Stored before the layout calls, so that code
                                              // reached from them can already read imageTextItem_.
                                              imageTextItem_ = item;
                                              setContentByDate(item);
                                              setUserView(item);
                                            }),
                                 [self](const std::optional<kit::Error>& error, const json& response) {
                                   self->reportWhenTutorialOnTop(error, response);
                                 });
}

// Shared by getUserLike and getUserActionLike, which differ in what they do with the answer.
// Without a jumpId_ nothing is sent and neither callback runs.
void VZDetailImageTextViewController::requestLikers(
    std::function<void(VZDetailImageTextViewController&)> filled,
    std::function<void(VZDetailImageTextViewController&, const std::optional<kit::Error>&, const json&)> failed) {
  if (!jumpId_) return;
  auto self = this->self<VZDetailImageTextViewController>();
  postService_->sendGetPostLikeListWithDictionary(
      {{"post_id", *jumpId_}}, false,
      [self, filled = std::move(filled)](const std::string&, const VZPostService::FansList& likers) {
        // The list is stored before `filled` runs, since the callers read it back from the page. A
        // failure leaves the earlier list untouched.
        self->likeUserArray_ = likers;
        filled(*self);
      },
      [self, failed = std::move(failed)](const std::optional<kit::Error>& error, const json& response) {
        failed(*self, error, response);
      });
}

void VZDetailImageTextViewController::getUserLike() {
  requestLikers([](VZDetailImageTextViewController& page) { page.setUserLikeView(page.likeUserArray_); },
                [](VZDetailImageTextViewController& page, const std::optional<kit::Error>&, const json&) {
                  // The likes row shows its counts with the likers it had, and the comments are
                  // loaded all the same.
                  showErrorTip(page, "加载失败");
                  page.setUserLikeView(page.likeUserArray_);
                });
}

// Places the likes row below the article and then goes on to the comments. If the article or the
// row has not been built, it returns early and the comments are not requested from here.
void VZDetailImageTextViewController::setUserLikeView(const std::vector<std::shared_ptr<VZFansItem>>& likers) {
  if (!contentLikeView_ || !contentView_) return;
  contentLikeView_->setLikeNum(likeNum_);
  contentLikeView_->setCommentNum(commentNum_);
  const double h = VZContentLikeView::contentLikeViewHeight(likers);
  const double w = view()->bounds().size.width;
  // The row starts 10 points under the article: an article 800 high puts it at y 810, and likers
  // needing 60 points give it a height of 65.
  contentLikeView_->setFrame({0, contentView_->frame().size.height + 10, w, h + 5});
  contentLikeView_->fillLikeContent(likers);
  totalView_->setFrame({0, 0, w, contentLikeView_->frame().maxY() + 10 + h});
  // A content width of 0 leaves nothing to scroll sideways.
  scrollView_->setContentSize({0, totalView_->frame().size.height});
  getComment();
}

// Reloads the likers without the layout step of getUserLike: frames stay as they are and the
// comments are not requested again. A failure is reported only while a tutorial page is on top.
void VZDetailImageTextViewController::getUserActionLike() {
  requestLikers([](VZDetailImageTextViewController& page) { page.setUsrActionLike(page.likeUserArray_); },
                [](VZDetailImageTextViewController& page, const std::optional<kit::Error>& error,
                   const json& response) { page.reportWhenTutorialOnTop(error, response); });
}

void VZDetailImageTextViewController::setUsrActionLike(const std::vector<std::shared_ptr<VZFansItem>>& likers) {
  if (!contentLikeView_) return;
  contentLikeView_->setLikeNum(likeNum_);
  contentLikeView_->fillLikeContent(likers);
}

void VZDetailImageTextViewController::hideVZPopupView() {
  // The page sets no pop-up of its own; nothing is shown to hide.
}

// The name logged here has to pair with the one in viewWillDisappear, so both are chosen by the
// same test on baseTitle_. A title "A" gives "进入A教程页面" here and "离开A教程页面" there; without a title
// both use the fixed names. The test also guards the dereference.
void VZDetailImageTextViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  const bool titled = VZStringUtil::shareInstance()->isNONil(baseTitle_);
  MobClick::beginLogPageView(titled ? "进入" + *baseTitle_ + "教程页面" : std::string("进入教程详情页"));
  VZRoutes::hidesTabBar(true, true);
}

void VZDetailImageTextViewController::viewDidAppear(bool animated) {
  VZBaseVC::viewDidAppear(animated);
  VZRoutes::hidesTabBar(true, false);
}

void VZDetailImageTextViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  const bool titled = VZStringUtil::shareInstance()->isNONil(baseTitle_);
  MobClick::endLogPageView(titled ? "离开" + *baseTitle_ + "教程页面" : std::string("离开教程详情页"));
}

unsigned VZDetailImageTextViewController::supportedInterfaceOrientations() const {
  // rfind with position 0 is a prefix test: "iPad" and "iPad Pro" match, "iPhone" does not.
  if (kit::Device::current().model().rfind("iPad", 0) == 0)
    return kit::InterfaceOrientationMaskLandscapeLeft | kit::InterfaceOrientationMaskLandscapeRight;
  return kit::InterfaceOrientationMaskPortrait;
}

void VZDetailImageTextViewController::goBack() {
  // viewWillAppear hid the tab bar; it is brought back before the pop, and only when isShowTabbar_
  // asked for it.
  if (isShowTabbar_) VZRoutes::hidesTabBar(false, true);
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
