#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "post/detail/VZContentPostViewDelegate.h"
#include "post/detail/VZContentUserInfoViewDelegate.h"
#include "post/detail/VZNewDetailViewControllerDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/post/VZCommentFirstLevelCellDelegate.h"
#include "ui/post/VZContenTagViewDelegate.h"
#include "ui/post/VZContentLikeViewDelegate.h"

class VZContentLikeView;
class VZContentPostView;
class VZContentTagView;
class VZContentUserInfoView;
class VZDetailContentView;
class VZFansItem;
class VZImageItem;
class VZNewCommentItem;
class VZNewPostDetail1Item;
class VZPostDetailItem;
class VZPostService;

// One page of the post pager: the author bar, the text, the pictures, the tags or shop (or the
// evaluation of a share-order post), the likes row and the first ten comments, one under the other
// in one scroll view. It loads in a chain, each step on a later turn of the main loop: the post,
// then its likers, then its comments. Taps go to the delegate (the pager).
class VZNewDetailVC : public VZBaseVC,
                      public kit::TableViewDataSource,
                      public kit::TableViewDelegate,
                      public VZContentUserInfoViewDelegate,
                      public VZContentPostViewDelegate,
                      public VZContenTagViewDelegate,
                      public VZContentLikeViewDelegate,
                      public VZCommentFirstLevelCellDelegate {
 public:
  static constexpr const char* kNoCommentIdentifier = "NoCommentTableViewCell";
  static constexpr const char* kFloorIdentifier = "firstCellReuse";
  static constexpr const char* kMoreIdentifier = "indexIdentifier";

  ~VZNewDetailVC() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;

  // The chain.
  void initCustomPostView();
  void getPostBaseInfo();
  void checkPostInfo();
  void setUserInfoContent();
  void setContent();
  void setPostImage();
  void setTagViewContent();
  void setUserLikeViweContent();
  void setUserLikeInfo();
  void setUserComment();
  void setUserCommentContent();
  // What the pager calls after its own actions.
  void setUserLikeAction();
  void setUserDiffentLike();
  // Asks for the post's likers: an answer keeps them and then runs `answered`; a failure runs
  // `failed`. Neither runs once the page is gone.
  void requestLikers(void (VZNewDetailVC::*answered)(),
                     std::function<void(const std::optional<kit::Error>&, const nlohmann::json&)> failed);
  void setUserFollowBtn();
  // The comment block's height in a page of width w.
  static double commentBlockHeight(const std::vector<std::shared_ptr<VZNewCommentItem>>& comments, double width);

  // Subview delegates.
  void onContentUserFollowBtnClick() override;
  void onContentuserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onPostImageSelected(int64_t index) override;
  void onTagTapped(const std::string& tag) override;
  void onPlaceClick() override;
  void onShareClick() override;
  void onLikeListClick() override;
  void onLikeViewHeaerClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void commentCellHeaderTapWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) override;
  void replySecondaryCommentWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment, int64_t index) override;
  void reportOfCommentFirstLevelWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) override;

  // The comment table.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  // Properties.
  const std::shared_ptr<VZPostDetailItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZPostDetailItem> item) { item_ = std::move(item); }
  std::shared_ptr<VZNewDetailViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZNewDetailViewControllerDelegate> d) { delegate_ = std::move(d); }
  int64_t currentIndex() const { return currentIndex_; }
  void setCurrentIndex(int64_t i) { currentIndex_ = i; }
  const std::shared_ptr<VZNewPostDetail1Item>& detailObject() const { return detailObject_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }
  const std::vector<std::shared_ptr<VZNewCommentItem>>& postCommentArray() const { return postCommentArray_; }
  int64_t likeNum() const { return likeNum_; }
  void setLikeNum(int64_t n) { likeNum_ = n; }
  int64_t commentNum() const { return commentNum_; }
  void setCommentNum(int64_t n) { commentNum_ = n; }
  bool isLiked() const { return isLiked_; }
  void setIsLiked(bool v) { isLiked_ = v; }
  bool isCollected() const { return isCollected_; }
  void setIsCollected(bool v) { isCollected_ = v; }
  bool isFollow() const { return isFollow_; }
  void setIsFollow(bool v) { isFollow_ = v; }
  const std::shared_ptr<kit::ScrollView>& rootScrollView() const { return rootScrollView_; }
  const std::shared_ptr<VZContentUserInfoView>& userInfoView() const { return userInfoView_; }
  const std::shared_ptr<VZDetailContentView>& contentView() const { return contentView_; }
  const std::shared_ptr<VZContentPostView>& postView() const { return postView_; }
  const std::shared_ptr<VZContentTagView>& tagView() const { return tagView_; }
  const std::shared_ptr<VZContentLikeView>& likeView() const { return likeView_; }
  const std::shared_ptr<kit::TableView>& postCommentView() const { return postCommentView_; }

 private:
  // Runs a step of the chain on a later turn of the main loop.
  void schedule(void (VZNewDetailVC::*step)());
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void setContentSizeBelow(double bottom);

  std::shared_ptr<VZPostDetailItem> item_;
  std::weak_ptr<VZNewDetailViewControllerDelegate> delegate_;
  int64_t currentIndex_ = 0;
  std::shared_ptr<VZNewPostDetail1Item> detailObject_;
  std::shared_ptr<VZPostService> postService_;
  std::vector<std::shared_ptr<VZImageItem>> postImageArray_;
  std::vector<std::shared_ptr<VZFansItem>> postLikeArray_;
  std::vector<std::shared_ptr<VZNewCommentItem>> postCommentArray_;
  int64_t likeNum_ = 0, commentNum_ = 0;
  bool isLiked_ = false, isCollected_ = false, isFollow_ = false;
  std::shared_ptr<kit::ScrollView> rootScrollView_;
  std::shared_ptr<VZContentUserInfoView> userInfoView_;
  std::shared_ptr<VZDetailContentView> contentView_;
  std::shared_ptr<VZContentPostView> postView_;
  std::shared_ptr<VZContentTagView> tagView_;
  std::shared_ptr<VZContentLikeView> likeView_;
  std::shared_ptr<kit::TableView> postCommentView_;
};
