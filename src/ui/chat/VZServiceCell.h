#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// A row of the customer-service popup: a white card with the title and an arrow; the card greys
// while a finger is down on the row.
class VZServiceCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;

  void touchesBegan(const kit::TouchList& touches, const kit::Event* event) override;
  void touchesEnded(const kit::TouchList& touches, const kit::Event* event) override;
  void touchesCancelled(const kit::TouchList& touches, const kit::Event* event) override;

  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::ImageView>& arrow() const { return arrow_; }

 private:
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::ImageView> arrow_;
};
