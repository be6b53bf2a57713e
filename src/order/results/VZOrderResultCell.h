#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

class VZSubscribeDetailItem;

// One line of a paid order's summary on the result pages: the consume code of a booking, the red
// packet taken off, the amount paid or the way of payment. One configuration per page.
class VZOrderResultCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;
  void prepareForReuse() override;

  // The booking page: section 0 the code, section 1 rows 0 to 2 the red packet, the amount paid
  // and the way of payment; any other index sets nothing.
  void assigementResultCellWithOrderInfo(const std::shared_ptr<VZSubscribeDetailItem>& item,
                                         const kit::IndexPath& indexPath);
  // The add-item page: rows 0 to 2 as section 1 of the booking page, whatever the section.
  void configAddOrderCellWithOrderInfo(const std::shared_ptr<VZSubscribeDetailItem>& item,
                                       const kit::IndexPath& indexPath);

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Label>& middleLabel() const { return middleLabel_; }
  const std::shared_ptr<kit::Label>& rightLabel() const { return rightLabel_; }
  const std::shared_ptr<kit::ImageView>& rightImageView() const { return rightImageView_; }
  const std::shared_ptr<kit::View>& topLineView() const { return topLineView_; }

 private:
  void showMoneyRow(const VZSubscribeDetailItem& item, int64_t row);

  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Label> middleLabel_;
  std::shared_ptr<kit::Label> rightLabel_;
  std::shared_ptr<kit::ImageView> rightImageView_;
  std::shared_ptr<kit::View> topLineView_;
};
