/*
 * Builds all rows once at full size and hides the lower two by clipping, so folding and unfolding
 * only changes the height of one panel. Setup runs from initWithFrame, and the later handlers rely
 * on the subviews it made. The switch moves the panel and the tip, then reports to a weakly held
 * delegate. A number from the address book takes a second path: both kinds of picker callback end
 * in takePhone, which closes the picker and fills the number field.
 */
#include "booking/VZForOtherPayView.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/Switch.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZCustomCellView.h"

namespace {
constexpr double kRowHeight = 44;
constexpr double kTipGap = 6;

std::shared_ptr<kit::View> hairline(const kit::Rect& frame) {
  return vzview::filled(frame, colorWithHex(0xDFDFDF));
}

}  // namespace

void VZForOtherPayView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  // The view clips too and nothing here resizes it, so the embedding screen has to give it room:
  // the tip ends at 70 when folded (44 + 6 + 20) and at 158 when open (132 + 6 + 20).
  setClipsToBounds(true);
  setUp();
}

void VZForOtherPayView::setUp() {
  // Widths come from the screen, not from the given frame, so a narrower frame cuts off the switch
  // and the address-book button at the right.
  const double w = kit::Screen::main().bounds().size.width;
  whiteBackView_ = vzview::filled({0, 0, w, kRowHeight}, kit::Color::whiteColor());
  whiteBackView_->setClipsToBounds(true);
  addSubview(whiteBackView_);
  whiteBackView_->addSubview(hairline({0, 0, w, 0.5}));
  // 43.5 is kRowHeight less the line's 0.5; at 44 the folded panel would clip the line away, so
  // the two numbers change together.
  whiteBackView_->addSubview(hairline({0, 43.5, w, 0.5}));

  auto title = vzlabel::make({15, 11, 100, 20}, 15, 0x666666);
  title->setText("为他人预约");
  whiteBackView_->addSubview(title);

  switchBtn_ = kit::make<kit::Switch>();
  switchBtn_->initWithFrame({w - 74, 8, 59, 27});
  switchBtn_->setBackgroundColor(kit::Color::clearColor());
  switchBtn_->setOn(false);
  switchBtn_->addTarget(this,
                        std::function<void()>(kit::guard(weakSelf<VZForOtherPayView>(), [this] { switchClick(); })),
                        kit::ControlEventValueChanged);
  whiteBackView_->addSubview(switchBtn_);

  otherNameView_ = kit::make<VZCustomCellView>();
  otherNameView_->initWithFrame({0, kRowHeight, w, kRowHeight}, true, "输入Ta的姓名", false, true, false);
  otherNameView_->inputTextField()->setReturnKeyType(kit::ReturnKeyType::Done);
  whiteBackView_->addSubview(otherNameView_);

  otherPhoneNumberView_ = kit::make<VZCustomCellView>();
  otherPhoneNumberView_->initWithFrame({0, 2 * kRowHeight, w, kRowHeight}, true, "输入Ta的手机号", false, true, false);
  otherPhoneNumberView_->inputTextField()->setKeyboardType(kit::KeyboardType::NumberPad);
  whiteBackView_->addSubview(otherPhoneNumberView_);

  addressBookButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  addressBookButton_->setFrame({w - 55, 2, 50, 40});
  addressBookButton_->setImage(kit::Image::imageNamed("3_5tagLinkMan"), kit::ControlStateNormal);
  addressBookButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
  addressBookButton_->setImageEdgeInsets({0, 5, 0, 0});
  addressBookButton_->addSubview(hairline({2, (40 - 22) / 2.0, 1, 22}));
  addressBookButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZForOtherPayView>(), [this] { enterAddressBook(); })),
      kit::ControlEventTouchUpInside);
  otherPhoneNumberView_->addSubview(addressBookButton_);

  tipLabel_ = vzlabel::clear({15, whiteBackView_->frame().maxY() + kTipGap, w - 30, 20}, 12, 0x999999);
  tipLabel_->setText("提示：消费密码将发送到Ta的手机上");
  addSubview(tipLabel_);
}

void VZForOtherPayView::switchClick() {
  const bool on = switchBtn_->isOn();
  // The animation block holds the two subviews rather than this, so it does not depend on the form
  // still being there.
  auto panel = whiteBackView_;
  auto tip = tipLabel_;
  kit::View::animateWithDuration(0.3, [panel, tip, on] {
    kit::Rect frame = panel->frame();
    // Open gives 3 * 44 = 132 with the tip at 138; folded gives 44 with the tip at 50, its place
    // from setUp.
    frame.size.height = on ? 3 * kRowHeight : kRowHeight;
    panel->setFrame(frame);
    kit::Rect tipFrame = tip->frame();
    tipFrame.origin.y = frame.origin.y + frame.size.height + kTipGap;
    tip->setFrame(tipFrame);
  });
  if (auto d = delegate(); d && d->answersClickSwitchStates()) d->clickSwitchStates(on);
}

void VZForOtherPayView::enterAddressBook() {
  auto picker = kit::make<kit::PeoplePickerNavigationController>();
  picker->init();
  picker->view()->setFrame(kit::Screen::main().bounds());
  picker->setPeoplePickerDelegate(weakSelf<VZForOtherPayView>());
  picker->setHidesBottomBarWhenPushed(false);
  auto root = VZRoutes::rootTabBarController();
  // Without the root tabs the window's root controller presents the picker; with neither, the tap
  // does nothing.
  if (!root && window()) root = window()->rootViewController();
  if (!root) return;
  root->presentViewController(picker, true, [] { VZRoutes::hidesTabBar(true, false); });
}

bool VZForOtherPayView::peoplePickerNavigationControllerDidCancel(kit::PeoplePickerNavigationController& picker) {
  VZRoutes::hidesTabBar(true, false);
  picker.dismissViewControllerAnimated(true);
  return true;
}

bool VZForOtherPayView::didSelectPerson(kit::PeoplePickerNavigationController& picker, const kit::ContactPerson& person,
                                        kit::PersonProperty property, int64_t identifier) {
  takePhone(picker, person, property, identifier);
  return true;
}

// Choosing a person is only the first step: true lets the picker go on to that person's details,
// and the overload below receives the chosen property.
std::optional<bool> VZForOtherPayView::shouldContinueAfterSelectingPerson(kit::PeoplePickerNavigationController&,
                                                                          const kit::ContactPerson&) {
  return true;
}

std::optional<bool> VZForOtherPayView::shouldContinueAfterSelectingPerson(kit::PeoplePickerNavigationController& picker,
                                                                          const kit::ContactPerson& person,
                                                                          kit::PersonProperty property,
                                                                          int64_t identifier) {
  takePhone(picker, person, property, identifier);
  return false;
}

void VZForOtherPayView::takePhone(kit::PeoplePickerNavigationController& picker, const kit::ContactPerson& person,
                                  kit::PersonProperty property, int64_t identifier) {
  // Anything but a phone number, such as an e-mail address, returns here without dismissing the
  // picker or touching the field.
  if (property != kit::PersonProperty::Phone) return;
  // The identifier is not a position in the list, so it is looked up first; an unknown one ends
  // here with the field unchanged.
  const auto index = person.indexForIdentifier(property, identifier);
  if (!index) return;
  // Copied out of the record, because the block below runs after the dismissal, when person may no
  // longer exist.
  const std::string number = person.phones[*index].value;
  auto field = otherPhoneNumberView_->inputTextField();
  picker.dismissViewControllerAnimated(true,
                                       [field, number] { field->setText(VZStringUtil::clearBridgeWithStr(number)); });
}
