/*
 * Takes a typed serial code, signs it and sends it to be redeemed. Typing runs
 * codeFieldTextChanged, which only switches the button; the button and the return key both lead to
 * summitCode, which checks the network and the code, builds the parameters and calls the pay
 * service. redeeming_ is set from that call until one of its callbacks runs, and a success goes on
 * to buySucceed.
 */
#include "wallet/balance/VZExchangeVC.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "lq/DeviceIdentifier.h"
#include "pay/VZPayService.h"
#include "service/VZServices.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/parsing/VZApiParser.h"
#include "service/session/GlobalDataModel.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletSettings.h"
#include "wallet/balance/VZRechargeSucVC.h"

using json = nlohmann::json;

namespace {

constexpr char kRedeemPath[] = "mapi/recharge_by_gift_card_code";
constexpr int64_t kEnabledColor = 0xFF4770, kDisabledColor = 0xF89BB3;

}  // namespace

void VZExchangeVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("兑换");
  createModel();
  view()->addSubview(codeField());
  view()->addSubview(summitBtn());
}

// summitCode calls through payService_, so viewDidLoad runs this before it adds the field and the
// button.
void VZExchangeVC::createModel() {
  vzservices::madeOnce(payService_);
}

VZBaseVC::PageAppearance VZExchangeVC::pageAppearance() const {
  return {"进入兑换页面", "离开兑换页面"};
}

const std::shared_ptr<kit::TextField>& VZExchangeVC::codeField() {
  if (!codeField_) {
    const double w = kit::Screen::main().bounds().width();
    const double top = vzsystem::isSystem7OrLater() ? 64 : 0;
    codeField_ = kit::make<kit::TextField>();
    // With a top of 64 the field spans y 84 to 129 and the button, 38 below it, starts at 167;
    // with a top of 0 they start at 20 and 103.
    codeField_->initWithFrame({-1, top + 20, w + 2, 45});
    vzview::panel(*codeField_);
    codeField_->setFont(vzfont::appFont(14));
    codeField_->setPlaceholder("请输入您的充值序列号");
    codeField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    codeField_->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
    codeField_->setReturnKeyType(kit::ReturnKeyType::Send);
    auto margin = kit::make<kit::View>();
    margin->initWithFrame({0, 0, 15, 45});
    codeField_->setLeftView(margin);
    codeField_->setLeftViewMode(kit::TextFieldViewMode::Always);
    codeField_->setDelegate(weakSelf<VZExchangeVC>());
    codeField_->addTarget(
        this,
        std::function<void()>(kit::guard(weakSelf<VZExchangeVC>(), [this] { codeFieldTextChanged(*codeField_); })),
        kit::ControlEventEditingChanged);
    codeField_->becomeFirstResponder();
  }
  return codeField_;
}

// Starts disabled and pale, to match an empty field. Asking for the button also creates the field,
// since its position is derived from the field's frame.
const std::shared_ptr<kit::Button>& VZExchangeVC::summitBtn() {
  if (!summitBtn_) {
    const double w = kit::Screen::main().bounds().width();
    summitBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    summitBtn_->setFrame({15, codeField()->frame().maxY() + 38, w - 30, 39});
    summitBtn_->setTitle("提交", kit::ControlStateNormal);
    summitBtn_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    summitBtn_->titleLabel()->setFont(vzfont::appFont(15));
    summitBtn_->layer()->setCornerRadius(3);
    summitBtn_->setClipsToBounds(true);
    summitBtn_->setBackgroundColor(colorWithHex(kDisabledColor));
    summitBtn_->setEnabled(false);
    summitBtn_->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZExchangeVC>(), [this] { summitCode(); })),
                          kit::ControlEventTouchUpInside);
  }
  return summitBtn_;
}

void VZExchangeVC::codeFieldTextChanged(kit::TextField& field) {
  const std::string& text = field.text();
  // The length is that of the text as typed, before cleanCode; for a text that isn't blank, 16
  // characters enable the button and 15 don't.
  const bool enable = !VZStringUtil::isBlankString(text) && kit::text::length(text) >= kMinimumCodeLength;
  summitBtn()->setEnabled(enable);
  summitBtn()->setBackgroundColor(colorWithHex(enable ? kEnabledColor : kDisabledColor));
}

// The keyboard is dismissed whatever summitCode decided, even when it sent nothing.
bool VZExchangeVC::textFieldShouldReturn(kit::TextField& field) {
  summitCode();
  field.resignFirstResponder();
  return true;
}

// Works byte by byte: only a to z and the plain space are changed, so tabs and the bytes of
// multi-byte characters pass through. "ab12 cd34" becomes "AB12CD34".
std::string VZExchangeVC::cleanCode(const std::string& typed) {
  std::string code;
  code.reserve(typed.size());
  for (char c : typed) {
    if (c == ' ') continue;
    code += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return code;
}

void VZExchangeVC::summitCode() {
  if (redeeming_) return;
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!VZStringUtil::shareInstance()->isNONil(cleanCode(codeField()->text()))) {
    showErrorTip(*this, "请输入正确的兑换码！");
    return;
  }
  // Set after the last early return, so a refused attempt doesn't lock the page, and before the
  // call, so a second tap finds it set. Both callbacks clear it first.
  redeeming_ = true;
  auto weak = weakSelf<VZExchangeVC>();
  payService_->rechargeByCardCode(
      getParams(),
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<VZRechargebleCardItem>& card) {
                   redeeming_ = false;
                   buySucceed(card);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        redeeming_ = false;
        showNetWrokError(error, response);
      }));
}

// Names and values are joined without separators in this fixed order: code "AB12", time 1700000000
// and user "7" give "secret_codeAB12ts1700000000user_id7" in the middle. Another order gives
// another MD5.
std::string VZExchangeVC::signatureText(const std::string& code, int64_t ts, const std::string& userId) {
  return "api_ver" + VZApiParser::sharedInstance()->getApiVersionWithAppName(kRedeemPath) + "secret_code" + code +
         "ts" + std::to_string(ts) + "user_id" + userId + "lq_dt" + lq::DeviceIdentifier::value() +
         vzwalletsettings::redeemSigningKey();
}

// Reads codeField_ directly, because this const method can't call codeField(), which may create
// the field. With no field yet, an empty code is signed.
json VZExchangeVC::getParams() const {
  return paramsForCode(codeField_ ? codeField_->text() : std::string());
}

json VZExchangeVC::paramsForCode(const std::string& typed) {
  const std::string code = cleanCode(typed);
  // Read once for both the signed text and "ts", since two readings could differ. The fraction is
  // dropped: 1700000000.9 becomes 1700000000.
  const auto ts = static_cast<int64_t>(std::floor(kit::Clock::current().date()));
  // A missing id prints as "(null)", as the service expects it in both places.
  const std::string userId = GlobalDataModel::sharedInstance()->userId().value_or("(null)");
  return json{{"secret_code", code},
              {"ts", std::to_string(ts)},
              {"user_id", userId},
              {"lq_sign", md5(signatureText(code, ts, userId))}};
}

void VZExchangeVC::buySucceed(const std::shared_ptr<VZRechargebleCardItem>& card) {
  auto success = kit::make<VZRechargeSucVC>();
  success->initWithShowBackButton(true);
  success->setItem(card);
  success->setRechargeSuccFromType(rechargeCardsFromType_);
  pushVC(success);
}
