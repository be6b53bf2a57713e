#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// A row with a title and an arrow, of the pay management and the find-pay-password pages.
class VZPayManageCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;
  // Pay management: "修改支付密码", "忘记支付密码" and, in the second section, "设置密保问题".
  void configPayManageCellWith(const kit::IndexPath& indexPath);
  // Find pay password: row 0 "短信验证", row 1 "密保问题验证".
  void configFindPayPasswordTypeCellWith(const kit::IndexPath& indexPath);

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }

 private:
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;
};
