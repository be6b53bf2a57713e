// The tutorial page's actions: likes, sharing, collecting, the picture viewer, following, the
// video, the recommendation and the linked goods.
#include <numbers>

#include "TutorialTestSupport.h"
#include "album/VZAlbumMoveVC.h"
#include "foundation/images/UIImage+Extend.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Clock.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/views/PhotoBrowser.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "support/NotificationCounter.h"
#include "tencent/QQApiInterface.h"
#include "tutorial/VZMoviePlayerViewController.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZContentTabBar.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "wechat/WXApi.h"

namespace tuttest {
namespace {

// The fixture starts each test online, so a test that needs a lost connection calls
// setOnline(false) itself. Login is left to the tests too, because several of them first check
// what a click does without one.
class Actions : public TutorialPageTest {
 protected:
  void SetUp() override {
    TutorialPageTest::SetUp();
    setOnline(true);
  }
  // Images are compared by their PNG encoding, so two separately loaded copies of one resource
  // count as equal. A null on either side is a mismatch, which makes a resource that fails to load
  // fail the test instead of matching an empty button.
  static bool sameImage(const kit::ImagePtr& shown, const kit::ImagePtr& expected) {
    return shown && expected && kit::pngRepresentation(*shown) == kit::pngRepresentation(*expected);
  }
};

TEST_F(Actions, LikeAndUnlikeChangeStateOnlyOnSuccess) {
  serve(tutorialJson());
  auto page = openLoaded();
  // Nobody is logged in yet, so this click must end in the login tip. The login that follows lets
  // the later clicks reach the service.
  page->onContentLikeClick();
  EXPECT_EQ(tipText(), "您还没有登录,请登录.");
  logIn("42");

  // A failed like: the heart showed at once, the state and count stay.
  service.onJson("mapi/like_action", R"({"code":"0","message":"失败"})");
  SDKCallLog::shared().clear();
  // The count is taken right before the click, so the heart shows up as exactly one more subview
  // whatever else the page holds.
  const auto before = page->view()->subviews().size();
  page->onContentLikeClick();
  EXPECT_EQ(page->view()->subviews().size(), before + 1) << "the heart, before any answer";
  EXPECT_EQ(eventsOf("event"), std::vector<std::string>{"add_like_fail"});
  ASSERT_TRUE(waitFor("mapi/like_action", 1));
  // The tip carries the service's own message and appears once the failure has been handled.
  // Checking the state and the count before that would prove nothing, since both are also
  // unchanged while the answer is pending.
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "失败"; }, 5));
  EXPECT_FALSE(page->isLiked());
  EXPECT_EQ(page->likeNum(), 12);
  const auto like = requestsTo("mapi/like_action")[0];
  EXPECT_EQ(like.field("post_id"), "88");
  EXPECT_EQ(like.field("user_id"), "42");

  // The same path now answers with success, so the count goes from 12 to 13 and the button takes
  // the highlighted picture.
  service.onJson("mapi/like_action", answer(json::object()));
  page->onContentLikeClick();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->isLiked(); }, 5));
  EXPECT_EQ(page->likeNum(), 13);
  EXPECT_TRUE(sameImage(page->tabBar()->likeBtnImage()->image(), resourceImage("3tagDetailLikeHit@2x", "png")));
  // Requests are counted from the start of the test: the page's first load asked for the likers
  // once, so the reload is the second request.
  ASSERT_TRUE(waitFor("mapi/common_like", 2)) << "the likers are reloaded";

  SDKCallLog::shared().clear();
  service.onJson("mapi/unlike_action", answer(json::object()));
  // Counted afresh, because hearts from the earlier clicks may still be among the subviews.
  const auto withHeart = page->view()->subviews().size();
  page->onContentLikeClick();
  EXPECT_EQ(page->view()->subviews().size(), withHeart) << "no heart for an unlike";
  EXPECT_EQ(eventsOf("event"), (std::vector<std::string>{"add_like", "add_like_success"}));
  // The unlike is also applied only when its answer arrives. The count then returns from 13 to 12
  // and the plain picture comes back.
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->isLiked(); }, 5));
  EXPECT_EQ(page->likeNum(), 12);
  EXPECT_TRUE(sameImage(page->tabBar()->likeBtnImage()->image(), resourceImage("3tagDetailLike@2x", "png")));
}

TEST_F(Actions, ShareRecordByAuthorAndBlocks) {
  json noText = tutorialJson();
  // A single video block replaces the whole article, so there is neither a text to quote nor a
  // picture to attach.
  noText["post_content"]["slide"] = json::array({json{{"type", "video"}}});
  // An empty viewer means nobody is logged in. An empty content or imageId means the record must
  // leave that field unset, which differs from an empty string.
  struct Row {
    const char* name;
    json tutorial;
    std::optional<std::string> viewer;
    std::optional<std::string> content, imageId;
  } rows[] = {
      {"another author's", tutorialJson(), std::nullopt, "先涂一层底油", "i1"},
      {"her own", tutorialJson(), "500", "我在甲漆坊上分享了一张美图,快来给我点赞吧！", "i1"},
      {"no text or picture block", noText, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The session lives in a shared object and outlasts the page. Without this reset the third row
    // would still run as user 500, the author, and would not show what a logged out viewer gets.
    GlobalDataModel::sharedInstance()->setUserSession(std::nullopt);
    GlobalDataModel::sharedInstance()->setUserId(std::nullopt);
    if (row.viewer) logIn(*row.viewer);
    serve(row.tutorial);
    auto page = openLoaded();
    const auto record = page->shareRecord();
    EXPECT_EQ(record->postId, "88");
    EXPECT_EQ(record->postTitle, "渐变美甲教程");
    EXPECT_EQ(record->userName, "花花老师");
    EXPECT_EQ(record->content, row.content);
    EXPECT_EQ(record->imageId, row.imageId);
    // The width belongs to the picture i1, which is 600 wide, so it is checked only where a
    // picture is expected.
    if (row.imageId) {
      EXPECT_EQ(record->imageWidth, 600);
    }
  }
}

TEST_F(Actions, ShareSheetOffersQQOnlyWhenInstalled) {
  serve(tutorialJson());
  auto page = openLoaded();
  // Both passes use the same page, which shows that the installed apps are looked up each time the
  // sheet opens and not once at loading. With QQ present its two entries stand between 微博 and
  // facebook.
  for (bool qq : {false, true}) {
    SCOPED_TRACE(qq);
    QQApiInterface::setInstalledForTests(qq);
    page->onContentShareClick();
    ASSERT_TRUE(page->activityView());
    std::vector<std::string> titles;
    for (const auto& b : page->activityView()->buttonViews()) titles.push_back(b->text());
    if (qq)
      EXPECT_EQ(titles, (std::vector<std::string>{"微信朋友圈", "微信好友", "微博", "QQ空间", "QQ好友", "facebook"}));
    else
      EXPECT_EQ(titles, (std::vector<std::string>{"微信朋友圈", "微信好友", "微博", "facebook"}));
    // Takes this sheet off the page before the next click opens another one.
    page->activityView()->removeFromSuperview();
  }
  WXApi::setInstalledForTests(false);
  page->onContentShareClick();
  // Button 0 is 微信朋友圈 in both lists above, so the index holds whether or not QQ counts as
  // installed. The missing WeChat app is noticed on the tap, not when the sheet is built.
  page->activityView()->buttonViews()[0]->buttonTapped();
  EXPECT_EQ(tipText(), "您当前没有安装微信!~");
  // With no connection the share click itself gives the tip, and no button has to be tapped.
  setOnline(false);
  page->onContentShareClick();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络!~");
}

TEST_F(Actions, ShareResultTipsBySite) {
  serve(tutorialJson());
  auto page = openLoaded();
  // Each row reports a result the way a share service would, through a callback on the page or
  // through the notification centre, and names the tip that must follow. An empty tip means the
  // page stays silent, as for a failure at site 4.
  struct Row {
    std::function<void()> report;
    const char* tip;
  } rows[] = {
      {[&] { page->onPublishFailed(2, "x"); }, "分享到新浪微博失败"},
      {[&] { page->onPublishFailed(8, "x"); }, "分享到QQ空间失败"},
      {[&] { page->onPublishFailed(32, "x"); }, "分享到Facebook失败"},
      {[&] { page->onPublishFinished(8); }, "成功分享到QQ空间"},
      {[&] { page->onShareCallBack(64, 0); }, "分享到微信成功"},
      {[&] { page->onShareCallBack(64, -2); }, "分享到微信失败"},
      {[&] { kit::NotificationCenter::defaultCenter().post("ShareToWXSuccessNoticationName"); }, "分享到微信成功"},
      {[&] { page->onPublishFailed(4, "x"); }, ""},
  };
  for (const auto& row : rows) {
    // A tip left from the row before would be read again by tipText(). The last row expects none,
    // so it would see the WeChat success of the row above it.
    if (auto tip = window->viewWithTag(kTipViewTag)) tip->removeFromSuperview();
    row.report();
    EXPECT_EQ(tipText(), row.tip);
  }
}

TEST_F(Actions, CollectingPresentsTheAlbumChooserAndMarksOnSuccess) {
  serve(tutorialJson());
  auto page = openLoaded();
  // Both conditions fail at once here, logged out and offline, so the tip that appears shows which
  // test runs first. Logging in then leaves only the network test to fail, and going online lets
  // the chooser open.
  setOnline(false);
  page->onContentCollectClick();
  EXPECT_EQ(tipText(), "你还没有登录呢") << "the login test comes first";
  logIn("42");
  page->onContentCollectClick();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络!~");
  setOnline(true);
  page->onContentCollectClick();
  // The chooser is presented by the page's navigation controller and sits inside a navigation
  // controller of its own, so it has to be unwrapped before it can be inspected.
  auto holder = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(holder);
  auto chooser = std::dynamic_pointer_cast<VZAlbumMoveVC>(holder->topViewController());
  ASSERT_TRUE(chooser);
  ASSERT_EQ(chooser->dataArray().size(), 1u);
  // The chooser gets the open tutorial as its only record, with the post id as a number although
  // requests and share records carry it as text.
  EXPECT_EQ(chooser->dataArray()[0]->post_id, 88);
  EXPECT_EQ(chooser->dataArray()[0]->post_type, "slide");
  // The success callback is called directly, without choosing an album, so this covers only the
  // page's side: the collect button changes its picture.
  page->moveCollectSuccess();
  EXPECT_TRUE(sameImage(page->tabBar()->collectBtnImage()->image(), resourceImage("3tagDetailCollectHit@2x", "png")));
}

TEST_F(Actions, TheViewerStartsAtTheTappedPicture) {
  serve(tutorialJson());
  auto page = openLoaded();
  // Picture tags count up from 100 in article order, so 101 is the second picture and the viewer
  // must open at index 1.
  auto tapped = page->contentView()->viewWithTag(101);
  page->onImageTapped(*tapped);
  std::shared_ptr<lq::PhotoBrowser> browser;
  // The viewer is not reachable through the page. Its view lies on the window, and that view's
  // next responder is the browser object.
  for (const auto& v : window->subviews())
    if (auto b = std::dynamic_pointer_cast<lq::PhotoBrowser>(v->nextResponder())) browser = b;
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->currentIndex(), 1u);
  const auto& photos = browser->photos();
  ASSERT_EQ(photos.size(), 2u);
  EXPECT_EQ(photos[0].photoId, "i1");
  // The address of the large picture contains the image id, width and height, here i2 at 200 by
  // 100.
  EXPECT_NE(photos[1].largeImageURL.find("i2_200_100"), std::string::npos);
  for (const auto& p : photos) {
    EXPECT_EQ(p.sourceView.lock(), tapped) << "every record carries the tapped picture";
    EXPECT_EQ(p.caption, "花花老师");
  }
  browser->close();
  // Moves the test clock on, so that timed work started by closing can run before the page and the
  // window go away.
  lqtest::clock().advance(1);
}

TEST_F(Actions, FollowStateMachine) {
  // States 0 and 1 count as not following and lead to 2 on success, while 2 and 3 count as
  // following and lead to 0. A failure keeps the old state and posts nothing, which the null
  // notification stands for.
  struct Row {
    int64_t state;
    bool success;
    const char* tip;
    int64_t after;
    const char* notification;
    std::vector<std::string> events;
  } rows[] = {
      {0, true, "关注成功", 2, "FollowNotificationName", {"follow_user", "follow_user_success"}},
      {1, true, "关注成功", 2, "FollowNotificationName", {"follow_user", "follow_user_success"}},
      {1, false, "操作失败", 1, nullptr, {"follow_user", "follow_user_fail"}},
      {0, false, "关注失败", 0, nullptr, {"follow_user", "follow_user_fail"}},
      {2, true, "取消关注成功", 0, "CancelFollowSuccessNotifiactionName", {"unfollow_user", "unfollow_user_success"}},
      {3, true, "取消关注成功", 0, "CancelFollowSuccessNotifiactionName", {"unfollow_user", "unfollow_user_success"}},
      {3, false, "关注失败", 3, nullptr, {"unfollow_user", "unfollow_user_fail"}},
  };
  logIn("42");
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.state) + (row.success ? " success" : " failure"));
    serve(tutorialJson(88, row.state));
    // The failure answer carries the message 失败, yet the rows expect other texts: unlike the like
    // button, following shows tips of its own.
    service.onJson("mapi/follow", row.success ? answer(json::object()) : R"({"code":"0","message":"失败"})");
    auto page = openLoaded();
    // Both notifications are counted in every row, so posting the wrong one is caught as well as
    // posting none. The counters live for one row only.
    lqtest::NotificationCounter follow("FollowNotificationName"), unfollow("CancelFollowSuccessNotifiactionName");
    SDKCallLog::shared().clear();
    // Drops the requests made while the page loaded, so that everything found afterwards comes
    // from the button.
    service.clearRequests();
    page->fellowButtonAction();
    ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == row.tip; }, 5)) << tipText();
    const auto sent = requestsTo("mapi/follow").at(0);
    EXPECT_EQ(sent.field("target"), "user_500");
    EXPECT_EQ(sent.field("method"), row.state <= 1 ? "follow" : "unfollow");
    EXPECT_EQ(page->imageTextItem()->user_info->follow_type, row.after);
    // A row expects one post of the notification it names and none of the other. With a null name
    // both counts must be 0.
    EXPECT_EQ(follow.count, row.notification && std::string(row.notification) == "FollowNotificationName" ? 1 : 0);
    EXPECT_EQ(unfollow.count, row.notification && std::string(row.notification) != "FollowNotificationName" ? 1 : 0);
    EXPECT_EQ(eventsOf("event"), row.events);
  }
  // Outside 0 to 3 nothing is sent; a missing state counts as 0.
  serve(tutorialJson(88, 4));
  auto page = openLoaded();
  service.clearRequests();
  page->fellowButtonAction();
  EXPECT_EQ(service.requestCount(), 0u);
  json missing = tutorialJson();
  // Removes the key itself instead of setting it to 0, to show that a tutorial without a follow
  // state can still be followed.
  missing["user_info"].erase("follow_type");
  serve(missing);
  service.onJson("mapi/follow", answer(json::object()));
  page = openLoaded();
  page->fellowButtonAction();
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "关注成功"; }, 5));
}

TEST_F(Actions, VideoByTagOrientationAndEndOfPlayback) {
  serve(tutorialJson());
  auto page = openLoaded();
  // Video buttons are tagged from 200 in article order, so 201 must play the second video, v2, and
  // not the first.
  auto second = std::dynamic_pointer_cast<kit::Button>(page->contentView()->viewWithTag(201));
  ASSERT_TRUE(second);
  page->videoButtonAction(*second);
  ASSERT_TRUE(page->player());
  const auto& movie = page->player()->moviePlayer();
  EXPECT_EQ(movie->contentURL(), "v2_sd.mp4");
  EXPECT_EQ(movie->movieSourceType(), kit::MovieSourceType::File);
  EXPECT_EQ(movie->controlStyle(), kit::MovieControlStyle::Fullscreen);
  ASSERT_TRUE(page->tpnc());

  // Each turn ends with the picture covering the screen (frame (0, 0, W, H), centre C), turned by
  // the row's angle: a landscape picture is H wide along the screen's height. Back to portrait
  // from landscape the exchanged frame (0, 0, H, W) is set while the quarter turn still holds, so
  // the picture is upright at once; from upside down the plain frame is.
  const auto picture = movie->view();
  const kit::Point centre{375.0 / 2, 667.0 / 2};
  // The rows run in order on one picture, and each starts from the position the last one left. A
  // return to portrait follows every turned position, because the way back differs between
  // landscape and upside down.
  struct Row {
    kit::DeviceOrientation turn;
    double rotation;
    kit::Size bounds;  // after the turn
  } rows[] = {
      {kit::DeviceOrientation::LandscapeLeft, std::numbers::pi / 2, {667, 375}},
      {kit::DeviceOrientation::Portrait, 0, {375, 667}},
      {kit::DeviceOrientation::LandscapeRight, 3 * std::numbers::pi / 2, {667, 375}},
      {kit::DeviceOrientation::Portrait, 0, {375, 667}},
      {kit::DeviceOrientation::PortraitUpsideDown, std::numbers::pi, {375, 667}},
      {kit::DeviceOrientation::Portrait, 0, {375, 667}},
  };
  // The frame of a turned view comes out of sines and cosines, and the cosine of pi / 2 is a tiny
  // number instead of exactly 0 in floating point. An exact comparison could fail on that
  // remainder.
  auto near = [](kit::Rect a, kit::Rect b) {
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6 && std::abs(a.width() - b.width()) < 1e-6 &&
           std::abs(a.height() - b.height()) < 1e-6;
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.turn));
    kit::Device::current().setOrientation(row.turn);
    // The handler is called by hand after the device has been turned, and it takes the new
    // orientation from the device, since no argument is passed.
    page->orientationDidChange();
    // Centre and transform are checked before the clock moves: both have their final values at
    // once, while the frame, the bounds and the stored orientation are checked after the clock has
    // run.
    EXPECT_EQ(picture->center(), centre);
    EXPECT_EQ(picture->transform(), kit::AffineTransform::rotation(row.rotation));
    lqtest::clock().advance(0.31);
    lqtest::clock().advance(0.31);
    EXPECT_EQ(page->lastOrientation(), static_cast<int64_t>(row.turn));
    // The frame is the same in every row, because a picture with bounds of 667 by 375 under a
    // quarter turn covers 375 by 667. Only the bounds checked next tell landscape from portrait.
    EXPECT_TRUE(near(picture->frame(), {0, 0, 375, 667}))
        << picture->frame().size.width << " x " << picture->frame().size.height;
    EXPECT_NEAR(picture->bounds().size.width, row.bounds.width, 1e-6);
    EXPECT_NEAR(picture->bounds().size.height, row.bounds.height, 1e-6);
  }
  kit::Device::current().setOrientation(kit::DeviceOrientation::Portrait);

  movie->finishPlaybackForTests();
  // Gives the dismissal time to complete. Until then the movie's controller could still have a
  // presenter.
  lqtest::clock().advance(1);
  EXPECT_FALSE(page->tpnc()->presentingViewController()) << "dismissed";
}

TEST_F(Actions, RecommendationRequestFillAndVideoMark) {
  // Both types go through the same request, which asks for slide either way. Only the type in the
  // answer decides whether the picture gets a video mark.
  for (const char* type : {"slide", "slide_4"}) {
    SCOPED_TRACE(type);
    serve(tutorialJson());
    service.onJson("mapi/get_banners", answer(recommendJson(type)));
    // Cleared before the page opens, so the first banner request found below belongs to this row's
    // page.
    service.clearRequests();
    auto page = openLoaded();
    ASSERT_TRUE(lqtest::runUntil([&] { return page->recommendItem() != nullptr; }, 5));
    const auto sent = requestsTo("mapi/get_banners").at(0);
    const auto index = sent.field("page_index");
    // Any single digit is accepted, as the index is not the same from one page to the next. The
    // check covers the range 0 to 9 and the length.
    EXPECT_TRUE(index.size() == 1 && index[0] >= '0' && index[0] <= '9') << index;
    EXPECT_EQ(sent.field("page_size"), "1");
    EXPECT_EQ(sent.field("banner_type"), "slide");
    EXPECT_EQ(page->recommendTitleLabel()->text(), "法式教程");
    const bool marked = !page->recommendImageView()->subviews().empty();
    EXPECT_EQ(marked, std::string(type) == "slide_4");
    page->recommendAction();
    auto next = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
    // The tapped page is of the same class as the new one, so the cast alone would also succeed if
    // nothing had been pushed.
    ASSERT_TRUE(next && next != page);
    EXPECT_EQ(next->jumpId(), "99");
    EXPECT_TRUE(next->isShowTabbar());
  }
}

TEST_F(Actions, ARecommendationBoxTappedTooEarlyDoesNothing) {
  serve(tutorialJson());
  // Holding only this answer lets the rest of the page load while the recommendation is still
  // unknown. A tap must then leave the page alone on the navigation stack.
  service.hold("mapi/get_banners");
  auto page = openLoaded();
  page->recommendAction();
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  service.unhold("mapi/get_banners");
  // Lets the held answer go, so that no request is left waiting when the test ends.
  service.releaseAll("mapi/get_banners");
}

}  // namespace
}  // namespace tuttest
