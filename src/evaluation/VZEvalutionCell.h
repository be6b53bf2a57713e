#pragma once

#include <memory>

#include "kit/lists/TableViewCell.h"

class VZEvalutionItem;

// One evaluation in a list: the evaluator's nickname, the time and the text.
class VZEvalutionCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void fillEvalutionListCellData(const std::shared_ptr<VZEvalutionItem>& item);
  // The row's height for the evaluation: its text's height and the lines above it.
  static double heightForEvalutionListCell(const std::shared_ptr<VZEvalutionItem>& item);
  void layoutSubviews() override;

  const std::shared_ptr<kit::Label>& nickLabel() const { return nickLabel_; }
  const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }

 private:
  std::shared_ptr<kit::Label> nickLabel_, timeLabel_, contentLabel_;
};
