#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

class VZBasetTextView;

// The remarks row of a booking form: the caption "备注信息：" and a text view with a placeholder.
class VZOrderUserRemarksCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  // Builds the caption and the text view.
  void setUpRemarksCell();
  // The row of the commit-order form: the remark of the at-shop form (type 1), of the editable
  // at-home form (type 2), or the pending at-home booking's remark, read-only (type 3); the row
  // takes touches again for every type but 3.
  void configCommitOrderVCCellWith(int64_t orderType, const std::optional<std::string>& affirExtToStoreRemark,
                                   const std::optional<std::string>& affirExtToHomeEnableEditRemark);
  // The row of the at-home booking page: caption and placeholder only.
  void configOrderToHomeInfoVCCell();

  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<VZBasetTextView>& contentTextView() const { return contentTextView_; }

 private:
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<VZBasetTextView> contentTextView_;
};
