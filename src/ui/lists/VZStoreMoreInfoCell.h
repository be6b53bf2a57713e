#pragma once

#include <memory>
#include <string>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableViewCell.h"

// A row of the small pop-up menu: a 19-point icon at the left, a white title and a thin grey
// separator along the bottom. It draws no background of its own, so the menu's picture shows
// behind it once the menu clears the row's background.
class VZStoreMoreInfoCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void setUpStoreMoreInfoCell();

  const std::shared_ptr<kit::ImageView>& leftIcon() const { return leftIcon_; }
  void setLeftIcon(std::shared_ptr<kit::ImageView> v) { leftIcon_ = std::move(v); }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
  void setContentLabel(std::shared_ptr<kit::Label> v) { contentLabel_ = std::move(v); }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }
  void setLineView(std::shared_ptr<kit::View> v) { lineView_ = std::move(v); }

  void layoutSubviews() override;

 private:
  std::shared_ptr<kit::ImageView> leftIcon_;
  std::shared_ptr<kit::Label> contentLabel_;
  std::shared_ptr<kit::View> lineView_;
};
