/*
 * Builds the page of one post as a chain of steps, each placing its block under the frame of the
 * one before: author, text, pictures, tags, likers, comments. Layout steps queue their successor
 * on the main run loop, while the answers for the post, the likers and the comments resume the
 * chain where it waits for the network. A step therefore depends on the frames and on
 * detailObject_ left by earlier ones, and changing their order breaks the positions. Taps in the
 * blocks are passed on to the delegate, and the lists kept here supply the comment table and the
 * picture browser.
 */
#include "post/detail/VZNewDetailVC.h"

#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Device.h"
#include "post/comments/VZCommentFloors.h"
#include "post/detail/VZContentPostView.h"
#include "post/detail/VZContentUserInfoView.h"
#include "post/detail/VZDetailContentView.h"
#include "post/service/VZPostService.h"
#include "service/VZServices.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/post/VZCommentFirstLevelCell.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZContentTagView.h"
#include "ui/post/VZNewDetailCommentCell.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

// Block height, row heights and cells must all be computed from this one look. The table does not
// scroll by itself, so heights that disagree would cut off its last rows or leave a gap.
constexpr vzcommentfloors::Look kFloorsLook{VZNewDetailVC::kNoCommentIdentifier,
                                            VZNewDetailVC::kFloorIdentifier,
                                            VZNewDetailVC::kMoreIdentifier,
                                            50,
                                            "3tagbaseLine",
                                            14};

}  // namespace

VZNewDetailVC::~VZNewDetailVC() {
  // The table does not exist when the view was never loaded or the post is a slide.
  if (postCommentView_) {
    postCommentView_->setDelegate({});
    postCommentView_->setDataSource({});
  }
  postCommentArray_.clear();
}

// Has to run before getPostBaseInfo, which uses postService_ without testing it.
void VZNewDetailVC::createModel() {
  vzservices::madeOnce(postService_);
  postImageArray_.clear();
  postLikeArray_.clear();
  postCommentArray_.clear();
}

void VZNewDetailVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  if (item_ && item_->post_type == "slide") {
    // Image-and-text posts are shown by another screen: this page stays empty, and the pager's
    // loading panel comes down as it would for a loaded post.
    hidLoadingView(*this);
    // Leaving here means none of the subviews exist. Methods that can be called later on such a
    // page, like setUserFollowBtn and setUserDiffentLike, test their view first for that reason.
    return;
  }
  initCustomPostView();
}

VZBaseVC::PageAppearance VZNewDetailVC::pageAppearance() const {
  return {"进入详情页面", "离开详情页面", TabBarOnAppear::Hidden};
}

// Runs the step in a later turn of the main run loop, after the current one has returned. A step
// may thus queue its successor on its first line and still finish its own frames before the
// successor reads them. The guard drops the step when the page is gone by then, which is why
// capturing this is acceptable.
void VZNewDetailVC::schedule(void (VZNewDetailVC::*step)()) {
  kit::RunLoop::main().post(kit::guard(weakSelf<VZNewDetailVC>(), [this, step] { (this->*step)(); }));
}

void VZNewDetailVC::initCustomPostView() {
  const auto size = view()->bounds().size;
  rootScrollView_ = vzfeed::child<kit::ScrollView>(view(), {0, 0, size.width, size.height - 40});
  if (!vzsystem::isSystem7OrLater()) rootScrollView_->setContentInset({0, 0, 49, 0});
  rootScrollView_->setBackgroundColor(kit::Color::clearColor());
  rootScrollView_->setShowsHorizontalScrollIndicator(false);
  rootScrollView_->setShowsVerticalScrollIndicator(false);
  rootScrollView_->setBounces(true);
  // The page owns these views, so they get weak pointers back to it and form no ownership cycle.
  rootScrollView_->setDelegate(weakSelf<VZNewDetailVC>());
  userInfoView_ = vzfeed::child<VZContentUserInfoView>(rootScrollView_);
  userInfoView_->setBackgroundColor(kit::Color::whiteColor());
  userInfoView_->setDelegate(weakSelf<VZNewDetailVC>());
  contentView_ = vzfeed::child<VZDetailContentView>(rootScrollView_);
  contentView_->setBackgroundColor(kit::Color::whiteColor());
  postView_ = vzfeed::child<VZContentPostView>(rootScrollView_);
  postView_->setBackgroundColor(kit::Color::whiteColor());
  postView_->setDelegate(weakSelf<VZNewDetailVC>());
  tagView_ = vzfeed::child<VZContentTagView>(rootScrollView_);
  tagView_->setBackgroundColor(kit::Color::whiteColor());
  tagView_->setDelegate(weakSelf<VZNewDetailVC>());
  likeView_ = vzfeed::child<VZContentLikeView>(rootScrollView_);
  likeView_->setBackgroundColor(kit::Color::whiteColor());
  likeView_->setDelegate(weakSelf<VZNewDetailVC>());
  postCommentView_ =
      vzcells::table({}, kit::TableViewStyle::Plain, weakSelf<VZNewDetailVC>(), weakSelf<VZNewDetailVC>());
  postCommentView_->setShowsVerticalScrollIndicator(false);
  postCommentView_->setShowsHorizontalScrollIndicator(false);
  // The table is given the full height of its rows in setUserCommentContent, and the outer scroll
  // view moves it together with the other blocks.
  postCommentView_->setScrollEnabled(false);
  postCommentView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  postCommentView_->setBackgroundColor(kit::Color::clearColor());
  rootScrollView_->addSubview(postCommentView_);
  schedule(&VZNewDetailVC::getPostBaseInfo);
}

void VZNewDetailVC::reportFailure(const std::optional<kit::Error>& error, const json& response) {
  // The page lives inside the pager without a navigation controller of its own: its failures are
  // shown through the base screen's error display directly.
  showNetWrokError(error, response);
}

// Starts the chain: a successful answer is stored first and then laid out through checkPostInfo.
// The loading panel comes down on every way out, be it no id, success or failure. An answer that
// carries no post leaves the page blank without an error.
void VZNewDetailVC::getPostBaseInfo() {
  const auto id = item_ && item_->post_id ? std::optional<std::string>(std::to_string(*item_->post_id)) : std::nullopt;
  if (!VZStringUtil::shareInstance()->isNONil(id)) {
    // No post to load: the pager's loading panel must not stay up.
    hidLoadingView(*this);
    return;
  }
  auto weak = weakSelf<VZNewDetailVC>();
  postService_->sendGetPostDetailWithDictionary(
      {{"post_id", *id}},
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<VZNewPostDetail1Item>& post) {
                   detailObject_ = post;
                   checkPostInfo();
                   hidLoadingView(*this);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        showNetWrokError(error, response);
      }));
}

void VZNewDetailVC::checkPostInfo() {
  if (detailObject_) setUserInfoContent();
}

void VZNewDetailVC::setUserInfoContent() {
  const double w = view()->bounds().size.width;
  // From iOS 7 on the first block starts 64 points down, and since later blocks hang on the frame
  // above them, they all inherit the offset. There the author block ends at 64 + 66 = 130, which
  // is where the text begins.
  userInfoView_->setFrame({0, vzsystem::isSystem7OrLater() ? 64.0 : 0.0, w, 66});
  userInfoView_->fillUserInfo(detailObject_->user_info);
  setContent();
}

void VZNewDetailVC::setContent() {
  // Queued, not called: setPostImage reads the frame of contentView_, which is set only at the end
  // of this method.
  schedule(&VZNewDetailVC::setPostImage);
  const auto& post = *detailObject_;
  likeNum_ = post.like_num.value_or(0);
  commentNum_ = post.comment_num.value_or(0);
  isCollected_ = post.has_collected;
  isLiked_ = post.isLiked.value_or(0) != 0;
  const auto& user = post.user_info;
  const std::string follow = user && user->follow_type ? std::to_string(*user->follow_type) : "";
  // Types 0 and 1 count as not following, 2 and 3 as following, and a logged-out reader follows
  // nobody. For a signed-in reader, a missing or different type leaves isFollow_ as it was.
  if (!gdm()->isLogin() || follow == "0" || follow == "1")
    isFollow_ = false;
  else if (follow == "2" || follow == "3")
    isFollow_ = true;
  const auto util = VZStringUtil::shareInstance();
  auto text = post.title;
  // Without a title the topic title takes its place. A post of another type than "topic" with both
  // shows them on two lines: "Spring" and "Red nails" give "Spring", a line break, "Red nails".
  // Topic posts are left out of that, as VZDetailContentView adds their topic line itself. The
  // second branch is reached with a usable topic title only when the title is usable too, so the
  // dereference of text holds.
  if (!util->isNONil(text) && util->isNONil(post.topic_title))
    text = post.topic_title;
  else if (post.post_type != "topic" && util->isNONil(post.topic_title))
    text = *post.topic_title + "\n" + *text;  // the post's title, on its own line above its text
  const double h = VZDetailContentView::heightForDetailContent(text, detailObject_);
  const double w = view()->bounds().size.width;
  const double top = userInfoView_->frame().maxY();
  if (h != 0) {
    // The extra 20 points pay for the 12 above the labels, the 4 between topic line and text, and
    // what remains below. A plain text measured at 36 gets a block of 56 and starts at 12, which
    // leaves 8 under it.
    contentView_->setFrame({0, top, w, h + 20});
    contentView_->fillDetailContent(text, detailObject_);
  } else {
    // With nothing to show, a strip of 12 points still separates the author from the pictures.
    contentView_->setFrame({0, top, w, 12});
  }
}

// Called as each block is placed, so the part already built can be scrolled while the rest is
// still loading.
void VZNewDetailVC::setContentSizeBelow(double bottom) {
  rootScrollView_->setContentSize({view()->bounds().size.width, bottom});
}

void VZNewDetailVC::setPostImage() {
  schedule(&VZNewDetailVC::setTagViewContent);
  postImageArray_.clear();
  // A picture without a positive size cannot be shown (its height divides by its width): it is
  // left out, so the block, the tap indices and the browser's records agree.
  auto add = [this](const std::shared_ptr<VZImageItem>& image) {
    if (VZContentPostView::hasSize(image.get())) postImageArray_.push_back(image);
  };
  // Posts of type "post" keep their picture in a field of its own; the other types use the list.
  if (detailObject_->post_type == "post") {
    if (detailObject_->postImageItem) add(detailObject_->postImageItem);
  } else {
    for (const auto& image : detailObject_->imageArray) add(image);
  }
  const double w = view()->bounds().size.width;
  // The height is computed from the filtered list that is also handed to the view, so the block
  // has room for exactly the pictures it shows.
  postView_->setFrame({0, contentView_->frame().maxY(), w, VZContentPostView::getAllPostImageHeight(postImageArray_)});
  postView_->fillObject(postImageArray_);
  setContentSizeBelow(postView_->frame().maxY());
}

void VZNewDetailVC::setTagViewContent() {
  schedule(&VZNewDetailVC::setUserLikeViweContent);
  const double t = VZContentTagView::detailTagViewHeight(detailObject_);
  const double w = view()->bounds().size.width;
  const double bottom = postView_->frame().maxY();
  // An empty tag block gets no height and no gap, so the next block closes up to the pictures.
  // With pictures ending at 500 and tags 30 high, the block spans 510 to 540 and the scroll area
  // ends at 545; without tags it sits at 500 and the area ends at 505.
  tagView_->setFrame(t != 0 ? kit::Rect{0, bottom + 10, w, t} : kit::Rect{0, bottom, w, 0});
  tagView_->fillDetailTagItem(detailObject_);
  setContentSizeBelow(tagView_->frame().maxY() + 5);
}

void VZNewDetailVC::setUserLikeViweContent() {
  // Without a post id the chain ends here, and neither likers nor comments are requested.
  if (!item_ || !item_->post_id) return;
  requestLikers(&VZNewDetailVC::setUserLikeInfo, [this](const std::optional<kit::Error>& error, const json& response) {
    // The likes row stays unbuilt; the comments are still loaded.
    const double w = view()->bounds().size.width;
    // Even an unbuilt row needs a frame, because the comment table is placed under its lower edge.
    likeView_->setFrame({0, tagView_->frame().maxY(), w, 0});
    reportFailure(error, response);
    schedule(&VZNewDetailVC::setUserComment);
  });
}

// Serves both the first load and the refresh after a like; the caller chooses what follows by
// passing the step. The new list is stored before that step runs, and a failure leaves the old
// list in place. Callers must have checked item_ and its post id, which are dereferenced here
// untested.
void VZNewDetailVC::requestLikers(void (VZNewDetailVC::*answered)(),
                                  std::function<void(const std::optional<kit::Error>&, const json&)> failed) {
  auto weak = weakSelf<VZNewDetailVC>();
  postService_->sendGetPostLikeListWithDictionary(
      {{"post_id", *item_->post_id}}, false,
      kit::guard(weak,
                 [this, answered](const std::string&, const VZPostService::FansList& likers) {
                   postLikeArray_ = likers;
                   (this->*answered)();
                 }),
      kit::guard(weak, std::move(failed)));
}

void VZNewDetailVC::setUserLikeInfo() {
  // Runs after this method returns, when the row has the frame that the comment table hangs on.
  schedule(&VZNewDetailVC::setUserComment);
  likeView_->setLikeNum(likeNum_);
  likeView_->setCommentNum(commentNum_);
  likeView_->fillLikeContent(postLikeArray_);
  const double l = VZContentLikeView::contentLikeViewHeight(postLikeArray_);
  const double w = view()->bounds().size.width;
  const double bottom = tagView_->frame().maxY();
  // Follows the rule of the tag block: 10 points of gap with likers, neither gap nor height
  // without.
  likeView_->setFrame(l != 0 ? kit::Rect{0, bottom + 10, w, l} : kit::Rect{0, bottom, w, 0});
  setContentSizeBelow(likeView_->frame().maxY() + 5);
}

// Puts the current commentNum_ on the likes row before asking for the list, so the count does not
// wait for the network. If the request fails, the comments and table already there stay and the
// error is shown.
void VZNewDetailVC::setUserComment() {
  if (!likeView_) return;
  likeView_->fillCommentNum(commentNum_);
  if (!item_ || !item_->post_id) return;
  auto weak = weakSelf<VZNewDetailVC>();
  postService_->sendGetPostCommentListWithDictionary(
      {{"post_id", *item_->post_id}, {"is_new", "1"}}, false,
      kit::guard(weak,
                 [this](const std::string&, const VZPostService::CommentList& comments) {
                   postCommentArray_ = comments;
                   setUserCommentContent();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        reportFailure(error, response);
      }));
}

double VZNewDetailVC::commentBlockHeight(const std::vector<std::shared_ptr<VZNewCommentItem>>& comments, double width) {
  return vzcommentfloors::blockHeight(comments, width, kFloorsLook);
}

void VZNewDetailVC::setUserCommentContent() {
  const double w = view()->bounds().size.width;
  // The table is sized for all its rows at the width that is also used for the single row heights,
  // and its lower edge closes the scroll area.
  postCommentView_->setFrame({0, likeView_->frame().maxY(), w, commentBlockHeight(postCommentArray_, w)});
  postCommentView_->reloadData();
  setContentSizeBelow(postCommentView_->frame().maxY() + 5);
}

// Draws the button from isFollow_ alone, so the flag has to be set before the call.
void VZNewDetailVC::setUserFollowBtn() {
  if (!userInfoView_) return;
  const auto& button = userInfoView_->followBtn();
  if (isFollow_) {
    button->setImage(kit::Image::imageNamed("3tagDetailFellowed.png"), kit::ControlStateNormal);
  } else {
    button->setImage(kit::Image::imageNamed("3tagDetailFellowNormal.png"), kit::ControlStateNormal);
    button->setImage(kit::Image::imageNamed("3tagDetailFellowHit.png"), kit::ControlStateHighlighted);
  }
}

// Fetches the likers again without touching the comments. postService_ is tested here too, since
// the call does not come from the loading chain.
void VZNewDetailVC::setUserLikeAction() {
  if (!item_ || !item_->post_id || !postService_) return;
  requestLikers(&VZNewDetailVC::setUserDiffentLike,
                [this](const std::optional<kit::Error>& error, const json& response) {
                  // On failure the row is still redrawn, with the current likeNum_ over the list
                  // held from before, and then the error is shown.
                  setUserDiffentLike();
                  reportFailure(error, response);
                });
}

// Redraws within the existing frame. The row is not resized here, so the comments below it keep
// their place.
void VZNewDetailVC::setUserDiffentLike() {
  if (!likeView_) return;
  likeView_->setLikeNum(likeNum_);
  likeView_->fillLikeContent(postLikeArray_);
}

// Subview taps, forwarded to the pager.

void VZNewDetailVC::onContentUserFollowBtnClick() {
  // delegate() is taken into a local that holds it during the call; without a delegate the tap is
  // dropped, as in the other forwarding methods.
  if (auto d = delegate()) d->onDetailViewControllerFollowClick();
}

void VZNewDetailVC::onContentuserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  if (auto d = delegate()) d->onDetailViewControllerUserHeaderClick(user);
}

void VZNewDetailVC::onPostImageSelected(int64_t index) {
  // The index counts within the filtered postImageArray_, not the post's own list, so the two have
  // to be passed on together.
  if (auto d = delegate()) d->onDetailViewControllerImageClickWithImageArray(postImageArray_, index);
}

void VZNewDetailVC::onTagTapped(const std::string& tag) {
  if (auto d = delegate()) d->onDetailViewControllerTagClick(tag);
}

void VZNewDetailVC::onPlaceClick() {
  // There is no place to open until the post has loaded. The shop record itself is passed on
  // untested.
  if (auto d = delegate(); d && detailObject_) d->onDetailViewControllerStoreClick(detailObject_->shopProfileItem);
}

void VZNewDetailVC::onShareClick() {
  if (auto d = delegate()) d->onDetailViewControllerShareClick(detailObject_);
}

void VZNewDetailVC::onLikeListClick() {
  if (auto d = delegate()) d->onDetailViewcontrollerLikeViewListClick();
}

void VZNewDetailVC::onLikeViewHeaerClick(const std::shared_ptr<VZUserInfoItem>&) {}

void VZNewDetailVC::commentCellHeaderTapWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) {
  if (auto d = delegate()) d->onDetailViewControllerCommentHeaderClick(comment);
}

void VZNewDetailVC::replySecondaryCommentWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment,
                                                         int64_t index) {
  if (auto d = delegate()) d->onReplySecondaryCommentWith(comment, index);
}

void VZNewDetailVC::reportOfCommentFirstLevelWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) {
  if (auto d = delegate()) d->onReportCommentWith(comment);
}

// The comment table.

int64_t VZNewDetailVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return vzcommentfloors::rowCount(postCommentArray_);
}

std::shared_ptr<kit::TableViewCell> VZNewDetailVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                         const kit::IndexPath& ip) {
  return vzcommentfloors::cell(table, ip.row, postCommentArray_, view()->bounds().size.width, kFloorsLook,
                               weakSelf<VZNewDetailVC>());
}

std::optional<double> VZNewDetailVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // A negative row has to be answered before the cast below, which would turn -1 into a huge
  // index.
  if (ip.row < 0) return postCommentArray_.empty() ? kFloorsLook.emptyHeight : 0.0;
  return vzcommentfloors::rowHeight(postCommentArray_, static_cast<size_t>(ip.row), view()->bounds().size.width,
                                    kFloorsLook);
}

void VZNewDetailVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // With no comments there is nothing to reply to, so a tap on the table does nothing.
  if (postCommentArray_.empty()) return;
  auto d = delegate();
  if (!d) return;
  // Rows count from 0, so the row numbered kShownFloors comes just after the last shown floor and
  // opens the full comment list. This has to be tested before the lookup below, as a longer list
  // does hold a comment at that index, and the tap would reach it instead.
  if (ip.row >= static_cast<int64_t>(vzcommentfloors::kShownFloors)) {
    d->onDetailViewControllerMoreCommentClick();
    return;
  }
  if (!vzindex::within(postCommentArray_, ip.row)) return;
  const auto& comment = postCommentArray_[static_cast<size_t>(ip.row)];
  // Null entries and comments that VZCommentFirstLevelCell does not count as visible ignore the
  // tap.
  if (comment && VZCommentFirstLevelCell::isVisible(*comment)) d->onDetailViewControllerIndexClick(comment);
}
