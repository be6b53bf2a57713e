/*
 * Declares a collection cell that wraps one post card and remembers the post it shows. The cell
 * owns the card by value and shares ownership of the post, while the delegate is held weakly.
 * Initialising builds the card, filling gives it a post and layout places it; reuse empties the
 * card but keeps the post until the next fill.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"
#include "ui/lists/VZPostCard.h"
#include "ui/lists/VZPostWaterFlowDelegate.h"

class VZPostDetailItem;

// The post card of the collection-view waterfalls (the picture lists, post search results): the
// feed's card (VZPostCard) on white, without the selection mode. The owner sizes it from the
// post's rowHeight, which follows the same height stack as the card.
class VZPostWaterFlowCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Called from initWithFrame. An override still has to build the card, since filling uses its
  // parts unchecked.
  virtual void setup();
  // A null post is ignored, and the cell keeps the one it had.
  virtual void fillPostWaterFlowData(const std::shared_ptr<VZPostDetailItem>& post);
  virtual void fillBottomView(const std::shared_ptr<VZPostDetailItem>& post);
  static double heightForTitle(const std::optional<std::string>& text);
  void onBottomTapped();
  void prepareForReuse() override;
  void layoutSubviews() override;

  // Null when no delegate was set or it no longer exists, so check the result before use.
  std::shared_ptr<VZPostWaterFlowDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPostWaterFlowDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZPostDetailItem>& postDetailItem() const { return postDetailItem_; }
  // This and the part getters below return null until setup has built the card.
  const std::shared_ptr<VZCustomImageView>& postImageView() const { return card_.postImageView(); }
  const std::shared_ptr<kit::ImageView>& baskImageView() const { return card_.baskImageView(); }
  const std::shared_ptr<kit::Label>& lblContent() const { return card_.lblContent(); }
  const std::shared_ptr<kit::ImageView>& likeImageView() const { return card_.likeImageView(); }
  const std::shared_ptr<kit::Label>& lblLikeNum() const { return card_.lblLikeNum(); }
  const std::shared_ptr<kit::Label>& lblCreateTime() const { return card_.lblCreateTime(); }
  const std::shared_ptr<kit::View>& lineView() const { return card_.lineView(); }
  const std::shared_ptr<kit::View>& bottomView() const { return card_.bottomView(); }
  const std::shared_ptr<kit::ImageView>& headImageView() const { return card_.headImageView(); }
  const std::shared_ptr<kit::Label>& lblUserName() const { return card_.lblUserName(); }

 private:
  std::shared_ptr<VZPostDetailItem> postDetailItem_;
  VZPostCard card_;
  std::weak_ptr<VZPostWaterFlowDelegate> delegate_;
};
