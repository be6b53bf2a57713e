#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "album/VZAlbumMoveDelegate.h"
#include "lq/Forward.h"
#include "post/comments/VZCustomKeyBoardVCDelegate.h"
#include "post/detail/VZNewDetailViewControllerDelegate.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZLazyScrollView.h"
#include "ui/post/VZContentTabBarDelegate.h"

class VZActivityView;
class VZContentTabBar;
class VZCustomKeyBoardVC;
class VZShareData;
class VZSnsModel;
class VZpopView;
class VZNewDetailVC;
class VZPostDetailItem;
class VZPostService;
class VZUserInfoItem;
class VZUserService;

// The paged post detail: one page per post of `dataArray`, made when the user first comes near
// it, starting at `currentIndex`, with the action bar over the pages. It owns every action on
// the current post and writes the results back into that post's page.
class VZContentViewController : public VZBaseVC,
                                public VZLazyScrollViewDelegate,
                                public VZContentTabBarDelegate,
                                public VZNewDetailViewControllerDelegate,
                                public VZAlbumMoveDelegate,
                                public VZCustomKeyBoardVCDelegate,
                                public VZResultDelegate {
 public:
  ~VZContentViewController() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  // The back button: lets go of the pages and closes the pager.
  void goBack() override;

  // The page of post i, made on first use; nothing outside the list.
  std::shared_ptr<VZNewDetailVC> controllerAtIndex(int64_t index);
  void startCheckUserInfo();
  void setControllerTitle(const std::shared_ptr<kit::Object>& post);
  void newCheckUserInfo();
  void changeLikeState(bool liked, const std::string& postId);
  // A nick cut to its first 12 characters.
  static std::string shortNick(const std::optional<std::string>& nick);

  // Pager events.
  void lazyScrollView(VZLazyScrollView& view, uint64_t currentPageChanged) override;
  void lazyScrollViewDidEndDecelerating(VZLazyScrollView& view, uint64_t atPageIndex) override;
  // Action bar.
  void onContentLikeClick() override;
  void onContentDiscussClick() override;
  void onContentCollectClick() override;
  // The share sheet for the current post.
  void onContentShareClick() override;
  // The album chooser put the current post into an album.
  void moveCollectSuccess() override;
  // The navigation bar's menu: delete (one's own post) and report.
  void rightBtnClick();
  // Asks to confirm the delete of the current post, then deletes it.
  void detailrightBtnAction();
  void deleteCurrentPost();
  void report();
  // Page taps.
  void onDetailViewControllerUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onDetailViewControllerLikeViewHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onDetailViewControllerCommentHeaderClick(const std::shared_ptr<VZNewCommentItem>& comment) override;
  void onDetailViewcontrollerLikeViewListClick() override;
  void onDetailViewControllerTagClick(const std::string& tag) override;
  void onDetailViewControllerStoreClick(const std::shared_ptr<VZShopProfileItem>& shop) override;
  void onDetailViewControllerShareClick(const std::shared_ptr<VZNewPostDetail1Item>& post) override;
  void onDetailViewControllerFollowClick() override;
  void onDetailViewControllerMoreCommentClick() override;
  void onDetailViewControllerIndexClick(const std::shared_ptr<VZNewCommentItem>& comment) override;
  void onReplySecondaryCommentWith(const std::shared_ptr<VZNewCommentItem>& comment, int64_t index) override;
  void onReportCommentWith(const std::shared_ptr<VZNewCommentItem>& comment) override;
  void onDetailViewControllerImageClickWithImageArray(const std::vector<std::shared_ptr<VZImageItem>>& images,
                                                      int64_t index) override;
  // Composer results.
  bool sendCommentSuccessed() override;
  bool sendCommentFailedWithError(const std::optional<kit::Error>& error, const nlohmann::json& response) override;

  // Inputs.
  uint64_t currentIndex() const { return currentIndex_; }
  void setCurrentIndex(uint64_t value) { currentIndex_ = value; }
  bool isShowTabbar() const { return isShowTabbar_; }
  void setIsShowTabbar(bool value) { isShowTabbar_ = value; }
  const std::optional<std::string>& nick_name() const { return nick_name_; }
  void setNick_name(std::optional<std::string> value) { nick_name_ = std::move(value); }
  const std::vector<std::shared_ptr<VZPostDetailItem>>& dataArray() const { return dataArray_; }
  void setDataArray(std::vector<std::shared_ptr<VZPostDetailItem>> value) { dataArray_ = std::move(value); }
  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> value) { userInfo_ = std::move(value); }
  // State.
  const std::vector<std::shared_ptr<VZNewDetailVC>>& viewControllerArray() const { return viewControllerArray_; }
  int64_t lastIndex() const { return lastIndex_; }
  const std::shared_ptr<VZLazyScrollView>& lazyScrollView() const { return lazyScrollView_; }
  const std::shared_ptr<VZContentTabBar>& tabBar() const { return tabBar_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }
  // The menu while it is open.
  std::shared_ptr<VZpopView> popView() const { return popView_.lock(); }
  // The composer, the photo browser, the share sheet and its record while they are open.
  std::shared_ptr<VZCustomKeyBoardVC> composer() const { return composer_.lock(); }
  std::shared_ptr<lq::PhotoBrowser> photoBrowser() const { return photoBrowser_.lock(); }
  const std::shared_ptr<VZActivityView>& activityView() const { return activityView_; }
  const std::shared_ptr<VZShareData>& shareData() const { return shareData_; }
  const std::shared_ptr<VZNewCommentItem>& commentItem() const { return commentItem_; }
  int64_t child_index() const { return child_index_; }
  bool isSecondaryComment() const { return isSecondaryComment_; }
  // The current post is the signed-in user's own.
  bool isOwnPost() const;

 private:
  // The page of the current post, or nothing.
  std::shared_ptr<VZNewDetailVC> currentPage() const;
  std::optional<std::string> currentPostId() const;
  // A failure shown only while the pager is the visible screen of its navigation controller.
  void reportWhenVisible(const std::optional<kit::Error>& error, const nlohmann::json& response);
  // The checks before an action: the network and the session, in that order or the session
  // first; a check without a tip is skipped. False (with the tip, and the login screen for the
  // session) when a check fails.
  bool gate(const char* offlineTip, const char* loggedOutTip, bool sessionFirst = false);
  bool checkSession(const char* loggedOutTip);
  void setLikeIcon(bool liked);
  void setCollectIcon(bool collected);
  void enableLikeFor(const std::shared_ptr<VZUserInfoItem>& author);
  void addImageViewAnimation();
  // The composer for the current post with the prompt; a reply names the comment it answers.
  void openComposer(const std::string& prompt, const std::shared_ptr<VZNewCommentItem>& comment,
                    std::optional<int64_t> childIndex);
  void presentReport(int64_t type, const std::shared_ptr<VZNewCommentItem>& comment);
  // The share record of the current post, before any channel's rewrite.
  std::shared_ptr<VZShareData> shareRecord() const;
  void shareToChannel(int channel, const std::shared_ptr<VZNewPostDetail1Item>& post,
                      const std::shared_ptr<VZShareData>& record);

  uint64_t currentIndex_ = 0;
  bool isShowTabbar_ = false;
  std::optional<std::string> nick_name_;
  std::vector<std::shared_ptr<VZPostDetailItem>> dataArray_;
  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::vector<std::shared_ptr<VZNewDetailVC>> viewControllerArray_;
  int64_t lastIndex_ = 0;
  std::shared_ptr<VZLazyScrollView> lazyScrollView_;
  std::shared_ptr<VZContentTabBar> tabBar_;
  std::shared_ptr<VZPostService> postService_;
  std::shared_ptr<VZUserService> userService_;
  std::weak_ptr<VZpopView> popView_;
  std::weak_ptr<VZCustomKeyBoardVC> composer_;
  std::weak_ptr<lq::PhotoBrowser> photoBrowser_;
  std::shared_ptr<VZActivityView> activityView_;
  std::shared_ptr<VZShareData> shareData_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::shared_ptr<VZNewCommentItem> commentItem_;
  int64_t child_index_ = 0;
  bool isSecondaryComment_ = false;
};
