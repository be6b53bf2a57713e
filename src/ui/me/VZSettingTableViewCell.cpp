/*
 * Makes the parts of a settings row lazily: each accessor builds its part on first use, adds it to
 * the content view and returns the same object afterwards. Reading an accessor therefore changes
 * the row, and code that only wants to know whether a part exists must use the has... methods. The
 * switch mirrors a setting kept in the shared session object, which switchBtnClick updates.
 */
#include "ui/me/VZSettingTableViewCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "service/session/GlobalDataModel.h"

namespace {

std::shared_ptr<kit::Label> makeLabel(const kit::Rect& frame, double size, uint32_t rgb, kit::TextAlignment alignment) {
  auto label = vzlabel::clear(frame, size, rgb);
  label->setTextAlignment(alignment);
  return label;
}
}  // namespace

const std::shared_ptr<kit::Label>& VZSettingTableViewCell::nameLabel() {
  if (!nameLabel_) {
    nameLabel_ = makeLabel({15, 5, 250, 34}, 14, 0x333333, kit::TextAlignment::Left);
    contentView()->addSubview(nameLabel_);
  }
  return nameLabel_;
}

const std::shared_ptr<kit::Label>& VZSettingTableViewCell::contentLabel() {
  if (!contentLabel_) {
    // Placed from the right edge of the screen, not of the cell: at a width of 375 the value spans
    // 212 to 342, just short of the arrow at 345.
    contentLabel_ = makeLabel({vzscreen::width() - 163, 5, 130, 34}, 13, 0x666666, kit::TextAlignment::Right);
    contentView()->addSubview(contentLabel_);
  }
  return contentLabel_;
}

const std::shared_ptr<kit::ImageView>& VZSettingTableViewCell::rightImage() {
  if (!rightImage_) {
    rightImage_ = vzview::picture({vzscreen::width() - 30, 12, 20, 20}, kit::Image::imageNamed("3tagMeRightArrow"));
    rightImage_->setHidden(true);
    contentView()->addSubview(rightImage_);
  }
  return rightImage_;
}

const std::shared_ptr<kit::Switch>& VZSettingTableViewCell::switchBtn() {
  if (!switchBtn_) {
    switchBtn_ = kit::make<kit::Switch>();
    switchBtn_->initWithFrame({vzscreen::width() - 75, 7, 60, 30});
    switchBtn_->setBackgroundColor(kit::Color::clearColor());
    // The stored setting is read only here, when the switch is made; a later change made elsewhere
    // does not move it.
    switchBtn_->setOn(GlobalDataModel::sharedInstance()->isShowMessage());
    switchBtn_->addTarget(
        this, [this] { switchBtnClick(); }, kit::ControlEventValueChanged);
    switchBtn_->setHidden(true);
    contentView()->addSubview(switchBtn_);
  }
  return switchBtn_;
}

// Unlike the arrow and the switch, the badge is visible as soon as it is made, so a row without
// one should not read this accessor, or must hide the result.
const std::shared_ptr<kit::Label>& VZSettingTableViewCell::alterNumberLabel() {
  if (!alterNumberLabel_) {
    alterNumberLabel_ =
        vzlabel::make({vzscreen::width() - 70, 12, 29, 20}, kit::Font::boldSystem(8), kit::Color::whiteColor());
    alterNumberLabel_->setText("NEW");
    alterNumberLabel_->setTextAlignment(kit::TextAlignment::Center);
    alterNumberLabel_->setBackgroundColor(colorWithHex(0xE50202));
    alterNumberLabel_->layer()->setCornerRadius(9);
    alterNumberLabel_->setClipsToBounds(true);
    contentView()->addSubview(alterNumberLabel_);
  }
  return alterNumberLabel_;
}

void VZSettingTableViewCell::switchBtnClick() {
  auto session = GlobalDataModel::sharedInstance();
  // The new state is the opposite of the stored setting, not what the control shows; setOn then
  // brings the control in line. With true stored, a change stores false and turns the switch off.
  // The switch must already exist.
  const bool on = !session->isShowMessage();
  switchBtn_->setOn(on);
  session->setIsShowMessage(on);
}

void VZSettingTableViewCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  // The members are tested directly because the accessors would create the labels just to empty
  // them.
  if (nameLabel_) nameLabel_->setText("");
  if (contentLabel_) contentLabel_->setText("");
}
