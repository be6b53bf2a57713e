#pragma once

#include <memory>
#include <string>

#include "kit/lists/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit
class VZShopProfileItem;

// A shop row (90 high): picture, name, marks, counts of posts and bookings, area and distance,
// with the check mark and the arrow a picker shows.
class VZShopTableCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  // True: the distance is measured from the user's position to the shop; false: the shop's own
  // distance field is shown.
  bool isRecommend() const { return isRecommend_; }
  void setIsRecommend(bool v) { isRecommend_ = v; }
  void setCellData(const std::shared_ptr<VZShopProfileItem>& shop);
  // The distance text of a shop in this row's mode (empty when there is none to show).
  std::string distanceText(const VZShopProfileItem& shop) const;

  const std::shared_ptr<kit::ImageView>& okImageView() const { return okImageView_; }
  const std::shared_ptr<kit::ImageView>& arrowImageView() const { return arrowImageView_; }
  const std::shared_ptr<kit::ImageView>& logoView() const { return logoView_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<kit::Label>& areaLabel() const { return areaLabel_; }
  const std::shared_ptr<kit::Label>& distanceLabel() const { return distanceLabel_; }
  const std::shared_ptr<kit::Label>& marksLabel() const { return marksLabel_; }

 private:
  bool isRecommend_ = false;
  std::shared_ptr<kit::ImageView> logoView_, okImageView_, arrowImageView_;
  std::shared_ptr<kit::Label> nameLabel_, marksLabel_, countLabel_, areaLabel_, distanceLabel_;
};
