#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "lq/views/WaterfallGridView.h"
#include "ui/feed/VZFeedCellDelegate.h"
#include "ui/lists/VZPostCard.h"

class VZCustomImageView;
class VZImageItem;
class VZPostDetailItem;

// The post cell of the waterfall feed: the post card (VZPostCard: picture with the share-order
// badge, the text, likes and time, a hairline and the author bar) and, in selection mode, a check
// mark over the picture. Its layout follows the post's height stack (VZPostDetailItem), so the
// card fills the row reserved for it.
class VZFeedCell : public lq::WaterfallGridCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Builds the subviews; once per cell.
  virtual void setUp();
  void fillCellWithObject(lq::WaterfallGridView& grid, const std::shared_ptr<kit::Object>& object,
                          int64_t index) override;
  virtual void fillBottomView(const std::shared_ptr<kit::Object>& object);
  void prepareForReuse() override;
  void layoutSubviews() override;

  static double rowHeightForObject(const std::shared_ptr<kit::Object>& object, double columnWidth);
  static double heightForImage(const VZImageItem* image, double columnWidth);
  static double heightForTitle(const std::optional<std::string>& text, double columnWidth);

  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected);
  bool isUnSelected() const { return isUnSelected_; }
  void setIsUnSelected(bool chosen);
  // The author bar's tap.
  void onBottomTapped();

  std::shared_ptr<VZFeedCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZFeedCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZPostDetailItem>& postDetailItem() const { return postDetailItem_; }
  const std::shared_ptr<VZCustomImageView>& postImageView() const { return card_.postImageView(); }
  const std::shared_ptr<kit::ImageView>& baskImageView() const { return card_.baskImageView(); }
  const std::shared_ptr<kit::Label>& lblContent() const { return card_.lblContent(); }
  const std::shared_ptr<kit::ImageView>& likeImageView() const { return card_.likeImageView(); }
  const std::shared_ptr<kit::Label>& lblLikeNum() const { return card_.lblLikeNum(); }
  const std::shared_ptr<kit::Label>& lblCreateTime() const { return card_.lblCreateTime(); }
  const std::shared_ptr<kit::ImageView>& selectView() const { return selectView_; }
  const std::shared_ptr<kit::View>& lineView() const { return card_.lineView(); }
  const std::shared_ptr<kit::View>& bottomView() const { return card_.bottomView(); }
  const std::shared_ptr<kit::ImageView>& headImageView() const { return card_.headImageView(); }
  const std::shared_ptr<kit::Label>& lblUserName() const { return card_.lblUserName(); }

 private:
  std::shared_ptr<VZPostDetailItem> postDetailItem_;
  std::shared_ptr<kit::Object> itemObject_;
  VZPostCard card_;
  std::shared_ptr<kit::ImageView> selectView_;
  bool isSelected_ = false, isUnSelected_ = false;
  std::weak_ptr<VZFeedCellDelegate> delegate_;
};
