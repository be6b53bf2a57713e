#pragma once

#include <memory>
#include <string>

#include "feed/VZFindeInfoCellDelegate.h"
#include "foundation/views/VZFont.h"
#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "kit/text/Font.h"

class VZBannerItem;

// A channel item as a card: the first picture at its own aspect ratio, the title, likes,
// comments and the relative time on a white card.
class VZFindInfoCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillCoureCell(const std::shared_ptr<VZBannerItem>& item);
  static double getCoureCellHeight(const std::shared_ptr<VZBannerItem>& item);
  // The like count as shown: as it is below six characters, in units of ten thousand above.
  static std::string likeText(const std::shared_ptr<VZBannerItem>& item);
  void prepareForReuse() override;
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }
  const std::shared_ptr<kit::ImageView>& postImage() const { return postImage_; }
  const std::shared_ptr<kit::Label>& lblLikeNum() const { return lblLikeNum_; }
  const std::shared_ptr<kit::Label>& lblCommentNum() const { return lblCommentNum_; }
  const std::shared_ptr<kit::ImageView>& likeIcon() const { return likeIcon_; }
  const std::shared_ptr<kit::ImageView>& msgIcon() const { return msgIcon_; }
  const std::shared_ptr<kit::Label>& lblTime() const { return lblTime_; }
  bool isVideo() const { return isVideo_; }
  void setIsVideo(bool v) { isVideo_ = v; }
  const std::shared_ptr<kit::ImageView>& videoImage() const { return videoImage_; }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<VZBannerItem>& item() const { return item_; }
  std::shared_ptr<VZFindeInfoCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZFindeInfoCellDelegate> d) { delegate_ = std::move(d); }

 private:
  kit::Font contentFont_ = vzfont::appFont(14);
  std::shared_ptr<kit::Label> lblContent_, lblLikeNum_, lblCommentNum_, lblTime_;
  std::shared_ptr<kit::ImageView> postImage_, likeIcon_, msgIcon_, videoImage_;
  bool isVideo_ = false;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<VZBannerItem> item_;
  std::weak_ptr<VZFindeInfoCellDelegate> delegate_;
};
