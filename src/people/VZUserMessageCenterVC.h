#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "people/VZUserCommentCell.h"
#include "people/VZUserLikeCell.h"
#include "people/VZUserPrivateCell.h"
#include "ui/base/VZTableBaseVC.h"

class VZUserCommentItem;
class VZUserService;

// The owner of a message-centre page: told what was tapped. Every operation is optional.
class VZUserMessageCenterDelegate {
 public:
  virtual ~VZUserMessageCenterDelegate() = default;
  virtual void onUserMessageCenterCommentImageClick(const std::shared_ptr<VZPostDetailItem>& post) { (void)post; }
  virtual void onUserMessageCenterCommentUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
  virtual void onUserMessageCenterCommentClick(const std::shared_ptr<VZUserCommentItem>& comment) { (void)comment; }
  virtual void onUserMessageCenterLikeHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
  virtual void onUserMessageCenterLikePostClick(const std::vector<std::shared_ptr<VZUserCommentItem>>& likes,
                                                int64_t index) {
    (void)likes, (void)index;
  }
  virtual void onUserMessageCenterPrivateClick(const std::shared_ptr<VZUserCommentItem>& message) { (void)message; }
};

// One page of the message list: the comments (type 0), likes (1) or private messages (2) the
// signed-in user received, 15 a page with pull-to-refresh and load-more. Taps go to the delegate;
// a private message's avatar opens the writer's page itself. With message reminders off the page
// shows a tip and stays empty.
class VZUserMessageCenterVC : public VZTableBaseVC,
                              public VZUserCommentCellDelegate,
                              public VZUserLikeDelegate,
                              public VZUserPrivateCellDelegate {
 public:
  // Made with a back button, pull-to-refresh and load-more.
  void initWithUserMessageType(int type);
  ~VZUserMessageCenterVC() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;
  void reloadData() { loadData(); }
  void scrollToTop() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  void onCommentImageClick(const std::shared_ptr<VZPostDetailItem>& post) override;
  void onCommentUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void pushUserCenter(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onPrivateCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;

  int type() const { return type_; }
  std::shared_ptr<VZUserMessageCenterDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZUserMessageCenterDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZUserCommentItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }
  // The empty-state text of the page's kind.
  const char* emptyText() const;

 private:
  void request(bool loadMore);
  int type_ = 0;
  bool observing_ = false;
  std::weak_ptr<VZUserMessageCenterDelegate> delegate_;
  std::shared_ptr<VZUserService> userService_;
  std::vector<std::shared_ptr<VZUserCommentItem>> dataArray_;
};
