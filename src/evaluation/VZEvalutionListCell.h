#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "lq/Forward.h"

class VZEvalutionItem;
class scoreView;

// The compact evaluation row: a white card with the round portrait, the nick, the local time, the
// average as stars, the four grades and the text under a dashed line.
class VZEvalutionListCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void setEvalutionListCellData(const std::shared_ptr<VZEvalutionItem>& item);
  // 100 points, and the text's height when there is a text.
  static double heightForEvalutionListCell(const std::shared_ptr<VZEvalutionItem>& item);
  void layoutSubviews() override;

  const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::ImageView>& userHeader() const { return userHeader_; }
  const std::shared_ptr<kit::Label>& lblUserName() const { return lblUserName_; }
  const std::shared_ptr<kit::Label>& lblTimeLabel() const { return lblTimeLabel_; }
  const std::shared_ptr<lq::StarRatingView>& startRateView() const { return startRateView_; }
  const std::shared_ptr<scoreView>& scroeView() const { return scroeView_; }
  const std::shared_ptr<kit::ImageView>& lineImageView() const { return lineImageView_; }
  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }

 private:
  std::shared_ptr<kit::View> bgView_;
  std::shared_ptr<kit::ImageView> userHeader_, lineImageView_;
  std::shared_ptr<kit::Label> lblUserName_, lblTimeLabel_, lblContent_;
  std::shared_ptr<lq::StarRatingView> startRateView_;
  std::shared_ptr<scoreView> scroeView_;
};
