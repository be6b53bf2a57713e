#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "service/location/VZLocationModel.h"

class VZGoodsDetailTradAreaCellDelegate;
class VZSubscribeListItem;

// The business districts a goods' shop serves: "服务商圈：" and the names, the first 10 when
// collapsed, all when expanded, with an arrow to switch when there are more than 10. The screen
// keeps the expanded flag and passes it to every fill and to the height.
class VZGoodsDetailTradAreaCell : public kit::TableViewCell, public locationDelegate {
 public:
  static constexpr size_t kCollapsedCount = 10;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void assigmentTradAreaCell(const std::shared_ptr<VZSubscribeListItem>& item, bool isShowMore);
  static double getTradAreaHeightWith(const std::shared_ptr<VZSubscribeListItem>& item, bool isMore);
  // The names joined by ",  ", the first 10 unless expanded.
  static std::string joinedAreas(const std::shared_ptr<VZSubscribeListItem>& item, bool isMore);
  void showMoreArea();
  void layoutSubviews() override;

  std::shared_ptr<VZGoodsDetailTradAreaCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZGoodsDetailTradAreaCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& areaLabel() const { return areaLabel_; }
  const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<kit::Button>& moreButton() const { return moreButton_; }
  // The arrow's picture name of the last fill; empty when the row has no arrow.
  const std::string& moreImageName() const { return moreImageName_; }

 private:
  void makeContraints();

  std::weak_ptr<VZGoodsDetailTradAreaCellDelegate> delegate_;
  std::shared_ptr<kit::Label> areaLabel_;
  std::shared_ptr<kit::ImageView> addressIcon_;
  std::shared_ptr<kit::Label> tipLabel_;
  std::shared_ptr<kit::Button> moreButton_;
  std::string moreImageName_;
  double captionWidth_ = 0;
};
