#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZFeedItem;
class VZImageItem;
class VZShopProfileItem;
class VZUserInfoItem;

// Told of a tap on a follow-feed row's avatar: the user or the shop the entry comes from.
class VZMyFollowCellDelegate {
 public:
  virtual ~VZMyFollowCellDelegate() = default;
  virtual void onFollowCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
  virtual void onFollowCellShopHeaderClick(const std::shared_ptr<VZShopProfileItem>& shop) { (void)shop; }
};

// The row of the follow feed, one class for every kind of entry: the source's avatar and name,
// the entry's text, one picture at the half width or a grid of up to nine thumbnails, a bottom
// row with the counts and the time, and a hairline. Its height comes from the entry alone.
class VZMyFollowCell : public kit::TableViewCell {
 public:
  static constexpr size_t kSlots = 9;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void prepareForReuse() override;
  void fillFollowCellItem(const std::shared_ptr<VZFeedItem>& item);
  void layoutSubviews() override;
  void onHeaderClick();
  // Readies the slot's picture view, puts it in the cell and starts loading the address.
  std::shared_ptr<kit::ImageView> createImageViewWithUrl(const std::string& url, size_t index);

  // The row height of an entry, laid out as the cell lays it out.
  static double getFollowCellHeight(const std::shared_ptr<VZFeedItem>& item);
  // The height of one picture shown at the half width, in its proportions; a picture without a
  // usable width is shown square.
  static double getImageHeight(const std::shared_ptr<VZImageItem>& image);
  // The half width, the width of a single picture: (screen width - 91) / 2.
  static double halfWidth();
  // The text the row shows for an entry: a post's text stops before its first "$".
  static std::string contentText(const VZFeedItem& item);

  std::shared_ptr<VZMyFollowCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZMyFollowCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZFeedItem>& item() const { return item_; }
  const std::shared_ptr<kit::ImageView>& userHeader() const { return userHeader_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }
  const std::shared_ptr<kit::Label>& lblLike() const { return lblLike_; }
  const std::shared_ptr<kit::Label>& lblLikeNum() const { return lblLikeNum_; }
  const std::shared_ptr<kit::Label>& lblComment() const { return lblComment_; }
  const std::shared_ptr<kit::Label>& lblCommentNum() const { return lblCommentNum_; }
  const std::shared_ptr<kit::Label>& lblTime() const { return lblTime_; }
  const std::shared_ptr<kit::View>& lineImage() const { return lineImage_; }
  // The picture slots; an empty slot holds nothing.
  const std::array<std::shared_ptr<kit::ImageView>, kSlots>& imagesArray() const { return imagesArray_; }
  // The number of slots the current entry uses.
  size_t pictureCount() const { return pictureCount_; }

 private:
  std::weak_ptr<VZMyFollowCellDelegate> delegate_;
  std::shared_ptr<VZFeedItem> item_;
  std::shared_ptr<kit::ImageView> userHeader_;
  std::shared_ptr<kit::Label> lblName_, lblContent_, lblLike_, lblLikeNum_, lblComment_, lblCommentNum_, lblTime_;
  std::shared_ptr<kit::View> lineImage_;
  std::array<std::shared_ptr<kit::ImageView>, kSlots> imagesArray_;
  size_t pictureCount_ = 0;
};
