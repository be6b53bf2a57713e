#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

class VZUserInfoItem;

// The one row of the Me page's list. The row's index path chooses its icon, its title and its
// extra: the balance with a red "NEW" tag (section 0), the unread badge that the page fills
// (section 1, row 0) or the post count (section 4, row 0). Every row ends in a right arrow.
class VZMeVCCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  // Fills the row for the profile (or nothing) and the balance in fen (or nothing).
  void assigmentMeCellWith(const std::shared_ptr<VZUserInfoItem>& user, const kit::IndexPath& indexPath,
                           std::optional<int64_t> balance);

  const std::shared_ptr<kit::ImageView>& leftIcon() const { return leftIcon_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<kit::Label>& rightLabel() const { return rightLabel_; }
  const std::shared_ptr<kit::Label>& alterNumberLabel() const { return alterNumberLabel_; }
  const std::shared_ptr<kit::ImageView>& rightArrowImageView() const { return rightArrowImageView_; }

  // The balance as the row shows it: "(￥123.45)"; nothing counts as 0.
  static std::string balanceText(std::optional<int64_t> fen);

 private:
  void setUpMeCell();
  // The badge's size: the "NEW" tag of the balance row or the round unread badge.
  kit::Size badgeSize_{16, 16};
  std::shared_ptr<kit::ImageView> leftIcon_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Label> contentLabel_;
  std::shared_ptr<kit::Label> rightLabel_;
  std::shared_ptr<kit::Label> alterNumberLabel_;
  std::shared_ptr<kit::ImageView> rightArrowImageView_;
};
