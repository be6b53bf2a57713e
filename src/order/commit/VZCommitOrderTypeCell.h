#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZCommitOrderTypeCellDelegate;

// The service-type row of the commit-order form under the caption "服务方式：": the one way of a
// shop that serves one way as a text, or the two choices "预约上门" and "预约到店" of a shop that
// serves both. The cell decides nothing: a tap on the choice that is not selected asks the
// delegate, and the selection moves only when the delegate calls checkoutOrderTypeWith.
class VZCommitOrderTypeCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  // By the shop's `is_subscribe`: 1 the text "预约到店", 2 "预约上门", 3 both choices with at home
  // selected when `toHomeSelected`; other values change nothing.
  void configOrderTypeCellWith(int64_t isSubscribe, bool toHomeSelected);
  // Selects the at-home choice (YES) or the at-shop one and deselects the other.
  void checkoutOrderTypeWith(bool toHome);
  // The choices' actions.
  void toHomeAction();
  void toStoreAction();

  std::shared_ptr<VZCommitOrderTypeCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZCommitOrderTypeCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<kit::Button>& orderToHomeButton() const { return orderToHomeButton_; }
  const std::shared_ptr<kit::Button>& orderToStoreButton() const { return orderToStoreButton_; }

 private:
  void tapped(bool toHome);
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Label> contentLabel_;
  std::shared_ptr<kit::Button> orderToHomeButton_;
  std::shared_ptr<kit::Button> orderToStoreButton_;
  std::weak_ptr<VZCommitOrderTypeCellDelegate> delegate_;
};
