#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chat/VZBeginChatViewDelegate.h"
#include "lq/views/SwipeView.h"
#include "people/VZUserMessageCenterVC.h"
#include "post/comments/VZCustomKeyBoardVCDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"

class VZUserCommentItem;
class VZUserService;

// "我的消息": the tabs "聊天", "评论", "喜欢" and "系统消息" with unread badges over a swipe view of
// four pages, made when first shown; it opens on "系统消息". Arriving at a tab clears its badge
// and marks that kind read on the service; the unread chat count of the session follows the chat
// tab. It needs a signed-in user.
class VZUserMessageListVC : public VZBaseVC,
                            public selectedHeaderDelegate,
                            public lq::SwipeViewDataSource,
                            public lq::SwipeViewDelegate,
                            public VZUserMessageCenterDelegate,
                            public VZCustomKeyBoardVCDelegate,
                            public VZBeginChatViewDelegate {
 public:
  static constexpr const char* kUnreadChanged = "UnReadMesCountChanged";

  ~VZUserMessageListVC() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void createModel() override;
  void createHeaderView();
  void createSwipeView();
  // Asks for the unread counts and shows them as badges.
  void checkUserMessage() override;
  // A chat message arrived (on any thread): the chat badge or, on the chat tab, the session's count.
  void getNewChatNoti();
  // The arrival at the swipe view's current page.
  void arriveAtCurrentPage();

  int64_t numberOfItemsInSwipeView(lq::SwipeView&) override { return 4; }
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView&, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  void swipeViewDidEndDecelerating(lq::SwipeView&) override;
  void didSelectedItemIndex(long index) override;

  void onUserMessageCenterCommentImageClick(const std::shared_ptr<VZPostDetailItem>& post) override;
  void onUserMessageCenterCommentUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onUserMessageCenterCommentClick(const std::shared_ptr<VZUserCommentItem>& comment) override;
  void onUserMessageCenterLikeHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onUserMessageCenterLikePostClick(const std::vector<std::shared_ptr<VZUserCommentItem>>& likes,
                                        int64_t index) override;
  void onUserMessageCenterPrivateClick(const std::shared_ptr<VZUserCommentItem>& message) override;
  bool sendCommentSuccessed() override;
  bool sendCommentFailedWithError(const std::optional<kit::Error>& error, const nlohmann::json& response) override;
  void onBeginChatViewIndexClick(const RCConversationModel& conversation) override;

  int64_t pageIndex() const { return pageIndex_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& headerView() const { return headerView_; }
  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  const std::shared_ptr<kit::ViewController>& chatList() const { return chatList_; }
  const std::shared_ptr<VZUserMessageCenterVC>& commentList() const { return commentList_; }
  const std::shared_ptr<VZUserMessageCenterVC>& likeList() const { return likeList_; }
  const std::shared_ptr<VZUserMessageCenterVC>& privateList() const { return privateList_; }
  // The reply box last opened for a received comment.
  const std::shared_ptr<kit::ViewController>& replyComposer() const { return replyComposer_; }

 private:
  std::shared_ptr<VZUserMessageCenterVC> makeCenter(int type);
  void setChatBadge(int64_t count);
  int64_t pageIndex_ = 3;
  bool observingChats_ = false;
  std::shared_ptr<VZMyVoucherSelectHeader> headerView_;
  std::shared_ptr<lq::SwipeView> swipeView_;
  std::shared_ptr<kit::ViewController> chatList_;
  std::shared_ptr<VZUserMessageCenterVC> commentList_, likeList_, privateList_;
  std::shared_ptr<VZUserCommentItem> commtenItem_;
  std::shared_ptr<kit::ViewController> replyComposer_;
};
