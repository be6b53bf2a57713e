#pragma once

#include <memory>
#include <string>

#include "kit/controls/Label.h"
#include "kit/lists/TableViewCell.h"

// The row of both columns of the two-column drop-down list: type 0 is a left (category) row,
// type 1 a right (entry) row; `isSelected` marks the chosen row of its column.
class VZListCell : public kit::TableViewCell {
 public:
  static constexpr double kTextLeft = 15;
  static constexpr double kTextRight = 10;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  // Made on first read; its colour follows the type at that moment (set the type first).
  const std::shared_ptr<kit::Label>& textLbl();
  // The separator of a right row, made on first read.
  const std::shared_ptr<kit::View>& btmLineForRight();

  long type() const { return type_; }
  void setType(long type);
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected);
  void fillCellWithObject(const std::string& text);

  // Places the text (both types) and the separator (right rows).
  void updateConstraints();
  void layoutSubviews() override;

 private:
  std::shared_ptr<kit::Label> textLbl_;
  std::shared_ptr<kit::View> btmLineForRight_;
  long type_ = 0;
  bool isSelected_ = false;
};
