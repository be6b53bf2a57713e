#pragma once

#include <memory>

#include "kit/lists/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit
class VZPostDetailItem;

// The table row of one tutorial: its cover picture, its title and, for a video, the video mark.
// The tutorials area completes its look.
class VZCourseCell : public kit::TableViewCell {
 public:
  static constexpr double kHeight = 90;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillCoureCell(const std::shared_ptr<VZPostDetailItem>& item);
  static double getCoureCellHeight(const std::shared_ptr<VZPostDetailItem>& item);

  bool isVideo() const { return isVideo_; }
  void setIsVideo(bool v);
  const std::shared_ptr<kit::ImageView>& coverView() const { return coverView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Label>& videoMark() const { return videoMark_; }

 private:
  bool isVideo_ = false;
  std::shared_ptr<kit::ImageView> coverView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Label> videoMark_;
};
