#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// The row of one pay type: icon, name, hint and the round selection mark at the right edge.
// Pay-type indexes: 0 WeChat Pay, 1 Alipay, 2 pay at the shop, 3 Alipay on the web, 5 Baidu pay,
// 6 the wallet balance; any other index sets nothing (a blank row with the mark only).
class VZPayTypeCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  // Fills the row for a pay-type index, then copies the selected state onto the mark.
  void loadObjct(int64_t index);
  // The payment mode of the commit-order page: 0 pay online, 1 pay at the shop.
  void loadAffirmOrderObject(int64_t mode);
  // Sets the mark to the flag and pops it (from 1.3 times its size back to 1 in 0.3 s).
  void transformed(bool selected);

  // The wallet balance in fen shown on the balance row; set it before loadObjct(6).
  const std::optional<int64_t>& balance() const { return balance_; }
  void setBalance(std::optional<int64_t> fen) { balance_ = fen; }

  void setSelected(bool selected, bool animated) override;
  using kit::TableViewCell::setSelected;
  void prepareForReuse() override;
  void layoutSubviews() override;

  const std::shared_ptr<kit::ImageView>& typeImageView() const { return typeImageView_; }
  const std::shared_ptr<kit::Label>& typeNameLabel() const { return typeNameLabel_; }
  const std::shared_ptr<kit::Label>& typeSuggest() const { return typeSuggest_; }
  const std::shared_ptr<kit::Button>& SelectBtn() const { return SelectBtn_; }

 private:
  void layoutRow();

  std::shared_ptr<kit::ImageView> typeImageView_;
  std::shared_ptr<kit::Label> typeNameLabel_;
  std::shared_ptr<kit::Label> typeSuggest_;
  std::shared_ptr<kit::Button> SelectBtn_;
  std::optional<int64_t> balance_;
  // How the row was last filled: a pay-type row or a payment-mode row (its own layout).
  bool modeRow_ = false;
  double nameTop_ = 15;
};
