/*
 * Shows another user's page: one feed view lists either the posts or the albums, and its
 * collection header holds the profile header and the two tabs. A load asks for the profile and for
 * the list chosen by `isShowAlbum_`, and the two answers are handled independently. The list
 * requests share the counter `listRequest_`, so an answer for a list that has since been replaced
 * is dropped. `fillObject` writes the profile into the header and makes it taller for a shop. A
 * bar over the feed changes its look with the scroll offset.
 */
#include "people/VZOtherNewestViewController.h"

#include <nlohmann/json.hpp>

#include <cfloat>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "lq/ImageBlur.h"
#include "lq/images/WebImageViews.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/WaterfallGridView.h"
#include "people/VZPostOpening.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/feed/VZFeedView.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "umeng/MobClick.h"

namespace {

using nlohmann::json;

// The shop height is the panel's 263, a gap of 10 and the shop block's 90. The tabs' 44 come on
// top of either height.
constexpr double kHeaderHeight = 263;
constexpr double kShopHeaderHeight = 363;
constexpr double kTabsHeight = 44;
constexpr double kBarTurnsWhiteAt = 70;

kit::ImagePtr blurred(const kit::ImagePtr& image) {
  return image ? lq::applyBlur(*image, 20, kit::Color::clearColor(), 1) : nullptr;
}

}  // namespace

VZOtherNewestViewController::~VZOtherNewestViewController() {
  // The observer was registered with a plain `this`, so it has to be taken off before the page
  // goes. The feed view is missing if the view never loaded.
  if (feedView_ && feedView_->collectionView()) feedView_->collectionView()->removeContentOffsetObserver(this);
}

void VZOtherNewestViewController::createModel() {
  // `loadProfile` calls this too, so the service exists even when the profile is asked for before
  // the view loads, and one instance keeps its state.
  if (userService_) return;
  userService_ = kit::make<VZUserService>();
  userService_->init();
}

void VZOtherNewestViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  auto back = kit::make<kit::BarButtonItem>();
  // The navigation bar is hidden while the page shows, so the back button in sight is
  // `leftButton_`. Both lead to `goBack`.
  back->initWithImage(nullptr, kit::BarButtonItemStyle::Plain,
                      kit::guard(weakSelf<VZOtherNewestViewController>(), [this] { goBack(); }));
  navigationItem()->setLeftBarButtonItem(back);
  VZRoutes::hidesTabBar(true, true);
  // The service comes first because `setupFeedView` ends by starting a load. The observer has to
  // follow, as it needs the feed view's collection view.
  createModel();
  setupFeedView();
  feedView_->collectionView()->addContentOffsetObserver(
      this, kit::guard(weakSelf<VZOtherNewestViewController>(),
                       [this](kit::ScrollView& list) { contentOffsetChanged(list.contentOffset().y); }));

  const double w = kit::Screen::main().bounds().size.width;
  backAndShareView_ = vzview::filled({0, vzsystem::isSystem7OrLater() ? 0.0 : -20.0, w, 64}, kit::Color::clearColor());
  // Added after the feed view, so the bar and its button stay above the scrolling list. It starts
  // clear, and `contentOffsetChanged` colours it.
  view()->addSubview(backAndShareView_);
  leftButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  leftButton_->setFrame({1.5, 22, 40, 40});
  leftButton_->setImage(kit::Image::imageNamed("3tagOtherBackNor"), kit::ControlStateNormal);
  leftButton_->setImage(kit::Image::imageNamed("3tagOtherBackHit"), kit::ControlStateHighlighted);
  leftButton_->addTarget(
      this,
      kit::Control::Action(kit::guard(weakSelf<VZOtherNewestViewController>(), [this](kit::Control&) { goBack(); })),
      kit::ControlEventTouchUpInside);
  backAndShareView_->addSubview(leftButton_);
  // Stays empty at first, because the header shows the nick until the list is scrolled far enough.
  nameLabel_ = vzlabel::clear({40, 27, w - 80, 30}, 17.5, 0x333333);
  nameLabel_->setTextAlignment(kit::TextAlignment::Center);
  backAndShareView_->addSubview(nameLabel_);
  lineView_ = vzview::filled({0, backAndShareView_->frame().size.height - 1, w, 1}, colorWithHex(0xCDCDCD));
  lineView_->setHidden(true);
  backAndShareView_->addSubview(lineView_);
}

void VZOtherNewestViewController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入别人的个人中心页面");
  if (auto nav = navigationController()) {
    nav->setNavigationBarHidden(true, false);
    // Without the bar the edge swipe is the other way back: it goes before the list's scrolling.
    if (feedView_ && !edgeSwipeFirst_) {
      feedView_->collectionView()->panGestureRecognizer()->requireGestureRecognizerToFail(
          nav->interactivePopGestureRecognizer());
      // The page can appear many times, and the flag adds the gesture requirement just once. It is
      // set only when a navigation controller was there to supply the gesture.
      edgeSwipeFirst_ = true;
    }
  }
  VZRoutes::hidesTabBar(true, true);
}

void VZOtherNewestViewController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开别人的个人中心页面");
  // The next screen uses the same navigation controller, so the bar hidden in `viewWillAppear` is
  // given back here.
  if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

void VZOtherNewestViewController::setupFeedView() {
  if (feedView_) return;
  const double h = kit::Screen::main().bounds().size.height;
  const kit::Rect frame{0, vzsystem::isSystem7OrLater() ? 0.0 : -44.0, view()->bounds().size.width, h};
  feedView_ = kit::make<VZFeedView>();
  feedView_->initWithFrame(frame, true, true, false);
  feedView_->collectionView()->setContentInset({0, 0, 0, 0});
  feedView_->setDelegate(weakSelf<VZOtherNewestViewController>());
  feedView_->setViewType(0);
  feedView_->setIsShowOtherUserInfo(true);
  feedView_->setTopOriginY(0);
  view()->addSubview(feedView_);
  // The header has to be in place before the load starts, since `fillObject` drops a profile that
  // arrives without one.
  createHeaderViewForFeed(frame);
  feedView_->loadData();
}

void VZOtherNewestViewController::createHeaderViewForFeed(const kit::Rect& frame) {
  const double w = kit::Screen::main().bounds().size.width;
  // Without a shop the container is 263 + 44 = 307 high. `fillObject` enlarges it when the profile
  // names a shop.
  headerBackView_ = vzview::filled({0, 0, frame.size.width, kHeaderHeight + kTabsHeight}, colorWithHex(0xF2F2F2));
  headerView_ = kit::make<VZNewOtherHeaderView>();
  headerView_->initWithFrame({0, 0, w, kHeaderHeight});
  headerView_->setBackgroundColor(kit::Color::clearColor());
  headerView_->setDelegate(weakSelf<VZOtherNewestViewController>());
  headerBackView_->addSubview(headerView_);
  // Nobody signed in counts as another user.
  const auto& me = gdm()->userId();
  // Both ids are compared as text. This is decided once, from the user the page was opened with,
  // and `fillObject` does not decide it again.
  const bool own = me && *me == userIdText();
  headerView_->postMessageButton()->setHidden(own);
  headerView_->fellowOtherButton()->setHidden(own);

  menuItmes_ = {"TA的秀", "TA的相册"};
  segmentControl_ = kit::make<VZSegmentControl>();
  segmentControl_->initWithItems(menuItmes_);
  segmentControl_->setDelegate(weakSelf<VZOtherNewestViewController>());
  // Selected before the action is added below, so this first choice cannot start a load through
  // `selectedSegment`. `isShowAlbum_` is set to match it.
  segmentControl_->setSelectedSegmentIndex(0);
  isShowAlbum_ = false;
  segmentControl_->setInverseTitles(true);
  segmentControl_->setShowsCount(false);
  segmentControl_->addTarget(
      this,
      kit::Control::Action(kit::guard(weakSelf<VZOtherNewestViewController>(),
                                      [this](kit::Control& c) { selectedSegment(static_cast<VZSegmentControl&>(c)); })),
      kit::ControlEventValueChanged);
  segmentControl_->setFrame({0, headerView_->frame().size.height, frame.size.width, kTabsHeight});
  segmentControl_->setBackgroundColor(colorWithHex(0xF2F2F2));
  headerBackView_->addSubview(segmentControl_);
  feedView_->collectionView()->setHeaderView(headerBackView_);
}

std::optional<long> VZOtherNewestViewController::positionForBar(VZSegmentControl&) {
  return VZBarPositionBottom;
}

void VZOtherNewestViewController::selectedSegment(VZSegmentControl& control) {
  isShowAlbum_ = control.selectedSegmentIndex() == 1;
  // The old items go before the new list is asked for. `didSelectCell` casts by `isShowAlbum_`, so
  // posts left under the album tab would not react to taps.
  feedView_->clearData();
  onFeedViewLoadData();
}

std::string VZOtherNewestViewController::userIdText() const {
  return lq::convert::describe(otherUserInforItem_ ? otherUserInforItem_->user_id : std::nullopt);
}

bool VZOtherNewestViewController::hasUserId() const {
  // A missing id is passed on as no value. The text `describe` makes for it could otherwise be
  // taken for a real id.
  return VZStringUtil::shareInstance()->isNONil(
      otherUserInforItem_ && otherUserInforItem_->user_id ? std::optional<std::string>(userIdText()) : std::nullopt);
}

void VZOtherNewestViewController::reportFailure(const std::optional<kit::Error>& error, const json& response) {
  auto nav = navigationController();
  // The message appears only while a page of this class is on top, so a late failure does not
  // cover another screen.
  if (nav && std::dynamic_pointer_cast<VZOtherNewestViewController>(nav->topViewController()))
    showNetWrokError(error, response);
}

void VZOtherNewestViewController::onFeedViewLoadData() {
  if (!hasUserId()) {
    // Nothing can be asked for: the refresh ends at once.
    feedView_->didLoadDataFail();
    return;
  }
  feedView_->setIsOtherInfo(true);
  // Runs on each refresh and tab change. The list request below does not wait for it, so the posts
  // may arrive before the profile or after it.
  loadProfile(true);
  if (isShowAlbum_) {
    loadAlbums();
  } else {
    loadPosts(false);
  }
}

void VZOtherNewestViewController::onFeedViewLoadMoreData() {
  // The albums come whole: their footer is hidden.
  if (isShowAlbum_) return;
  // The footer is already in its loading state, so it has to be told that nothing will come.
  if (!hasUserId()) {
    feedView_->didLoadMoreDataFail();
    return;
  }
  loadPosts(true);
}

void VZOtherNewestViewController::loadProfile(bool endsLoadMoreOnFailure) {
  createModel();
  // The user is set on the service rather than in the parameters, which stay empty, so this must
  // come before sending.
  userService_->setHostId(userIdText());
  userService_->sendUserHome(
      json::object(),
      kit::guard(weakSelf<VZOtherNewestViewController>(),
                 [this](const std::string&, const std::shared_ptr<VZUserInfoItem>& user) {
                   // An answer without a user leaves the record and the header as they were.
                   if (!user) return;
                   // Replaced before the header is filled, because later requests, the bar's title
                   // and the shop tap read the user from here.
                   otherUserInforItem_ = user;
                   fillObject(user);
                 }),
      kit::guard(weakSelf<VZOtherNewestViewController>(),
                 [this, endsLoadMoreOnFailure](const std::optional<kit::Error>& error, const json& response) {
                   reportFailure(error, response);
                   // Set for loads that come from the feed. `getUserInfor` passes false, as it has
                   // no list load to end.
                   if (endsLoadMoreOnFailure) feedView_->didLoadMoreDataFail();
                 }));
}

void VZOtherNewestViewController::loadPosts(bool loadMore) {
  // Each list request takes a new number, for posts and albums alike. If posts go out as 4 and the
  // user switches to the albums, which go out as 5, the late posts find 4 against 5 and are
  // dropped. Both methods must therefore raise the same counter.
  const uint64_t asked = ++listRequest_;
  userService_->setUserId(userIdText());
  userService_->sendUserPostList(
      json::object(), loadMore,
      kit::guard(weakSelf<VZOtherNewestViewController>(),
                 [this, asked, loadMore](const std::string&, const VZUserService::PostList& posts) {
                   if (asked != listRequest_) return;  // another list is shown now
                   VZFeedView::Items items(posts.begin(), posts.end());
                   if (loadMore) {
                     // Only the new page is handed over here, and the view type and footer stay as
                     // the first page set them.
                     feedView_->didLoadMoreDataFinish(items);
                     return;
                   }
                   // The view type is set before the items so that the feed view shows them as
                   // posts: 0 stands for posts here, 2 for albums.
                   feedView_->setViewType(0);
                   feedView_->didLoadDataFinish(items, true);
                   // The album list hides the footer, so coming back to the posts has to show it
                   // again.
                   feedView_->footer()->setHidden(false);
                 }),
      kit::guard(weakSelf<VZOtherNewestViewController>(),
                 [this, asked, loadMore](const std::optional<kit::Error>& error, const json& response) {
                   reportFailure(error, response);
                   // A failure is reported even when its list has been replaced, but it must not
                   // end the load of the list that took its place.
                   if (asked != listRequest_) return;
                   if (loadMore) {
                     feedView_->didLoadMoreDataFail();
                   } else {
                     feedView_->didLoadDataFail();
                   }
                 }));
}

void VZOtherNewestViewController::loadAlbums() {
  // Also makes answers to earlier post requests stale, next pages included.
  const uint64_t asked = ++listRequest_;
  userService_->sendUserCollectList(
      json{{"host_id", userIdText()}},
      kit::guard(weakSelf<VZOtherNewestViewController>(),
                 [this, asked](const std::string&, const VZUserService::CollectList& albums) {
                   if (asked != listRequest_) return;
                   feedView_->setViewType(2);
                   feedView_->didLoadDataFinish(VZFeedView::Items(albums.begin(), albums.end()), true);
                   // Hidden because the albums arrive in one answer and there is no next page to
                   // pull.
                   feedView_->footer()->setHidden(true);
                 }),
      kit::guard(weakSelf<VZOtherNewestViewController>(),
                 [this, asked](const std::optional<kit::Error>& error, const json& response) {
                   reportFailure(error, response);
                   if (asked == listRequest_) feedView_->didLoadDataFail();
                 }));
}

void VZOtherNewestViewController::getUserInfor() {
  // Refreshes the profile alone and leaves the list and its request number untouched. Without a
  // signed-in user nothing is sent.
  if (!gdm()->isLogin()) return;
  loadProfile(false);
}

void VZOtherNewestViewController::fillObject(const std::shared_ptr<VZUserInfoItem>& user) {
  // Can run again for each profile answer, so what it adds must not pile up and what it sets must
  // replace the old values.
  if (!user || !headerView_) return;
  auto header = headerView_;
  auto strings = VZStringUtil::shareInstance();
  const std::string base = imageBaseAddress();
  const auto cover = header->backImageView();
  if (strings->isNONil(user->user_image())) {
    // The cover is set in the callback because it has to be blurred first, and a failed download
    // falls back to the stock picture. The view is held weakly, so a running download does not
    // keep it alive.
    lq::setImageWithURL(cover, base + *user->user_image() + "_640_640", nullptr, 0, nullptr,
                        [weak = std::weak_ptr<kit::ImageView>(cover)](kit::ImagePtr image, auto&&...) {
                          if (auto v = weak.lock())
                            v->setImage(blurred(image ? image : kit::Image::imageNamed("3tagMeBack")));
                        });
    lq::setImageWithURL(header->headerImageView(), base + *user->user_image() + "_150_150",
                        kit::Image::imageNamed("3tagBaseHeader"), lq::WebImageRetryFailed | lq::WebImageHighPriority);
  } else {
    // A download from an earlier fill may still be running, and without the cancel it would later
    // replace the stock pictures set here.
    lq::cancelCurrentImageLoad(*cover);
    lq::cancelCurrentImageLoad(*header->headerImageView());
    cover->setImage(blurred(kit::Image::imageNamed("3tagMeBack")));
    header->headerImageView()->setImage(kit::Image::imageNamed("3tagBaseHeader"));
  }
  header->nameLabel()->setText(user->user_nick().value_or(""));

  const double w = kit::Screen::main().bounds().size.width;
  const std::string number = "甲ID：" + user->user_name.value_or("");
  const double tw = VZStringUtil::getSizeWith(number, vzfont::appFont(10), {DBL_MAX, 20}).width;
  const auto& avatar = header->headerImageView()->frame();
  // The label is the text's width plus 20, centred: a text of 80 on a screen of 320 gives a width
  // of 100 at x = 110. The avatar ends at 36 + 66 = 102, so y is 138, the same as in the header's
  // own setup.
  header->lqNumberLabel()->setFrame({(w - tw - 20) / 2, avatar.maxY() + 36, tw + 20, 20});
  header->lqNumberLabel()->setText(number);

  header->likNumberLabel()->setText(lq::convert::digits(user->like_num));
  header->fansNumberLabel()->setText(lq::convert::digits(user->fans_num));
  header->fellowNumberLabel()->setText(lq::convert::digits(user->following));
  // Comes after the nick's text is set, because the nick and the badges are placed together as one
  // line.
  header->addPersonIdentityViewWithInfo(user);

  // Both the id and the name are required, and the name is read below without another check. The
  // header grows from 263 to 363 and the container to 407, and the tabs move down to 363.
  if (strings->isNONil(user->store_id) && strings->isNONil(user->store_name)) {
    headerBackView_->setFrame({0, 0, w, kShopHeaderHeight + kTabsHeight});
    header->setFrame({0, 0, w, kShopHeaderHeight});
    segmentControl_->setFrame({0, header->frame().size.height, w, kTabsHeight});
    // Has to be read before `addSHopView`, which creates the block. Read afterwards it would be
    // true each time, and the tap would never be attached.
    const bool added = header->shopBackView() != nullptr;
    header->addSHopView();
    // The header is handed over again after its frames have changed, and the list is reloaded so
    // that the items start below the taller header.
    feedView_->collectionView()->setHeaderView(headerBackView_);
    feedView_->collectionView()->reloadData();
    lq::setImageWithURL(header->shopImageView(), base + user->store_logo.value_or("(null)") + "_80_80",
                        kit::Image::imageNamed("3tag_shop_default"));
    header->shopNameLabel()->setText(*user->store_name);
    header->shopAddressLabel()->setText("地址：" + user->store_address.value_or(""));
    if (!added) {
      auto tap = kit::make<kit::TapGestureRecognizer>();
      tap->initWithTarget(this, kit::guard(weakSelf<VZOtherNewestViewController>(),
                                           [this](kit::GestureRecognizer&) { shopTapGesture(); }));
      header->shopBackView()->addGestureRecognizer(tap);
    }
  }

  // A missing value counts as 0. 0 and 1 show the follow picture, 2 and 3 the followed one, and a
  // value outside these keeps the current picture.
  const int64_t followType = user->follow_type.value_or(0);
  if (followType == 0 || followType == 1)
    header->fellowOtherButton()->setImage(kit::Image::imageNamed("3tag_follow"), kit::ControlStateNormal);
  if (followType == 2 || followType == 3)
    header->fellowOtherButton()->setImage(kit::Image::imageNamed("3tag_followed"), kit::ControlStateNormal);
}

void VZOtherNewestViewController::contentOffsetChanged(double offsetY) {
  // At an offset of 69 the bar is clear and has no title. At 70 it turns white and shows the nick,
  // the line and the other back picture, and scrolling back reverses it.
  const bool white = offsetY >= kBarTurnsWhiteAt;
  const std::string nick = white && otherUserInforItem_ ? otherUserInforItem_->user_nick().value_or("") : "";
  auto bar = backAndShareView_;
  auto back = leftButton_;
  auto title = nameLabel_;
  auto line = lineView_;
  // The observer is registered before the bar is built in `viewDidLoad`, so an offset change in
  // between finds no bar. The button, title and line are created right after the bar in the same
  // run.
  if (!bar) return;
  kit::View::animateWithDuration(0.3, [=] {
    bar->setBackgroundColor(white ? kit::Color::whiteColor() : kit::Color::clearColor());
    back->setImage(kit::Image::imageNamed(white ? "3tagOtherBackHit" : "3tagOtherBackNor"), kit::ControlStateNormal);
    // The two pictures trade places with the bar's colour, so a press shows a change in both
    // states.
    back->setImage(kit::Image::imageNamed(white ? "3tagOtherBackNor" : "3tagOtherBackHit"),
                   kit::ControlStateHighlighted);
    title->setText(nick);
    line->setHidden(!white);
  });
}

void VZOtherNewestViewController::didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell&, int64_t index) {
  const auto& items = feedView.dataArray();
  if (!vzindex::within(items, index)) return;
  const auto& item = items[static_cast<size_t>(index)];
  if (isShowAlbum_) {
    // The feed view holds items of more than one type, so the shown tab decides the cast. An item
    // that does not fit the album tab is ignored.
    auto album = std::dynamic_pointer_cast<VZSingleCollectItem>(item);
    if (!album) return;
    pushVC(VZRoutes::album(lq::convert::describe(album->collectId), album->collect_title.value_or("(null)"),
                           otherUserInforItem_));
    return;
  }
  people::openPostAmong(*this, items, std::dynamic_pointer_cast<VZPostDetailItem>(item), true);
}

void VZOtherNewestViewController::onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) {
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item);
  if (!post) return;
  const auto& author = post->user;
  const std::string authorId = lq::convert::describe(author ? author->user_id : std::nullopt);
  // Tapping an author whose page is already open shows a hint instead of pushing the same page
  // again. Items that are not posts were left out above.
  if (authorId == userIdText()) {
    showErrorTip(*this, "已经在TA的主页了哦!~");
    return;
  }
  pushVC(VZRoutes::userPage(author));
}
