// The tutorial page's follow button, video playback, recommended tutorial and linked goods.
#include <cmath>
#include <numbers>
#include <random>

#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "service/VZHomeService.h"
#include "service/VZInterface.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "tutorial/VZMoviePlayerViewController.h"
#include "ui/VZRoutes.h"
#include "ui/base/VZTPNVController.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// Notifications are matched by name, so these strings must stay identical to the ones observers
// register with.
constexpr const char* kFollowSuccess = "FollowNotificationName";
constexpr const char* kCancelFollowSuccess = "CancelFollowSuccessNotifiactionName";

}  // namespace

// Following the author.

void VZDetailImageTextViewController::fellowButtonAction() {
  // States 0 and 1 lead to a follow, 2 and 3 to an unfollow, and a missing state counts as 0. Any
  // other value ends the tap without a request. The connection is checked first, then the login,
  // then that an author is loaded.
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!checkLogin("您还没有登录,只有登录之后才能关注别人哦!~")) return;
  const auto user = imageTextItem_ ? imageTextItem_->user_info : nullptr;
  if (!user) return;
  const int64_t state = user->follow_type.value_or(0);
  if (state < 0 || state > 3) return;
  const bool follow = state <= 1;
  auto users = userService();
  // The follow service takes its arguments through setters, so all three must be set before the
  // send call, which itself is given no parameters. The type is 1 to follow and 2 to unfollow.
  users->setFollowId(lq::convert::describe(user->user_id));
  users->setFollowSourceType(1);
  users->setFollowType(follow ? 1 : 2);
  MobClick::event(follow ? "follow_user" : "unfollow_user");
  // The answer reaches the page even when it was closed meanwhile.
  auto self = this->self<VZDetailImageTextViewController>();
  // The callbacks hold the user record itself, so the answer updates the author who was tapped
  // even if the page has loaded another tutorial since.
  users->sendFeedFollowWithParameters(
      nullptr,
      [self, user, follow](const std::string&, const json&) {
        if (follow) {
          self->setFollowImages(2);
          // The record is updated before the notification is posted, so an observer that reads it
          // already sees the new state. The unfollow branch keeps the same order.
          user->follow_type = 2;
          MobClick::event("follow_user_success");
          kit::NotificationCenter::defaultCenter().post(kFollowSuccess);
          showErrorTip(*self, "关注成功");
        } else {
          MobClick::event("unfollow_user_success");
          self->setFollowImages(0);
          user->follow_type = 0;
          kit::NotificationCenter::defaultCenter().post(kCancelFollowSuccess);
          showErrorTip(*self, "取消关注成功");
        }
      },
      [self, follow, state](const std::optional<kit::Error>&, const json&) {
        // A failure leaves follow_type and the button images alone, so the next tap tries the same
        // action again.
        MobClick::event(follow ? "follow_user_fail" : "unfollow_user_fail");
        showErrorTip(*self, state == 1 ? "操作失败" : "关注失败");
      });
}

// The video.

void VZDetailImageTextViewController::videoButtonAction(const kit::View& sender) {
  // Maps the tapped view's tag to an entry in videoArray: tag kFirstVideoTag + 1 plays the second
  // video. Tags outside the list are ignored before any player is touched.
  if (!imageTextItem_) return;
  const int64_t at = sender.tag() - kFirstVideoTag;
  const auto& videos = imageTextItem_->videoArray;
  if (!vzindex::within(videos, at)) return;
  const auto& video = videos[static_cast<size_t>(at)];
  // Drops the page's references to the previous container and player before new ones are made, so
  // the page holds one pair at a time.
  tpnc_.reset();
  player_.reset();
  player_ = kit::make<VZMoviePlayerViewController>();
  player_->init();
  auto nav = kit::make<VZTPNVController>();
  nav->initWithRootViewController(player_);
  tpnc_ = nav;
  const auto& movie = player_->moviePlayer();
  movie->setMovieSourceType(kit::MovieSourceType::File);
  movie->setContentURL(video ? video->videoUrl.value_or("") : "");
  movie->setControlStyle(kit::MovieControlStyle::Fullscreen);
  // Presented from the root tab bar controller when there is one, with this page as the fallback.
  if (auto root = VZRoutes::rootTabBarController())
    root->presentViewController(tpnc_, true);
  else
    presentViewController(tpnc_, true);
  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<VZDetailImageTextViewController>();
  // Registered for this movie object alone, so another player finishing does not dismiss this one.
  // It is added for each playback and removed again in movieFinishedCallBack.
  center.addObserver(this, kit::kMoviePlayerPlaybackDidFinishNotification,
                     kit::guard(weak, [this](const kit::Notification& n) { movieFinishedCallBack(n); }), movie.get());
  // The orientation observer is not tied to one movie, so the flag keeps it to a single
  // registration; without it, a second video would make each turn run the animation twice.
  if (!observesOrientation_) {
    observesOrientation_ = true;
    center.addObserver(this, VZTPNVController::kNotificationOrientationChange,
                       kit::guard(weak, [this](const kit::Notification&) { orientationDidChange(); }));
  }
}

// Turns the movie picture itself to follow the device, in two steps: an animation to the new
// frame, centre and rotation, then a correction if the picture ends up past the left edge.
void VZDetailImageTextViewController::orientationDidChange() {
  if (!player_) return;
  const auto picture = player_->moviePlayer()->view();
  const auto bounds = kit::Screen::main().bounds();
  const kit::Point centre{bounds.size.width / 2, bounds.size.height / 2};
  double rotation = 0;
  bool portrait = false;
  switch (kit::Device::current().orientation()) {
    case kit::DeviceOrientation::Portrait:
      portrait = true;
      break;
    case kit::DeviceOrientation::PortraitUpsideDown:
      rotation = std::numbers::pi;
      break;
    case kit::DeviceOrientation::LandscapeLeft:
      rotation = std::numbers::pi / 2;
      break;
    case kit::DeviceOrientation::LandscapeRight:
      rotation = 3 * std::numbers::pi / 2;
      break;
    // Any other orientation, such as lying flat, keeps rotation 0 and portrait false, so the
    // picture goes to the upright, full-screen frame.
    default:
      break;
  }
  // Swapped sides are used only on a turn to portrait, and not when the last recorded orientation
  // was 2. On a 375 by 667 screen the frame is then 667 by 375.
  const bool exchange = portrait && lastOrientation_ != 2;
  std::weak_ptr<kit::View> weakPicture = picture;
  auto weak = weakSelf<VZDetailImageTextViewController>();
  kit::View::animateWithDuration(
      0.3,
      [picture, exchange, bounds, centre, rotation] {
        const auto now = kit::Screen::main().bounds().size;
        // The order counts: the frame is set while the previous rotation is still applied, then
        // the centre, and the new rotation comes last.
        picture->setFrame(exchange ? kit::Rect{0, 0, now.height, now.width} : bounds);
        picture->setCenter(centre);
        picture->setTransform(kit::AffineTransform::rotation(rotation));
      },
      kit::guard(weak, [this, weakPicture, centre](bool) {
        // Recorded only after the animation, so the swap decision above compares against the
        // orientation of the previous turn.
        lastOrientation_ = static_cast<int64_t>(kit::Device::current().orientation());
        auto view = weakPicture.lock();
        // A 375 by 667 picture given a quarter turn about x = 187.5 is 667 wide, so its left edge
        // lies at 187.5 - 333.5 = -146. Such a negative edge starts the second animation, which
        // fits the frame to the screen.
        if (!view || view->frame().origin.x >= 0) return;
        kit::View::animateWithDuration(0.3, [weakPicture, centre] {
          if (auto v = weakPicture.lock()) {
            v->setFrame(kit::Screen::main().bounds());
            v->setCenter(centre);
          }
        });
      }));
}

void VZDetailImageTextViewController::movieFinishedCallBack(const kit::Notification& notification) {
  // Removes the observer for the sending movie only, so the orientation observer stays registered.
  // The player and its container are not cleared here; the next video replaces them.
  kit::NotificationCenter::defaultCenter().removeObserver(this, kit::kMoviePlayerPlaybackDidFinishNotification,
                                                          notification.sender);
  if (tpnc_) tpnc_->dismissViewControllerAnimated(true);
}

// The recommendation.

void VZDetailImageTextViewController::getRecommendInfo() {
  // The engine is static, so it is seeded once and then continues its sequence from page to page.
  // The remainder picks one of pages 0 to 9; a draw of 1234567 asks for page "7", and with a page
  // size of 1 that is a single tutorial.
  static std::mt19937 engine{std::random_device{}()};
  const json parameters = {{"page_index", std::to_string(static_cast<uint32_t>(engine()) % 10)},
                           {"page_size", "1"},
                           {"banner_type", "slide"}};
  // A strong reference: the page stays alive until the request's callbacks are released, so they
  // can use it without a check.
  auto self = this->self<VZDetailImageTextViewController>();
  homeService_->getBoutiqueRecommend(
      parameters,
      [self](const std::string&, const std::shared_ptr<VZBannerItem>& item) {
        self->recommendItem_ = item;
        self->fillRecommendInfo();
      },
      [self](const std::optional<kit::Error>& error, const json& response) {
        self->reportWhenTutorialOnTop(error, response);
      });
}

void VZDetailImageTextViewController::fillRecommendInfo() {
  // Needs both the data and the labels, so a call made before either exists changes nothing.
  if (!recommendItem_ || !recommendTitleLabel_) return;
  recommendTitleLabel_->setText(recommendItem_->title.value_or(""));
  recommendTimeLabel_->setText(VZTimeParser::shareInstance()->parserTime(recommendItem_->create_time) + "发布");
  if (recommendItem_->image_list.empty()) return;
  const auto& first = recommendItem_->image_list.front();
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
  // The address is the configured base, the image id and a size suffix, so id "ab12" ends in
  // "ab12_100_100". An empty image list has already returned above, leaving just the title and
  // time filled.
  imageWithUrlStr(recommendImageView_, base + (first ? first->imageid().value_or("(null)") : "(null)") + "_100_100",
                  nullptr);
  // Only this banner type gets the play mark, a 47-point button centred on the picture; in a
  // 100-point square it starts at (100 - 47) / 2 = 26.5.
  if (recommendItem_->banner_type != "slide_4") return;
  const auto size = recommendImageView_->bounds().size;
  auto mark = vzfeed::child<kit::Button>(recommendImageView_, {(size.width - 47) / 2, (size.height - 47) / 2, 47, 47});
  mark->setImage(resourceImage("3tagDetailVideo@2x", "png"), kit::ControlStateNormal);
}

void VZDetailImageTextViewController::recommendAction() {
  // Before a recommendation arrived there is no tutorial to open.
  if (!recommendItem_) return;
  const auto& id = recommendItem_->jump_id;
  pushVC(VZRoutes::tutorial(lq::convert::describe(id), true));
}

// Linked goods.

void VZDetailImageTextViewController::urlTapActionWithUrlString(const std::optional<std::string>& url) {
  // The web page is wrapped in a navigation controller of its own because it is presented over the
  // app instead of being pushed. If the route gives no page, nothing opens.
  auto page =
      VZRoutes::webPage(VZRoutes::WebPageOptions{.url = url.value_or("(null)"), .showShare = true, .isPresent = true});
  if (!page) return;
  auto holder = kit::make<kit::NavigationController>();
  holder->initWithRootViewController(page);
  if (auto root = VZRoutes::rootTabBarController())
    root->presentViewController(holder, true);
  else
    presentViewController(holder, true);
}
