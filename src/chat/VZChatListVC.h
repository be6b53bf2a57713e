#pragma once

#include <memory>

#include "chat/VZBeginChatViewDelegate.h"
#include "ui/base/VZTableBaseVC.h"

// The user's chat conversations, the first page of the message list: a list screen with a
// pull-to-refresh header, rows of 60 points. A tapped conversation goes to the delegate, which
// opens its chat page. The chat area fills the rows from the messaging client.
class VZChatListVC : public VZTableBaseVC {
 public:
  void viewDidLoad() override;
  void startRefresh() override;
  void loadData() override;

  std::shared_ptr<VZBeginChatViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZBeginChatViewDelegate> d) { delegate_ = std::move(d); }

 private:
  std::weak_ptr<VZBeginChatViewDelegate> delegate_;
};
