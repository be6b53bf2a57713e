#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/lists/TableViewCell.h"

namespace kit {
class Button;
class Label;
}  // namespace kit
class VZCommitOrderTypeCellDelegate;

// The service-type row of the commit-order form: the fixed type of a shop that serves one way, or
// the two buttons "预约到店" and "预约上门" of a shop that serves both.
class VZCommitOrderTypeCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  // By the shop's `is_subscribe`: 1 the text "预约到店", 2 "预约上门", 3 both buttons with at home
  // selected when `toHomeSelected`; other values change nothing.
  void configOrderTypeCellWith(int64_t isSubscribe, bool toHomeSelected);
  // Selects the at-home (YES) or the at-shop button and deselects the other.
  void checkoutOrderTypeWith(bool toHome);

  void setDelegate(std::weak_ptr<VZCommitOrderTypeCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& typeLabel() const { return typeLabel_; }
  const std::shared_ptr<kit::Button>& storeButton() const { return storeButton_; }
  const std::shared_ptr<kit::Button>& homeButton() const { return homeButton_; }

 private:
  void tapped(bool toHome);
  std::shared_ptr<kit::Label> typeLabel_;
  std::shared_ptr<kit::Button> storeButton_;
  std::shared_ptr<kit::Button> homeButton_;
  std::weak_ptr<VZCommitOrderTypeCellDelegate> delegate_;
};
