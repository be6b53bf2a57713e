/*
 * Holds the state of one tutorial screen and the entry points through which its bars, cells, share
 * model and notifications call back. The opener sets the id, the title and the tab bar flag first;
 * viewDidLoad then builds the fixed views and hands the id to loadDetailData. Answers are stored
 * in members before the views are filled from them, so later steps read the page's own state. Many
 * views depend on loaded data and stay null until then, which is why methods such as
 * setUserLikeView test for them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "album/VZAlbumMoveDelegate.h"
#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "post/comments/VZCustomKeyBoardVCDelegate.h"
#include "post/comments/VZDetailCommentDelegate.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/post/VZCommentFirstLevelCellDelegate.h"
#include "ui/post/VZContenTagViewDelegate.h"
#include "ui/post/VZContentLikeViewDelegate.h"
#include "ui/post/VZContentTabBarDelegate.h"

// Forward declarations are enough here, because the header uses these classes only through shared
// pointers. A source file that calls their members has to include the full headers.
class VZActivityView;
class VZBannerItem;
class VZContentLikeView;
class VZContentTabBar;
class VZContentTagView;
class VZFansItem;
class VZHomeService;
class VZImageTextItem;
class VZMoviePlayerViewController;
class VZNewCommentItem;
class VZPostService;
class VZShareData;
class VZSnsModel;
class VZUserService;

// The tutorial page: one image-and-text tutorial laid out as an article (author strip, title,
// source, its blocks and a recommended tutorial), then its likers and its newest comments, with
// the bar of like, comment, collect and share at its foot. It loads in a chain: the tutorial,
// then (from the layout) the recommendation and the likers, then the comments.
class VZDetailImageTextViewController : public VZBaseVC,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate,
                                        public VZContentTabBarDelegate,
                                        public VZContentLikeViewDelegate,
                                        public VZContenTagViewDelegate,
                                        public VZCommentFirstLevelCellDelegate,
                                        public VZDetailCommentDelegate,
                                        public VZCustomKeyBoardVCDelegate,
                                        public VZAlbumMoveDelegate,
                                        public VZResultDelegate {
 public:
  // Reuse identifiers have to differ between kinds of row, or the table could hand back a recycled
  // cell of the wrong class.
  static constexpr const char* kEmptyCommentIdentifier = "DetailImagetableViewCell";
  static constexpr const char* kFloorIdentifier = "DetailFirstCellReuse";
  static constexpr const char* kMoreIdentifier = "DetailImageindexIdentifier";
  // index_ starts from this value and viewDidLoad puts it back; videoIndex_ restarts at 0 instead
  // of at kFirstVideoTag.
  static constexpr int64_t kFirstPictureTag = 100;
  static constexpr int64_t kFirstVideoTag = 200;

  ~VZDetailImageTextViewController() override;
  // Also makes the services through createModel, so it has to run before the view loads and the
  // first request goes out.
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  void createModel() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // Rotation is allowed in general; supportedInterfaceOrientations then narrows it to landscape on
  // an iPad and portrait elsewhere.
  bool shouldAutorotate() const override { return true; }
  unsigned supportedInterfaceOrientations() const override;
  // Pops the page, first bringing back the tab bar if setIsShowTabbar(true) was called.
  void goBack() override;

  // Loading and the likers.
  void initContentView();
  // Starts the page's loading chain and makes postId the page's id. An empty postId is ignored.
  void loadDetailData(const std::optional<std::string>& postId);
  // Loads the likers for the first layout. Success and failure both reach setUserLikeView, so the
  // comments follow in either case.
  void getUserLike();
  // Needs contentView_ and contentLikeView_ to exist, and ends by calling getComment.
  void setUserLikeView(const std::vector<std::shared_ptr<VZFansItem>>& likers);
  // The lighter reload: it updates the number and the likers in the existing row and moves
  // nothing.
  void getUserActionLike();
  void setUsrActionLike(const std::vector<std::shared_ptr<VZFansItem>>& likers);
  // The target of the hide pop-up notification that viewDidLoad subscribes to; its body is empty.
  void hideVZPopupView();

  // The article.
  void setContentByDate(const std::shared_ptr<VZImageTextItem>& item);
  double setOwnContentView(double y, double width, const std::shared_ptr<kit::View>& onView);
  // Static, as the result depends on the arguments alone and no page is needed to measure a text.
  static double heightForString(const std::string& text, double fontSize, double width);
  void setUserView(const std::shared_ptr<VZImageTextItem>& item);
  void onUserHeaderBtnClick();
  void setOnUserHeaderClick(const std::shared_ptr<VZImageTextItem>& item);

  // Comments.
  void getComment();
  void tryGetComment();
  void setUserComment();
  // The height of a floor row, the empty row or the more row of a page W points wide.
  static double commentRowHeight(const std::vector<std::shared_ptr<VZNewCommentItem>>& comments, size_t row,
                                 double width);
  static double commentTableHeight(const std::vector<std::shared_ptr<VZNewCommentItem>>& comments, double width);
  void onContentDiscussClick() override;
  bool sendCommentSuccessed() override;
  bool sendCommentFailedWithError(const std::optional<kit::Error>& error, const nlohmann::json& response) override;
  void commentCellHeaderTapWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) override;
  void replySecondaryCommentWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment, int64_t index) override;
  void reportOfCommentFirstLevelWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) override;
  bool onDetailBottomBtnClick(const std::shared_ptr<VZNewCommentItem>& comment) override;
  void replySuccess();
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  // Likes, sharing, collecting and the picture viewer.
  void onContentLikeClick() override;
  void onContentCollectClick() override;
  void onContentShareClick() override;
  void changeLikeStatus();
  void changeLikeState(bool liked);
  void addImageViewAnimation();
  void onLikeListClick() override;
  void onLikeViewHeaerClick(const std::shared_ptr<VZUserInfoItem>& user) override;
  void onHeaderClick(const std::shared_ptr<VZUserInfoItem>& user);
  // A tapped tag and a tapped place have no effect on this page; the empty bodies answer the
  // delegate calls.
  void onTagTapped(const std::string&) override {}
  void onPlaceClick() override {}
  void moveCollectSuccess() override;
  void onImageTapped(const kit::View& tapped);
  // This one and ShareToWXFailed are reached through the notifications observed in viewDidLoad,
  // not through a direct call from the share model.
  void ShareToWX();
  void ShareToWXFailed();
  bool onPublishFailed(int64_t site, const std::string& errorMessage) override;
  bool onPublishFinished(int64_t site) override;
  bool onShareCallBack(int64_t site, int64_t code) override;
  // What a share of the loaded tutorial sends.
  std::shared_ptr<VZShareData> shareRecord() const;

  // Author, video, recommendation and linked goods.
  void fellowButtonAction();
  void videoButtonAction(const kit::View& sender);
  void orientationDidChange();
  void movieFinishedCallBack(const kit::Notification& notification);
  void getRecommendInfo();
  void fillRecommendInfo();
  void recommendAction();
  void urlTapActionWithUrlString(const std::optional<std::string>& url);

  // Properties.
  const std::optional<std::string>& jumpId() const { return jumpId_; }
  // Set it before the view loads, since viewDidLoad reads it to start the first request. A later
  // change reloads nothing by itself, but the next request for likers uses the new id.
  void setJumpId(std::optional<std::string> value) { jumpId_ = std::move(value); }
  bool isShowTabbar() const { return isShowTabbar_; }
  // Read in goBack. With the default false, leaving the page does not bring the tab bar back.
  void setIsShowTabbar(bool value) { isShowTabbar_ = value; }
  const std::optional<std::string>& baseTitle() const { return baseTitle_; }
  // Read anew at every appearance and disappearance for the analytics name. Changing it while the
  // page is shown makes the end name differ from the begin name.
  void setBaseTitle(std::optional<std::string> value) { baseTitle_ = std::move(value); }
  const std::shared_ptr<VZImageTextItem>& imageTextItem() const { return imageTextItem_; }
  const std::shared_ptr<VZHomeService>& homeService() const { return homeService_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }
  int64_t likeNum() const { return likeNum_; }
  int32_t commentNum() const { return commentNum_; }
  bool isLiked() const { return isLiked_; }
  // Refers to the page's own vector, which the next successful load of likers replaces; copy it to
  // keep the list.
  const std::vector<std::shared_ptr<VZFansItem>>& likeUserArray() const { return likeUserArray_; }
  const std::vector<std::shared_ptr<VZNewCommentItem>>& commentArray() const { return commentArray_; }
  double contentViewHeight() const { return contentViewHeight_; }
  const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
  // Already running when initContentView returns, before the first request is sent.
  const std::shared_ptr<kit::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
  const std::shared_ptr<kit::View>& totalView() const { return totalView_; }
  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<VZContentLikeView>& contentLikeView() const { return contentLikeView_; }
  const std::shared_ptr<VZContentTabBar>& tabBar() const { return tabBar_; }
  // May be null. The destructor clears this table's delegate and data source, so a caller that
  // keeps the table does not keep a link to the page.
  const std::shared_ptr<kit::TableView>& commentTableView() const { return commentTableView_; }
  const std::shared_ptr<VZContentTagView>& tagView() const { return tagView_; }
  const std::shared_ptr<kit::View>& userInfoView() const { return userInfoView_; }
  const std::shared_ptr<kit::ImageView>& userHeader() const { return userHeader_; }
  const std::shared_ptr<kit::Label>& userNameLabel() const { return userNameLabel_; }
  const std::shared_ptr<kit::Label>& userSignatureLabel() const { return userSignatureLabel_; }
  const std::shared_ptr<kit::Button>& fellowButton() const { return fellowButton_; }
  const std::shared_ptr<kit::View>& recommendView() const { return recommendView_; }
  const std::shared_ptr<kit::Label>& recommendTitleLabel() const { return recommendTitleLabel_; }
  const std::shared_ptr<kit::ImageView>& recommendImageView() const { return recommendImageView_; }
  const std::shared_ptr<VZBannerItem>& recommendItem() const { return recommendItem_; }
  const std::shared_ptr<VZActivityView>& activityView() const { return activityView_; }
  const std::shared_ptr<VZMoviePlayerViewController>& player() const { return player_; }
  const std::shared_ptr<kit::NavigationController>& tpnc() const { return tpnc_; }
  int64_t lastOrientation() const { return lastOrientation_; }
  const std::shared_ptr<VZNewCommentItem>& commentItem() const { return commentItem_; }
  int64_t child_index() const { return child_index_; }
  bool isSecondaryComment() const { return isSecondaryComment_; }
  // Replaces the service that createModel made, so call it after initWithNibName and before the
  // request that should use it.
  void setPostServiceForTests(std::shared_ptr<VZPostService> s) { postService_ = std::move(s); }

 private:
  // Whether a tutorial page is the visible screen of this page's navigation controller.
  bool tutorialOnTop() const;
  // Drops the error silently when some other kind of screen is visible, so a late failure doesn't
  // put a message over it.
  void reportWhenTutorialOnTop(const std::optional<kit::Error>& error, const nlohmann::json& response);
  // The network test, then the login test, each stopping with its tip; null tips skip a test.
  bool gate(const char* offlineTip, const char* loggedOutTip);
  bool checkLogin(const char* loggedOutTip);
  void openComposer(const std::string& placeHolder, const std::shared_ptr<VZNewCommentItem>& floor,
                    std::optional<int64_t> childIndex);
  void fillComments(const std::vector<std::shared_ptr<VZNewCommentItem>>& comments);
  void requestComments(bool retryOnFailure);
  // The first page of likers to `filled`, or the failure to `failed`; both keep the page alive
  // until they ran.
  void requestLikers(
      std::function<void(VZDetailImageTextViewController&)> filled,
      std::function<void(VZDetailImageTextViewController&, const std::optional<kit::Error>&, const nlohmann::json&)>
          failed);
  void setLikeImage(bool liked);
  void setFollowImages(int64_t followType);
  // The class named inside the parameter is declared in the surrounding global namespace, not as a
  // nested class of the page.
  double layoutBlock(const std::shared_ptr<class VZImageTextDetailItem>& block, double y, double cw);
  void addBuyView(const std::shared_ptr<kit::View>& onView, const kit::Rect& frame,
                  const std::shared_ptr<class VZUrlOfDetailTextItem>& item);
  void buildRecommendBox(double y, double cw);

  // The key of both the tutorial request and the likers request; while it is empty, neither is
  // sent.
  std::optional<std::string> jumpId_;
  bool isShowTabbar_ = false;
  std::optional<std::string> baseTitle_;
  std::shared_ptr<VZImageTextItem> imageTextItem_;
  std::shared_ptr<VZHomeService> homeService_;
  // Also replaceable through setPostServiceForTests.
  std::shared_ptr<VZPostService> postService_;
  // The shared instance, not a model of this page's own. It gets the page as a weak delegate in
  // viewDidLoad.
  std::shared_ptr<VZSnsModel> snsModel_;
  // Kept apart from likeUserArray_, which holds just the first page of likers, so its size can't
  // stand for the total. With 300 likes and 20 likers loaded, the row still has to show 300.
  int64_t likeNum_ = 0;
  int32_t commentNum_ = 0;
  bool isLiked_ = false;
  // Replaced as a whole by a successful request and left alone by a failed one, so the likes row
  // can be filled again from the earlier list.
  std::vector<std::shared_ptr<VZFansItem>> likeUserArray_;
  std::vector<std::shared_ptr<VZNewCommentItem>> commentArray_;
  int64_t index_ = kFirstPictureTag;
  int64_t videoIndex_ = 0;
  double contentViewHeight_ = 0;
  // Made in viewDidLoad through initContentView, so it is null until the view has loaded.
  // setUserLikeView sets its content height from totalView_.
  std::shared_ptr<kit::ScrollView> scrollView_;
  std::shared_ptr<kit::ActivityIndicatorView> activityIndicator_;
  // Neither is made by initContentView. setUserLikeView tests contentView_ alone and then uses
  // totalView_ directly, so totalView_ must exist whenever contentView_ does.
  std::shared_ptr<kit::View> totalView_, contentView_;
  std::shared_ptr<kit::Label> titleLabel_;
  // Null until the row has been built; setUserLikeView and setUsrActionLike both return early in
  // that case.
  std::shared_ptr<VZContentLikeView> contentLikeView_;
  // The page owns the bar, while the bar is handed a weak pointer back, so the two don't keep each
  // other alive.
  std::shared_ptr<VZContentTabBar> tabBar_;
  // The destructor tests it for null, because a page can close before a comment table exists.
  std::shared_ptr<kit::TableView> commentTableView_;
  std::shared_ptr<VZContentTagView> tagView_;
  std::shared_ptr<kit::View> userInfoView_;
  std::shared_ptr<kit::ImageView> userHeader_;
  std::shared_ptr<kit::Label> userNameLabel_, userSignatureLabel_;
  std::shared_ptr<kit::Button> fellowButton_;
  std::shared_ptr<kit::View> recommendView_;
  std::shared_ptr<kit::Label> recommendTitleLabel_, recommendTimeLabel_;
  std::shared_ptr<kit::ImageView> recommendImageView_;
  std::shared_ptr<VZBannerItem> recommendItem_;
  std::shared_ptr<VZActivityView> activityView_;
  std::shared_ptr<VZMoviePlayerViewController> player_;
  std::shared_ptr<kit::NavigationController> tpnc_;
  int64_t lastOrientation_ = 0;
  bool observesOrientation_ = false;
  std::shared_ptr<VZNewCommentItem> commentItem_;
  int64_t child_index_ = 0;
  bool isSecondaryComment_ = false;
};
