#pragma once

#include <memory>
#include <vector>

#include "feed/VZTopicListCellDelegate.h"
#include "kit/Forward.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/TableViewCell.h"

class VZImageItem;
class VZPostDetailItem;

// A post of a topic's page as a list entry: round avatar and nick, the text in at most two lines,
// up to four small pictures, and the time and comment count. The topic page computes the row
// height with rowHeightForPost, the same stack as this layout.
class VZTopicListCell : public kit::TableViewCell, public kit::CollectionViewDataSource {
 public:
  static constexpr const char* kImageCellIdentifier = "topicListCollectionViewIdentifier";

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillTopicListCellWith(const std::shared_ptr<VZPostDetailItem>& post);
  void headerTap();
  void prepareForReuse() override;
  void layoutSubviews() override;

  // The text's height in a row of width w: measured in font 15 within w − 62; 38 over 32.
  static double textHeight(const std::shared_ptr<VZPostDetailItem>& post, double width);
  // 45 + text + 12, plus 51 + 12 with pictures, plus 12 + 13.
  static double rowHeightForPost(const std::shared_ptr<VZPostDetailItem>& post, double width);

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;

  std::shared_ptr<VZTopicListCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZTopicListCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZPostDetailItem>& postDetailItem() const { return postDetailItem_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }
  const std::shared_ptr<kit::ImageView>& headerImageView() const { return headerImageView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::CollectionView>& showImageCV() const { return showImageCV_; }
  const std::vector<std::shared_ptr<VZImageItem>>& imageArray() const { return imageArray_; }
  const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<kit::Label>& commentNumberLabel() const { return commentNumberLabel_; }

 private:
  std::shared_ptr<VZPostDetailItem> postDetailItem_;
  std::shared_ptr<kit::View> lineView_;
  std::shared_ptr<kit::ImageView> headerImageView_, commentImageView_;
  std::shared_ptr<kit::Label> nameLabel_, titleLabel_, timeLabel_, commentNumberLabel_;
  std::shared_ptr<kit::CollectionViewFlowLayout> flowLayout_;
  std::shared_ptr<kit::CollectionView> showImageCV_;
  std::vector<std::shared_ptr<VZImageItem>> imageArray_;
  std::weak_ptr<VZTopicListCellDelegate> delegate_;
};
