/*
 * Builds one set of subviews for every kind of row, then dresses it by row index. Initialising
 * creates the icon, field, label and arrow with empty frames; assigmentToHomeInfoCellWith chooses
 * what is shown and asks for a layout; layoutSubviews computes the frames from the current size
 * and `fieldRightInset_`. The subviews must exist before a row is dressed or laid out, because
 * both use them unchecked.
 */
#include "booking/VZToHomeInfoCell.h"

#include "booking/VZToHomeInfoCellDelegate.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/graphics/Image.h"

namespace {
constexpr const char* kArrow = "3tagMeRightArrow";
}  // namespace

void VZToHomeInfoCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setUpToHomeInfoCell();
}

void VZToHomeInfoCell::setUpToHomeInfoCell() {
  contentView()->setUserInteractionEnabled(true);
  leftImageView_ = kit::make<kit::ImageView>();
  leftImageView_->initWithFrame({});
  leftImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  leftImageView_->setBackgroundColor(kit::Color::clearColor());
  contentView()->addSubview(leftImageView_);

  contentTextField_ = kit::make<kit::TextField>();
  contentTextField_->initWithFrame({});
  contentTextField_->setFont(vzfont::appFont(14));
  contentTextField_->setTextColor(colorWithHex(0x333333));
  contentTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  contentView()->addSubview(contentTextField_);

  contentLabel_ = vzlabel::clear({}, 14, 0x333333);
  contentLabel_->setNumberOfLines(2);
  contentLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  contentView()->addSubview(contentLabel_);

  // The arrow lies on the cell itself, above the content view.
  rightButton_ = kit::make<kit::Button>();
  rightButton_->initWithFrame({});
  rightButton_->setBackgroundColor(kit::Color::clearColor());
  rightButton_->setImageEdgeInsets({0, 5, 0, 0});
  addSubview(rightButton_);
}

// The base class lays out first, because the content view's bounds are read right after it.
void VZToHomeInfoCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Rect content = contentView()->bounds();
  const double width = content.size.width, height = content.size.height;
  leftImageView_->setFrame({15, (height - 18) / 2, 18, 18});
  // With a content width of 320 the field gets 320 - 40 - 15 = 265, or 230 once the inset is 50.
  // The lower bound of 0 keeps a very narrow cell from giving a negative width.
  contentTextField_->setFrame({40, (height - 30) / 2, std::max(0.0, width - 40 - fieldRightInset_), 30});
  // Capping at the row height keeps the label's top from going negative: a 44 high row gives
  // height 40 at y 2, a 30 high row gives 30 at y 0.
  const double labelHeight = std::min(height, 40.0);
  contentLabel_->setFrame({40, (height - labelHeight) / 2, std::max(0.0, width - 40 - 35), labelHeight});
  const kit::Rect cell = bounds();
  // Measured against the cell, not the content view, since the button is a subview of the cell.
  rightButton_->setFrame({cell.size.width - 50, (cell.size.height - 40) / 2, 50, 40});
}

void VZToHomeInfoCell::assigmentToHomeInfoCellWith(const kit::IndexPath& indexPath) {
  // Hidden first, so that only the rows that need the arrow or the label bring them back.
  rightButton_->setHidden(true);
  contentLabel_->setHidden(true);
  if (indexPath.section != 0) return;
  switch (indexPath.row) {
    case 0:
      leftImageView_->setImage(kit::Image::imageNamed("order_person"));
      contentTextField_->setPlaceholder("预约人");
      break;
    case 1:
      leftImageView_->setImage(kit::Image::imageNamed("order_phone"));
      contentTextField_->setPlaceholder("手机号码");
      contentTextField_->setKeyboardType(kit::KeyboardType::NumberPad);
      break;
    case 2:
      leftImageView_->setImage(kit::Image::imageNamed("order_time"));
      contentTextField_->setPlaceholder("选择服务时间");
      contentTextField_->setEnabled(false);
      // Room for the arrow.
      fieldRightInset_ = 50;
      rightButton_->setHidden(false);
      rightButton_->setImage(kit::Image::imageNamed(kArrow), kit::ControlStateNormal);
      break;
    case 3:
      leftImageView_->setImage(kit::Image::imageNamed("order_address"));
      // This row's text belongs in the two-line label, which starts at the same x as the field;
      // the field gets no placeholder that would show through.
      contentTextField_->setEnabled(false);
      rightButton_->setHidden(false);
      rightButton_->setImage(kit::Image::imageNamed(kArrow), kit::ControlStateNormal);
      contentLabel_->setHidden(false);
      break;
    default:
      break;
  }
  // The inset may have changed since the last layout, and the field's width follows it only in
  // layoutSubviews.
  setNeedsLayout();
}

void VZToHomeInfoCell::enterAddressBook() {
  if (auto d = delegate()) d->clickLinkMan();
}
