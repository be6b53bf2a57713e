#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionViewCell.h"
#include "ui/lists/VZPostWaterFlowDelegate.h"

class VZCustomImageView;
class VZPostDetailItem;

// The post card of the collection-view waterfalls (the picture lists, post search results): the
// feed card without the selection mode. The owner sizes it from the post's rowHeight, which
// follows the same height stack as this layout.
class VZPostWaterFlowCell : public kit::CollectionViewCell {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  virtual void setup();
  virtual void fillPostWaterFlowData(const std::shared_ptr<VZPostDetailItem>& post);
  virtual void fillBottomView(const std::shared_ptr<VZPostDetailItem>& post);
  static double heightForTitle(const std::optional<std::string>& text);
  void onBottomTapped();
  void prepareForReuse() override;
  void layoutSubviews() override;

  std::shared_ptr<VZPostWaterFlowDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPostWaterFlowDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZPostDetailItem>& postDetailItem() const { return postDetailItem_; }
  const std::shared_ptr<VZCustomImageView>& postImageView() const { return postImageView_; }
  const std::shared_ptr<kit::ImageView>& baskImageView() const { return baskImageView_; }
  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }
  const std::shared_ptr<kit::ImageView>& likeImageView() const { return likeImageView_; }
  const std::shared_ptr<kit::Label>& lblLikeNum() const { return lblLikeNum_; }
  const std::shared_ptr<kit::Label>& lblCreateTime() const { return lblCreateTime_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }
  const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
  const std::shared_ptr<kit::ImageView>& headImageView() const { return headImageView_; }
  const std::shared_ptr<kit::Label>& lblUserName() const { return lblUserName_; }

 private:
  std::shared_ptr<VZPostDetailItem> postDetailItem_;
  std::shared_ptr<VZCustomImageView> postImageView_;
  std::shared_ptr<kit::ImageView> baskImageView_, likeImageView_, headImageView_;
  std::shared_ptr<kit::Label> lblContent_, lblLikeNum_, lblCreateTime_, lblUserName_;
  std::shared_ptr<kit::View> lineView_, bottomView_;
  std::weak_ptr<VZPostWaterFlowDelegate> delegate_;
};
