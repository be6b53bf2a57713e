// What another user's page does for the taps on its header and its shop block: follow or
// unfollow, the private conversation, and the openers of the details, likes, fans, follows and
// shop pages.
#include <nlohmann/json.hpp>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "people/VZOtherNewestViewController.h"
#include "people/VZOtherUserInfoVC.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "umeng/MobClick.h"

namespace {

// One row of the follow table, by the shown user's `follow_type`.
struct FollowRow {
  int64_t followType;  // 1 follow, 2 unfollow
  const char* event;
  const char* successTip;    // none: a silent reload
  const char* notification;  // none: nothing posted
  const char* failureTip;
  bool eventBeforeReload;  // the success event before the reload, or after it
};

// The state is used directly as the row index, so the order of the rows is the mapping. States 0
// and 1 send a follow, 2 and 3 an unfollow; the even ones show a tip and post a notification, the
// odd ones only reload. State 2, for example, sends type 2 and posts the cancel notification,
// while 4 or -1 gives null.
const FollowRow* followRow(int64_t state) {
  static const FollowRow rows[] = {
      {1, "follow_user", "关注成功", "FollowNotificationName", "关注失败", true},
      {1, "follow_user", nullptr, nullptr, "关注失败", false},
      {2, "unfollow_user", "取消关注成功", "CancelFollowSuccessNotifiactionName", "取消关注失败", false},
      {2, "unfollow_user", nullptr, nullptr, "取消关注失败", false},
  };
  return state >= 0 && state <= 3 ? &rows[state] : nullptr;
}

}  // namespace

void VZOtherNewestViewController::clickFellowOtherButton() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!gdm()->isLogin()) {
    showErrorTip(*this, "您还没有登录,只有登录之后才能关注别人哦!~");
    showLoginVC(false);
    return;
  }
  // A missing user or follow_type counts as state 0, the follow with a tip. A state outside the
  // table ends here, before any request or event.
  const auto* row = followRow(otherUserInforItem_ ? otherUserInforItem_->follow_type.value_or(0) : 0);
  if (!row) return;
  // The service is dereferenced on the next line without a check, so this call has to come first.
  createModel();
  // The request is described through these setters; the parameter object passed below is an empty
  // json value.
  userService_->setFollowId(userIdText());
  userService_->setFollowSourceType(1);
  userService_->setFollowType(row->followType);
  MobClick::event(row->event);
  // Held as a string so the callbacks can append "_success" or "_fail"; two plain char pointers
  // could not be joined with +. The row itself can be captured as a pointer because its table is
  // static and outlives the request.
  const std::string event = row->event;
  userService_->sendFeedFollowWithParameters(
      nlohmann::json(),
      kit::guard(weakSelf<VZOtherNewestViewController>(),
                 [this, row, event](const std::string&, const nlohmann::json&) {
                   // Only state 0 logs its success here; the other three rows log it after the
                   // reload has been started.
                   if (row->eventBeforeReload) MobClick::event(event + "_success");
                   if (row->successTip) showErrorTip(*this, row->successTip);
                   if (row->notification) kit::NotificationCenter::defaultCenter().post(row->notification);
                   // The new follow state is not written into the user here; the profile is
                   // requested again instead.
                   getUserInfor();
                   if (!row->eventBeforeReload) MobClick::event(event + "_success");
                 }),
      kit::guard(weakSelf<VZOtherNewestViewController>(),
                 [this, row, event](const std::optional<kit::Error>& error, const nlohmann::json& response) {
                   MobClick::event(event + "_fail");
                   showErrorTip(*this, row->failureTip);
                   showNetWrokError(error, response);
                 }));
}

void VZOtherNewestViewController::clickPostMessageButton() {
  if (!checkNetWorkAndLogin()) return;
  const std::string nick = otherUserInforItem_ ? otherUserInforItem_->user_nick().value_or("") : "";
  // The conversation id is the user id with an "s" in front, so user 57 gives "s57".
  pushVC(VZRoutes::chat(1, "s" + userIdText(), nick));
}

void VZOtherNewestViewController::clickHeaderImageView() {
  auto details = kit::make<VZOtherUserInfoVC>();
  details->initWithShowBackButton(true);
  // The details page shares this user object rather than getting a copy of it.
  details->setOtherUserInfo(otherUserInforItem_);
  pushVC(details);
}

void VZOtherNewestViewController::clickLikedButton() {
  pushVC(VZRoutes::userLikes(otherUserInforItem_, true));
}

void VZOtherNewestViewController::clickFansButton() {
  pushVC(VZRoutes::userFans(otherUserInforItem_, true));
}

void VZOtherNewestViewController::clickFellowButton() {
  pushVC(VZRoutes::userFollows(otherUserInforItem_, true));
}

// Without a user no page is opened. A missing store id or name is passed on as the text "(null)".
void VZOtherNewestViewController::shopTapGesture() {
  if (!otherUserInforItem_) return;
  pushVC(VZRoutes::myStore(otherUserInforItem_->store_id.value_or("(null)"),
                           otherUserInforItem_->store_name.value_or("(null)")));
}
