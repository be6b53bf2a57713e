/*
 * Shows one filter choice as a title, an icon, a mark and a line. initWithStyle creates the
 * subviews once with provisional frames, dataWithObject fills them for each use of the cell, and
 * layoutSubviews then places them from the current title and icon. The chosen state comes in
 * through dataWithObject and is not kept in a field of its own.
 */
#include "shop/VZDropCell.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"

namespace {

constexpr int64_t kChosen = 0xFF4770;
constexpr int64_t kPlain = 0x666666;

// The name is looked up exactly as given, so a scale suffix such as "@2x" must be part of it. Both
// an empty name and a missing resource end in a null image.
kit::ImagePtr resourceImage(const std::string& name) {
  if (name.empty()) return nullptr;
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

}  // namespace

void VZDropCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  // The height of 20 stays in force, because layoutSubviews reads it back from the frame; the zero
  // width is replaced there by the measured one.
  dropLabel_ = vzlabel::clear({15, 0, 0, 20}, 14, kPlain);
  contentView()->addSubview(dropLabel_);

  iconView_ = kit::make<kit::ImageView>();
  iconView_->initWithFrame({});
  iconView_->setBackgroundColor(kit::Color::clearColor());
  iconView_->setContentMode(kit::ContentMode::ScaleAspectFit);
  contentView()->addSubview(iconView_);

  selectBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  selectBtn_->setImage(resourceImage("filter_no@2x"), kit::ControlStateNormal);
  selectBtn_->setImage(resourceImage("filter_hit@2x"), kit::ControlStateSelected);
  // The button serves as a two-state picture. With interaction off it does not take the tap, which
  // can then select the row.
  selectBtn_->setUserInteractionEnabled(false);
  contentView()->addSubview(selectBtn_);

  separatLine_ = vzview::filled({}, colorWithHex(0xDFDFDF));
  contentView()->addSubview(separatLine_);
}

void VZDropCell::dataWithObject(const std::string& title, const std::string& image, bool select) {
  dropLabel_->setText(title);
  iconView_->setImage(resourceImage(image));
  selectBtn_->setSelected(select);
  dropLabel_->setTextColor(colorWithHex(select ? kChosen : kPlain));
  // A reused cell may get a longer title or another icon size, so the frames must be worked out
  // again.
  setNeedsLayout();
}

// The label has to be placed before the icon, whose x comes from the label's right edge. In a row
// 44 high, a title 60 wide sits at y 12 and ends at 75, so the icon starts at 78. Without an image
// the icon shrinks to zero size.
void VZDropCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const auto size = bounds().size;
  const double w = size.width, h = size.height;
  const double labelHeight = dropLabel_->frame().size.height;
  const double titleWidth = VZStringUtil::getLabelLength(dropLabel_->text(), dropLabel_->font(), labelHeight);
  dropLabel_->setFrame({15, (h - 20) / 2, titleWidth, labelHeight});

  const auto image = iconView_->image();
  const kit::Size iconSize = image ? image->size() : kit::Size{};
  iconView_->setFrame({dropLabel_->frame().maxX() + 3, (h - iconSize.height) / 2, iconSize.width, iconSize.height});

  selectBtn_->setFrame({w - 30, 10, 20, 20});

  const double line = 1 / kit::Screen::main().scale();
  // One physical pixel, its middle on the row's bottom edge.
  separatLine_->setFrame({15, h - line / 2, w - 15, line});
}

void VZDropCell::setSelected(bool selected, bool animated) {
  kit::TableViewCell::setSelected(selected, animated);
}
