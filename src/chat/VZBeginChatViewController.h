#pragma once

#include <memory>
#include <vector>

#include "chat/VZBeginChatViewDelegate.h"
#include "rongcloud/RCConversationListViewController.h"

class GlobalDataModel;

// A conversation list on the messaging kit's own list screen, "消息中心": private conversations
// only; while it exists it is the kit's receive hook (and counts nothing); a tapped conversation
// goes to the delegate. Nothing in the application opens it today.
class VZBeginChatViewController : public RCConversationListViewController, public RCIMReceiveMessageDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  bool showCustomEmptyBackView() override { return false; }
  void onRCIMReceiveMessage(const RCMessage&, int) override {}
  void onSelectedTableRow(int conversationModelType, const RCConversationModel& model,
                          const kit::IndexPath& indexPath) override;
  void didReceiveMessageNotification(const kit::Notification& notification) override;

  const std::shared_ptr<GlobalDataModel>& gdm() const { return gdm_; }
  std::shared_ptr<VZBeginChatViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZBeginChatViewDelegate> d) { delegate_ = std::move(d); }

 private:
  std::shared_ptr<GlobalDataModel> gdm_;
  std::weak_ptr<VZBeginChatViewDelegate> delegate_;
};
