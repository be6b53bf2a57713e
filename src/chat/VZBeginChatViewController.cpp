/*
 * Sets up a list of private conversations, makes itself the messaging kit's receive delegate and
 * connects when a user token exists. Taps go out through the weakly held delegate, while incoming
 * message notifications are filtered and then passed to the base class on the main run loop.
 */
#include "chat/VZBeginChatViewController.h"

#include <typeinfo>

#include "chat/VZChatViewController.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/core/Guard.h"
#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/views/View.h"
#include "rongcloud/RCIM.h"
#include "service/session/GlobalDataModel.h"

namespace {
constexpr int64_t kTitleColour = 0xFF4770;
}  // namespace

void VZBeginChatViewController::viewDidLoad() {
  RCConversationListViewController::viewDidLoad();
  setTitle("消息中心");
  auto footer = kit::make<kit::View>();
  footer->initWithFrame({});
  conversationListTableView()->setTableFooterView(footer);
  setDisplayConversationTypes({ConversationType_PRIVATE});
  setCollectionConversationType({ConversationType_PRIVATE});
  gdm_ = GlobalDataModel::sharedInstance();
  RCIM::sharedRCIM()->setReceiveMessageDelegate(
      std::static_pointer_cast<RCIMReceiveMessageDelegate>(weakSelf<VZBeginChatViewController>().lock()));
  // Without a usable token no connection is tried. The callbacks are empty, so the screen does not
  // react to how the attempt ends.
  if (VZStringUtil::shareInstance()->isNONil(gdm_->user_token())) {
    RCIM::sharedRCIM()->connectWithToken(
        *gdm_->user_token(), [](const std::string&) {}, [](int) {}, [] {});
  }
}

void VZBeginChatViewController::viewWillAppear(bool animated) {
  RCConversationListViewController::viewWillAppear(animated);
  VZChatViewController::applyBarLook(*this, kTitleColour);
}

void VZBeginChatViewController::viewDidAppear(bool animated) {
  RCConversationListViewController::viewDidAppear(animated);
  refreshConversationTableViewIfNeeded();
}

void VZBeginChatViewController::viewWillDisappear(bool animated) {
  RCConversationListViewController::viewWillDisappear(animated);
  // The same look is applied on leaving as on appearing.
  VZChatViewController::applyBarLook(*this, kTitleColour);
}

void VZBeginChatViewController::onSelectedTableRow(int, const RCConversationModel& model, const kit::IndexPath&) {
  // The delegate is held weakly: once it is gone, a tap does nothing.
  if (auto d = delegate()) d->onBeginChatViewIndexClick(model);
}

void VZBeginChatViewController::didReceiveMessageNotification(const kit::Notification& notification) {
  // Stays null when the notification carries no RCMessage; such a notification still reaches the
  // base class below.
  const RCMessage* message = notification.objectAs<RCMessage>();
  const RCMessageContent* content = message ? message->content.get() : nullptr;
  // Compares the exact type, so a derived message class would not match. Contact notifications
  // stop here in either case, and the log line only marks those that were not sent as system
  // messages.
  if (content && typeid(*content) == typeid(RCContactNotificationMessage)) {
    if (message->conversationType != ConversationType_SYSTEM) kit::logInfo("好友消息要发系统消息！！！");
    return;
  }
  // The notification is captured by value because the block runs after this method has returned.
  kit::RunLoop::main().post(kit::guard(weakSelf<VZBeginChatViewController>(), [this, notification] {
    RCConversationListViewController::didReceiveMessageNotification(notification);
  }));
}
