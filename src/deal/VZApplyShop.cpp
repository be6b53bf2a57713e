/*
 * Lays out a shop panel from top to bottom and passes its taps to a weakly held delegate. setView
 * creates the views at provisional places computed from the frame's width; setCouponsItem then
 * fills them through setAdderss, setDistance and setHasBranch, which move the neighbours and
 * resize the panel. The order matters, because the later steps read frames that the earlier ones
 * have set.
 */
#include "deal/VZApplyShop.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "service/location/VZLocationModel.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZShopProfileItem.h"
#include "ui/controls/customDelegate.h"
#include "ui/controls/topAlignLabel.h"

namespace {

constexpr double kButtonWidth = 128;
constexpr double kButtonHeight = 30;

void moveTo(kit::View& v, double x, double y) {
  auto f = v.frame();
  v.setFrame({x, y, f.size.width, f.size.height});
}

}  // namespace

// The base is initialised first, since setView takes its width from frame(). A width changed later
// does not lay the views out again by itself.
void VZApplyShop::initWithFrame(const kit::Rect& frame) {
  VZCustomView::initWithFrame(frame);
  title_Label()->setText("商家信息");
  setView();
}

void VZApplyShop::setView() {
  const double w = frame().size.width;
  auto weak = weakSelf<VZApplyShop>();
  // Creates a clear button, adds it on top of what is already there and binds a member function to
  // it. With a null image it is an invisible tap area, as used over the name and address labels.
  auto button = [this, weak](const kit::Rect& f, const char* image, void (VZApplyShop::*action)()) {
    auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
    b->initWithFrame(f);
    b->setBackgroundColor(kit::Color::clearColor());
    if (image) b->setImage(kit::Image::imageNamed(image), kit::ControlStateNormal);
    b->addTarget(this, std::function<void()>(kit::guard(weak, [this, action] { (this->*action)(); })),
                 kit::ControlEventTouchUpInside);
    addSubview(b);
    return b;
  };
  shopNameLabel_ = CreateWidget::createLabelWith({15, 46, 180, 16}, 16.5, std::nullopt, colorWithHex(0xFF4770));
  shopNameLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  addSubview(shopNameLabel_);
  button(shopNameLabel_->frame(), nullptr, &VZApplyShop::shopNameClick);
  addressHead_ = vzview::picture({w - 90, shopNameLabel_->frame().origin.y + 1, 9, 14},
                                 kit::Image::imageNamed("3tag_distance@2x"));
  addressHead_->setContentMode(kit::ContentMode::ScaleAspectFit);
  addSubview(addressHead_);
  // The icon ends at w - 81, so the provisional distance label is 41 wide at any width: for w =
  // 320 it runs from 241 to 282.
  const double iconRight = addressHead_->frame().maxX();
  distanceLabel_ =
      CreateWidget::createLabelWith({iconRight + 2, shopNameLabel_->frame().origin.y - 2, w - 40 - iconRight, 20}, 13,
                                    kit::Color::clearColor(), colorWithHex(0xACACAC));
  addSubview(distanceLabel_);
  address_label_ = kit::make<topAlignLabel>();
  address_label_->initWithFrame({15, shopNameLabel_->frame().maxY() + 10, w - 30, 13});
  address_label_->setFont(vzfont::appFont(13));
  address_label_->setTextColor(colorWithHex(0x999999));
  address_label_->setNumberOfLines(0);
  address_label_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  addSubview(address_label_);
  button(address_label_->frame(), nullptr, &VZApplyShop::shopAddress);
  // With the label's initial frame (72 plus 13) the buttons start at 100 and end at 130, which
  // makes the panel 145 high.
  const double y = address_label_->frame().maxY() + 15;
  onlineServiceBtn_ = button({15, y, kButtonWidth, kButtonHeight}, "online_service@2x", &VZApplyShop::nailAppointment);
  contactPhoneBtn_ = button({w - 15 - kButtonWidth, y, kButtonWidth, kButtonHeight}, "3tagPayShopPhone@2x",
                            &VZApplyShop::contactPhone);
  setHeight(contactPhoneBtn_->frame().maxY() + 15);
}

// Keeps origin and width, so the panel grows or shrinks at its bottom edge.
void VZApplyShop::setHeight(double height) {
  auto f = frame();
  setFrame({f.origin.x, f.origin.y, f.size.width, height});
}

void VZApplyShop::setCouponsItem(const std::shared_ptr<VZCouponsItem>& item,
                                 const std::shared_ptr<VZShopProfileItem>& shop) {
  // The shop comes before the branch row: setAdderss may move the buttons and sets a height
  // without that row, while setHasBranch measures from the buttons and sets the final height.
  if (shop) {
    shopNameLabel_->setText(shop->store_name.value_or(""));
    setAdderss(shop->store_address);
    // Both coordinates are required. With either absent, the icon and the address label are hidden
    // and no distance is computed.
    if (shop->store_latitude && shop->store_longitude) {
      addressHead_->setHidden(false);
      address_label_->setHidden(false);
      if (auto text =
              VZLocationModel::shareIntance()->distanceTextWithLa(*shop->store_latitude, *shop->store_longitude))
        setDistance(*text);
    } else {
      addressHead_->setHidden(true);
      address_label_->setHidden(true);
    }
  }
  // A type other than 0 or 1, or no item, leaves the branch row and the height as they are.
  if (item && item->coupons_type == 0) setHasBranch(true);
  if (item && item->coupons_type == 1) setHasBranch(false);
}

void VZApplyShop::setAdderss(const std::optional<std::string>& address) {
  // An address refused here leaves the old text and layout in place; the dereference below relies
  // on this check to refuse an absent one.
  if (!VZStringUtil::shareInstance()->isNONil(address)) return;
  address_label_->setText(*address);
  const double w = frame().size.width;
  // Read after setText, so that a frame the label changes with its text also moves the buttons.
  const double y = address_label_->frame().maxY() + 15;
  onlineServiceBtn_->setFrame({15, y, kButtonWidth, kButtonHeight});
  // 143 is the 15-point margin plus kButtonWidth.
  contactPhoneBtn_->setFrame({w - 143, y, kButtonWidth, kButtonHeight});
  setHeight(contactPhoneBtn_->frame().maxY() + 15);
}

// Works from the right edge to the left: text, icon, then name. For w = 320 and a text 40 wide,
// the text starts at 265, the icon at 255, and the name gets 237 points, ending at 252, three
// short of the icon.
void VZApplyShop::setDistance(const std::string& distance) {
  if (!VZStringUtil::shareInstance()->isNONil(distance)) return;
  const double w = frame().size.width;
  const double textWidth = VZStringUtil::getLabelLength(distance, vzfont::appFont(13), 20);
  const double nameY = shopNameLabel_->frame().origin.y;
  distanceLabel_->setFrame({w - 15 - textWidth, nameY - 2, textWidth, 20});
  distanceLabel_->setText(distance);
  moveTo(*addressHead_, distanceLabel_->frame().origin.x - 10, addressHead_->frame().origin.y);
  auto nf = shopNameLabel_->frame();
  shopNameLabel_->setFrame({nf.origin.x, nf.origin.y, addressHead_->frame().origin.x - 15 - 3, nf.size.height});
}

// The new height is counted from the buttons' top. With buttons at 100, the panel is 175 high with
// the row and 145 without it.
void VZApplyShop::setHasBranch(bool hasBranch) {
  hasBranch_ = hasBranch;
  const double w = frame().size.width;
  const double onlineY = onlineServiceBtn_->frame().origin.y;
  if (hasBranch) {
    auto line = vzview::picture({15, onlineServiceBtn_->frame().maxY() + 15, w - 30, 0.5},
                                vzscreenscale::scaledResource("3tag_line"));
    addSubview(line);
    branch_label_ = CreateWidget::createLabelWith({15, line->frame().origin.y + 1, w, 30}, 14, std::nullopt,
                                                  colorWithHex(0x999999));
    branch_label_->setTextAlignment(kit::TextAlignment::Center);
    branch_label_->setText("查看全部适用店铺");
    addSubview(branch_label_);
    // A clear button over the label takes the taps, since the label itself has no action.
    branch_button_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    branch_button_->initWithFrame({0, branch_label_->frame().origin.y, w, 30});
    branch_button_->setBackgroundColor(kit::Color::clearColor());
    branch_button_->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZApplyShop>(), [this] { branch(); })),
                              kit::ControlEventTouchUpInside);
    addSubview(branch_button_);
    setHeight(onlineY + 30 + 15 + 30);
  } else {
    // The pointers are null when no row was added before; resetting them afterwards makes
    // branch_label() return null again.
    if (branch_label_) branch_label_->removeFromSuperview();
    if (branch_button_) branch_button_->removeFromSuperview();
    branch_label_.reset();
    branch_button_.reset();
    setHeight(onlineY + 30 + 15);
  }
}

// The delegate is locked for the length of the call; once it is gone, the tap is dropped. The
// other actions work the same way.
void VZApplyShop::shopNameClick() {
  if (auto d = delegate()) d->clickShopName();
}
void VZApplyShop::shopAddress() {
  if (auto d = delegate()) d->toShopMap();
}
void VZApplyShop::nailAppointment() {
  if (auto d = delegate()) d->nailAppointmentBtnClick();
}
void VZApplyShop::contactPhone() {
  if (auto d = delegate()) d->contactPhoneBtnClick();
}
void VZApplyShop::branch() {
  if (auto d = delegate()) d->showBranch();
}
