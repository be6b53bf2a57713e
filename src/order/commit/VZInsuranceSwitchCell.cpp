/*
 * Lays out a caption, a picture beside it and a switch at the right edge, all once at
 * initialisation. A change of the switch goes through switchClick to the block the owner sets;
 * without a block it is ignored.
 */
#include "order/commit/VZInsuranceSwitchCell.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/system/Device.h"

void VZInsuranceSwitchCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  instrolLabel_ = vzlabel::make({15, 0, 100, 44}, 13, 0x333333);
  instrolLabel_->setText("赠送意外险，保障人身及财产安全");
  // The first frame is provisional: the label must exist with its text and font before its width
  // can be measured. A width of 190 then puts the picture at x 209.
  const double width =
      VZStringUtil::getLabelLength(instrolLabel_->text(), instrolLabel_->font(), textLabel()->frame().size.height);
  instrolLabel_->setFrame({15, 0, width, 44});
  contentView()->addSubview(instrolLabel_);

  freeTip_ = vzview::picture({15 + width + 4, 14, 28, 15}, vzscreenscale::scaledResource("free_tip"));
  contentView()->addSubview(freeTip_);

  insruanceSwitch_ = kit::make<kit::Switch>();
  // Placed from the screen's width, not the cell's: on a 375 wide screen it spans 301 to 360.
  insruanceSwitch_->initWithFrame({kit::Screen::main().bounds().size.width - 59 - 15, 8, 59, 27});
  insruanceSwitch_->setBackgroundColor(kit::Color::clearColor());
  insruanceSwitch_->setOn(false);
  insruanceSwitch_->addTarget(
      this, [this] { switchClick(*insruanceSwitch_); }, kit::ControlEventValueChanged);
  contentView()->addSubview(insruanceSwitch_);
}

void VZInsuranceSwitchCell::switchClick(kit::Switch& sender) {
  if (insruaceBlock_) insruaceBlock_(sender);
}
