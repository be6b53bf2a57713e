#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// A row of the shop list's filter: the title, its icon just after it, a check mark that shows
// whether the filter is chosen, and a hairline under the row. The list's own row selection does
// the choosing; the row only shows it.
class VZDropCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  // Title, icon resource name (type "png"; an unknown or empty name shows no icon) and whether
  // the filter is chosen (the mark, and the title in pink).
  void dataWithObject(const std::string& title, const std::string& image, bool select);

  void layoutSubviews() override;
  void setSelected(bool selected, bool animated) override;

  const std::shared_ptr<kit::Label>& dropLabel() const { return dropLabel_; }
  const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<kit::Button>& selectBtn() const { return selectBtn_; }
  const std::shared_ptr<kit::View>& separatLine() const { return separatLine_; }

 private:
  std::shared_ptr<kit::Label> dropLabel_;
  std::shared_ptr<kit::ImageView> iconView_;
  std::shared_ptr<kit::Button> selectBtn_;
  std::shared_ptr<kit::View> separatLine_;
};
