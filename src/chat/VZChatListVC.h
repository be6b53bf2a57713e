#pragma once

#include <memory>
#include <vector>

#include "chat/VZBeginChatViewDelegate.h"
#include "rongcloud/RCIMTypes.h"
#include "ui/base/VZTableBaseVC.h"

class VZUserService;

// The user's private conversations, the first page of the message list: the messaging client's
// stored conversations, without those with herself ("s" + own id) or with her own shop ("b" + own
// id), one VZChatCell each. A pull reloads the list; a tap on a row whose party is known opens
// its chat page on the parent screen's navigation stack.
class VZChatListVC : public VZTableBaseVC {
 public:
  static constexpr double kRowHeight = 60;

  void createModel() override;
  void viewDidLoad() override;
  void startRefresh() override;
  void loadData() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t) override;
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.01; }
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  const std::vector<RCConversation>& dataList() const { return dataList_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

  // Kept for the message list, which hands itself over when it makes the page.
  std::shared_ptr<VZBeginChatViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZBeginChatViewDelegate> d) { delegate_ = std::move(d); }

 private:
  std::shared_ptr<VZUserService> userService_;
  std::vector<RCConversation> dataList_;
  std::weak_ptr<VZBeginChatViewDelegate> delegate_;
};
