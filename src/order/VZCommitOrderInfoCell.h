#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
class TextField;
}  // namespace kit
class AffirExtinfo;
class VZSubscribeListItem;

// A text row of the commit-order form: a caption, a text field (typed into, or showing a choice)
// and, for the rows that open a choice, an arrow; the red-packet rows also show a count mark.
class VZCommitOrderInfoCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  // The at-shop rows: 0 the contact name, 1 the mobile number, 2 the service time, 3 the shop
  // address.
  void configToStoreOrderInfoCellWith(const std::shared_ptr<AffirExtinfo>& form,
                                      const std::shared_ptr<VZSubscribeListItem>& goodsItem,
                                      const kit::IndexPath& indexPath);
  // The service-time row of an editable at-home order.
  void configEnableEditToHomeOrderInfoCellWith(const std::shared_ptr<AffirExtinfo>& form,
                                               const kit::IndexPath& indexPath);
  // The service-time row of a pending at-home booking, marked when the service refused its time.
  void configUnableEditToHomeOrderInfoCell(const kit::IndexPath& indexPath, bool isFailTime,
                                           const std::shared_ptr<AffirExtinfo>& form);
  // The price rows: 2 the platform red packets, 3 the shop red packets (count mark and choice),
  // 4 the amount to pay.
  void configCommitOrderThirdSectionCellWith(const kit::IndexPath& indexPath,
                                             const std::optional<std::string>& redNumberStr,
                                             const std::string& content);

  // The text a booking time shows in its row ("" for none).
  static std::string timeText(const std::optional<std::string>& subscribeTime);

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::TextField>& contentTextField() const { return contentTextField_; }
  const std::shared_ptr<kit::Label>& redNumberLabel() const { return redNumberLabel_; }
  const std::shared_ptr<kit::Label>& addressLabel() const { return addressLabel_; }
  const std::shared_ptr<kit::ImageView>& arrowImageView() const { return arrowImageView_; }

 private:
  // Puts the row back to a plain caption and field before a configuration.
  void reset(const std::string& caption, bool editable, bool arrow);
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::TextField> contentTextField_;
  std::shared_ptr<kit::Label> redNumberLabel_;
  std::shared_ptr<kit::Label> addressLabel_;
  std::shared_ptr<kit::ImageView> arrowImageView_;
};
