#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// The 44-point row of the settings, about and account pages: a title and, on the right, any of a
// value, an arrow, the message-reminder switch and a "NEW" badge. Each part is made the first
// time its accessor is read; the screen that fills the row decides which show.
class VZSettingTableViewCell : public kit::TableViewCell {
 public:
  const std::shared_ptr<kit::Label>& nameLabel();
  const std::shared_ptr<kit::Label>& contentLabel();
  // Hidden when made.
  const std::shared_ptr<kit::ImageView>& rightImage();
  // Shows the stored message-reminder setting; hidden when made.
  const std::shared_ptr<kit::Switch>& switchBtn();
  const std::shared_ptr<kit::Label>& alterNumberLabel();

  // Whether a part has been made (a part no screen reads never is).
  bool hasSwitchBtn() const { return switchBtn_ != nullptr; }
  bool hasAlterNumberLabel() const { return alterNumberLabel_ != nullptr; }

  void switchBtnClick();
  // Clears the two texts; hidden flags stay as they are.
  void prepareForReuse() override;

 private:
  std::shared_ptr<kit::Label> nameLabel_, contentLabel_, alterNumberLabel_;
  std::shared_ptr<kit::ImageView> rightImage_;
  std::shared_ptr<kit::Switch> switchBtn_;
};
