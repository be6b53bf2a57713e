/*
 * Declares the likes row as a view that keeps its own copy of the liker list and the two counts,
 * and reports taps to a delegate it does not own. The count setters change only the numbers; the
 * labels follow when one of the fill methods runs.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "ui/post/VZContentLikeViewDelegate.h"

class VZFansItem;

// The likes row of a post: "喜欢" and the count, a grey band with the first seven likers' round
// avatars and an arrow (or the line inviting the first like), then "评论" and the count. 116 high.
class VZContentLikeView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Can be called before a view exists, for sizing the space it will take.
  static double contentLikeViewHeight(const std::vector<std::shared_ptr<VZFansItem>>& likers);
  // Replaces the whole list and rebuilds the avatars; an empty list switches to the invitation
  // line.
  void fillLikeContent(const std::vector<std::shared_ptr<VZFansItem>>& likers);
  void fillCommentNum(int64_t count);
  void layoutSubviews() override;
  void addScrollViewContent();
  void onLikeBtnClick();
  void onUserLikeViewHeaderClick(kit::GestureRecognizer& tap);

  // Gives null when no delegate is set or it has been destroyed, so test the result before use.
  std::shared_ptr<VZContentLikeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZContentLikeViewDelegate> d) { delegate_ = std::move(d); }
  int64_t likeNum() const { return likeNum_; }
  void setLikeNum(int64_t n) { likeNum_ = n; }
  int64_t commentNum() const { return commentNum_; }
  void setCommentNum(int64_t n) { commentNum_ = n; }
  const std::shared_ptr<kit::Label>& lblLike() const { return lblLike_; }
  const std::shared_ptr<kit::Label>& lblLikeNum() const { return lblLikeNum_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::ScrollView>& likeScrollView() const { return likeScrollView_; }
  const std::shared_ptr<kit::ImageView>& likeRightView() const { return likeRightView_; }
  const std::shared_ptr<kit::Label>& lblComment() const { return lblComment_; }
  const std::shared_ptr<kit::Label>& lblCommentNum() const { return lblCommentNum_; }
  const std::shared_ptr<kit::Label>& lblNoLike() const { return lblNoLike_; }
  const std::vector<std::shared_ptr<VZFansItem>>& dataArray() const { return dataArray_; }

 private:
  std::weak_ptr<VZContentLikeViewDelegate> delegate_;
  int64_t likeNum_ = 0, commentNum_ = 0;
  std::shared_ptr<kit::Label> lblLike_, lblLikeNum_, lblComment_, lblCommentNum_, lblNoLike_;
  std::shared_ptr<kit::View> bottomView_;
  std::shared_ptr<kit::ScrollView> likeScrollView_;
  std::shared_ptr<kit::ImageView> likeRightView_;
  // Shares the liker records with the caller; avatar tags index into it.
  std::vector<std::shared_ptr<VZFansItem>> dataArray_;
  // Set once the strip has its tap recognizer, and not reset by later fills.
  bool stripTapAdded_ = false;
};
