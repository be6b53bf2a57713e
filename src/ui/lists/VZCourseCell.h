#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZPostDetailItem;

// The row of one tutorial: a white card with the cover (a play mark over it for a video), the
// text, the like and comment counts and the age. Set isVideo before the row is laid out.
class VZCourseCell : public kit::TableViewCell {
 public:
  static constexpr double kBelowCover = 40 + 28;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // A row of the table for the post, as every list makes it: reused under the identifier (or new,
  // without selection highlight), isVideo from the post's type, then filled.
  static std::shared_ptr<VZCourseCell> cellFor(kit::TableView& table, const std::string& reuseIdentifier,
                                               const std::shared_ptr<VZPostDetailItem>& post);
  void fillCoureCell(const std::shared_ptr<VZPostDetailItem>& item);
  // The cover's height at the list's width, plus the room for the text and the counts.
  static double getCoureCellHeight(const std::shared_ptr<VZPostDetailItem>& item);
  // "12.3万" from 100000 on; the whole number below.
  static std::string likeText(int64_t likes);
  void layoutSubviews() override;
  void prepareForReuse() override;

  bool isVideo() const { return isVideo_; }
  void setIsVideo(bool v) { isVideo_ = v; }
  const std::shared_ptr<VZPostDetailItem>& item() const { return item_; }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::ImageView>& postImage() const { return postImage_; }
  const std::shared_ptr<kit::ImageView>& videoImage() const { return videoImage_; }
  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }
  const std::shared_ptr<kit::ImageView>& likeIcon() const { return likeIcon_; }
  const std::shared_ptr<kit::Label>& lblLikeNum() const { return lblLikeNum_; }
  const std::shared_ptr<kit::ImageView>& msgIcon() const { return msgIcon_; }
  const std::shared_ptr<kit::Label>& lblCommentNum() const { return lblCommentNum_; }
  const std::shared_ptr<kit::Label>& lblTime() const { return lblTime_; }

 private:
  bool isVideo_ = false;
  std::shared_ptr<VZPostDetailItem> item_;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::ImageView> postImage_, videoImage_, likeIcon_, msgIcon_;
  std::shared_ptr<kit::Label> lblContent_, lblLikeNum_, lblCommentNum_, lblTime_;
};
