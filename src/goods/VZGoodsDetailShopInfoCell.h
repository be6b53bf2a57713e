#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "lq/Forward.h"

class VZEvalutionItem;
class VZGoodsDetailShopInfoCellDelegate;
class VZSubscribeListItem;

// The goods page's shop row (105 high): a tappable block with the shop's logo, name, verified
// mark, stars and an arrow, and under it the shop's four average grades.
class VZGoodsDetailShopInfoCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // Either may be missing: its part of the row stays as it was.
  void assigmentShopInfoCell(const std::shared_ptr<VZSubscribeListItem>& item,
                             const std::shared_ptr<VZEvalutionItem>& evaluationItem);
  void clickBackButton();
  void layoutSubviews() override;

  std::shared_ptr<VZGoodsDetailShopInfoCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZGoodsDetailShopInfoCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Button>& shopbackButton() const { return shopbackButton_; }
  const std::shared_ptr<kit::ImageView>& shopLogoImageView() const { return shopLogoImageView_; }
  const std::shared_ptr<kit::ImageView>& certifiImageView() const { return certifiImageView_; }
  const std::shared_ptr<kit::Label>& shopNameLabel() const { return shopNameLabel_; }
  const std::shared_ptr<lq::StarRatingView>& starView() const { return starView_; }
  const std::shared_ptr<kit::Label>& formLabel() const { return formLabel_; }
  const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<kit::Label>& effectLabel() const { return effectLabel_; }
  const std::shared_ptr<kit::Label>& serviceLabel() const { return serviceLabel_; }

 private:
  void setUpShopInfoCell();

  std::weak_ptr<VZGoodsDetailShopInfoCellDelegate> delegate_;
  std::shared_ptr<kit::Button> shopbackButton_;
  std::shared_ptr<kit::ImageView> shopLogoImageView_;
  std::shared_ptr<kit::ImageView> certifiImageView_;
  std::shared_ptr<kit::Label> shopNameLabel_;
  std::shared_ptr<lq::StarRatingView> starView_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;
  std::shared_ptr<kit::View> firstLineView_;
  std::shared_ptr<kit::Label> formLabel_, timeLabel_, effectLabel_, serviceLabel_;
  std::vector<std::shared_ptr<kit::View>> separators_;
  // The name's width once a verified shop pinned it after the name; nothing before.
  std::optional<double> verifiedNameWidth_;
};
