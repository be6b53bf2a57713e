#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/TableViewCell.h"

class VZToHomeInfoCellDelegate;

// A row of the at-home booking information (person, phone, service time, service address) with
// an icon at the left; the time and address rows show a chosen value with an arrow. The owner
// writes the values and gives each row its own reuse identifier, since dressing one row does not
// undo another's.
class VZToHomeInfoCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  // Dresses the cell for the row of section 0; other sections only lose the arrow and the label.
  void assigmentToHomeInfoCellWith(const kit::IndexPath& indexPath);
  // Asks the delegate to open the contacts.
  void enterAddressBook();

  std::shared_ptr<VZToHomeInfoCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZToHomeInfoCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::ImageView>& leftImageView() const { return leftImageView_; }
  const std::shared_ptr<kit::TextField>& contentTextField() const { return contentTextField_; }
  const std::shared_ptr<kit::Label>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<kit::Button>& rightButton() const { return rightButton_; }

 private:
  void setUpToHomeInfoCell();
  std::weak_ptr<VZToHomeInfoCellDelegate> delegate_;
  std::shared_ptr<kit::ImageView> leftImageView_;
  std::shared_ptr<kit::TextField> contentTextField_;
  std::shared_ptr<kit::Label> contentLabel_;
  std::shared_ptr<kit::Button> rightButton_;
  double fieldRightInset_ = 15;
};
