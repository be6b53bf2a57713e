/*
 * Lets the user enter a new account number, checks it and sends it to the service. The card, hint
 * and save button are stacked from top to bottom, each placed from the frame of the one above.
 * Saving reads the field, stops at the first failed check with a tip, and otherwise sends the
 * request. Once the service accepts, the number goes into the session, then out to observers and
 * the delegate, and the page closes.
 */
#include "account/VZChangeNickVC.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>

#include "account/VZAccountParts.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/text/Text.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"

void VZChangeNickVC::createModel() {
  vzaccount::ensureUserService(*this);
}

void VZChangeNickVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("修改甲漆坊号");
  createModel();
  const double w = vzscreen::width();
  topView_ = vzview::filled({0, 79, w, 44}, kit::Color::whiteColor());
  topView_->layer()->setCornerRadius(5);
  // Tag 1 is how numberField() finds this field again; no member holds it, so the tag has to stay
  // the same in both places.
  topView_->addSubview(createTextFieldWithPlactor("请设定您的甲漆坊号", "", 1, 0));
  view()->addSubview(topView_);

  const kit::Rect card = topView_->frame();
  // Starts one point under the card: 79 + 44 + 1 = 124.
  auto hint = vzlabel::clear({15, card.origin.y + card.size.height + 1, w - 30, 30}, 11, 0x999999);
  hint->setNumberOfLines(0);
  hint->setText("甲漆坊号是账号的唯一凭证，只能修改一次!\n甲漆坊号需3-12位");
  // Two lines of the hint stay whole where the font's lines are taller than the frame allows.
  kit::Rect hintFrame = hint->frame();
  // The height only grows: text needing 26 keeps the 30, text needing 36 gets 36. The save button
  // is placed from the result, so its top moves from 124 + 30 + 20 = 174 to 180.
  hintFrame.size.height = std::max(hintFrame.size.height, hint->sizeThatFits({w - 30, 1000}).height);
  hint->setFrame(hintFrame);
  view()->addSubview(hint);

  vzaccount::addLine(*topView_, {0, 0, w, 0.5});
  // Drawn half a point inside the card's lower edge, at 43.5 of 44.
  vzaccount::addLine(*topView_, {0, card.size.height - 0.5, w, 0.5});
  const kit::Rect h = hint->frame();
  vzaccount::addSaveButton(*view(), h.origin.y + h.size.height + 20, [this] { registButton(); });
}

// The second argument is unused. The height is an offset for the row, not the field's own height:
// with 0 the field runs from 7 to 37, which centres it in the 44-point card.
std::shared_ptr<kit::TextField> VZChangeNickVC::createTextFieldWithPlactor(const std::string& placeholder,
                                                                           const std::string&, int tag, double height) {
  auto field = kit::make<kit::TextField>();
  field->initWithFrame({15, height + 7, vzscreen::width() - 30, 30});
  field->setBackgroundColor(kit::Color::whiteColor());
  field->setDelegate(std::dynamic_pointer_cast<kit::TextFieldDelegate>(self<VZChangeNickVC>()));
  field->setPlaceholder(placeholder);
  field->setFont(vzfont::appFont(15));
  field->setTag(tag);
  field->setReturnKeyType(kit::ReturnKeyType::Done);
  field->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
  field->setAutocorrectionType(kit::TextAutocorrectionType::No);
  field->setKeyboardType(kit::KeyboardType::ASCIICapable);
  return field;
}

// Gives null before the view is loaded.
std::shared_ptr<kit::TextField> VZChangeNickVC::numberField() const {
  return topView_ ? std::dynamic_pointer_cast<kit::TextField>(topView_->viewWithTag(1)) : nullptr;
}

// The whole text has to match, so one foreign character refuses it: "abc_1" passes, while "abc-1"
// and "abc 1" do not.
bool VZChangeNickVC::validateUserName(const std::string& text) {
  static const std::regex pattern("^[a-zA-Z_0-9]+$");
  return !text.empty() && std::regex_match(text, pattern);
}

void VZChangeNickVC::registButton() {
  const std::string number = vzaccount::textOf(numberField());
  if (number.empty()) {
    showErrorTip(*this, "您还没填写甲漆坊号呢!~");
    return;
  }
  // Comes after the empty test, because validateUserName() also refuses an empty text and would
  // answer with the wrong tip.
  if (!validateUserName(number)) {
    showErrorTip(*this, "甲漆坊号只能输入数字、字母、下划线");
    return;
  }
  const int64_t length = kit::text::length(number);
  if (length < 3 || length > 13) {
    showErrorTip(*this, "甲漆坊号需要 3 ~ 13 位");
    return;
  }
  auto weak = weakSelf<VZChangeNickVC>();
  // The number travels by value into the success handler, so the session receives what the service
  // accepted and not what the field holds by then.
  userService()->getChangeUserNick(
      {{"user_name", number}},
      kit::guard(weak, [this, number](const std::string&, const nlohmann::json&) { changed(number); }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        showNetWrokError(error, response);
      }));
}

void VZChangeNickVC::changed(const std::string& number) {
  // The account number is the session's user name; the nick the user is shown by stays hers.
  gdm()->setUserName(number);
  // Archived before the notification and the delegate call, so that whoever reacts to them reads
  // the new number from the session.
  gdm()->archive();
  showErrorTip(*this, "甲漆坊号修改成功");
  kit::NotificationCenter::defaultCenter().post(kNumberChanged, number);
  changeSuccess();
  // Last, so the delegate is called while the page and its field are still in place.
  goBack();
}

void VZChangeNickVC::changeSuccess() {
  if (auto d = delegate()) d->changeNickSuccessedWithNewLq(vzaccount::textOf(numberField()));
}

// Limits typing only; the replacement text is not looked at, and characters and length are judged
// when the user saves.
bool VZChangeNickVC::shouldChangeCharactersInRange(kit::TextField& field, kit::Range range, const std::string&) {
  return vzaccount::acceptsCardInput(field, range);
}

// Return only puts the keyboard away; saving takes a tap on the button.
bool VZChangeNickVC::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  return true;
}
