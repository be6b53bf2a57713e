/*
 * Hands an accepted order to its payment channel and brings the result back to the screen that
 * started it. payOrderWithInfo keeps the delegate and the answer, and getPayInfo then picks the
 * channel from "pay_party". Balance and free orders report at once, while Alipay and WeChat Pay
 * results come in later through reportAlipayResult and reportWeChatPayResult. The delegate is held
 * weakly and looked up when a result is reported, so a result for a vanished screen is dropped,
 * and a late one goes to whichever delegate is current.
 */
#include "pay/VZPayModel.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "alipay/AlipaySDK.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "lq/Convert.h"
#include "pay/VZBaiduPayWebVC.h"
#include "service/VZAnswer.h"
#include "wechat/WXApi.h"

using lq::convert::describe;
using nlohmann::json;
using vzanswer::member;

namespace {

constexpr const char* kNoPayInfo = "未获取支付信息";

// The channel data the service signed is there: a key that is JSON null, or missing altogether,
// gives no payment (a missing key would otherwise reach the SDK as "(null)").
bool holdsAll(const json& content, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (member(content, key).is_null()) return false;
  return true;
}

std::string setting(const char* key, const char* fallback) {
  return kit::Settings::shared().string(key).value_or(fallback);
}

}  // namespace

std::shared_ptr<VZPayModel> VZPayModel::shareInstance() {
  return kit::Singleton<VZPayModel>::get();
}

// Returns a reference, so the null value is a static that outlives the call. A reference to a
// stored answer should not be kept across the next setInfoDic, which replaces the object.
const json& VZPayModel::infoDic() const {
  static const json none;
  return infoDic_ ? *infoDic_ : none;
}

void VZPayModel::setInfoDic(const json& info) {
  infoDic_ = std::make_shared<const json>(info);
}

void VZPayModel::payOrderWithInfo(const json& answer, std::weak_ptr<PayModelDelegate> delegate) {
  // The delegate has to be in place before getPayInfo runs, because balance and free orders report
  // success within that call.
  setDelegate(std::move(delegate));
  setInfoDic(answer);
  getPayInfo(answer);
}

void VZPayModel::getPayInfo(const json& answer) {
  const json& content = member(answer, "content");
  if (!content.is_object()) return;
  const auto channel = vzpaychannel::ofParty(describe(member(content, "pay_party")));
  if (!channel) return;
  switch (*channel) {
    case VZPayChannel::Balance:
      payByBalance(answer);
      break;
    case VZPayChannel::Alipay:
      payByAli(content);
      break;
    case VZPayChannel::WeChatPay:
      payByWX(content);
      break;
    case VZPayChannel::Free:
      reportSuccess(VZPayChannel::Free);
      break;
    case VZPayChannel::BaiduWeb:
      payBaiduwebWithUrlString(describe(member(content, "pay_url")));
      break;
    default:  // Alipay on the web, like a name of no channel, starts nothing here
      break;
  }
}

// No SDK is started here: the service has already taken the balance by the time it answers.
void VZPayModel::payByBalance(const json&) {
  reportSuccess(VZPayChannel::Balance);
}

void VZPayModel::payByAli(const json& content) {
  if (!holdsAll(content, {"order_info", "sign", "sign_type"})) {
    reportFailure(kNoPayInfo);
    return;
  }
  // The signature fields are appended in quotes: order_info X, sign S and sign_type RSA give
  // X&sign="S"&sign_type="RSA".
  const std::string order = describe(content["order_info"]) + "&sign=\"" + describe(content["sign"]) +
                            "\"&sign_type=\"" + describe(content["sign_type"]) + "\"";
  if (!kit::Application::sharedApplication().canOpenURL("alipay:")) {
    if (auto screen = std::dynamic_pointer_cast<kit::ViewController>(delegate())) hidLoadingView(*screen);
  }
  // The SDK's callback holds the model weakly, so a pending payment does not keep it alive.
  auto self = weakSelf<VZPayModel>();
  AlipaySDK::defaultService()->payOrder(order, setting("app_url_scheme", "lacquer"), [self](const json& result) {
    if (auto model = self.lock()) model->reportAlipayResult(result);
  });
}

void VZPayModel::payByWX(const json& content) {
  // No time stamp is required among the keys, since it is worked out from the nonce below.
  if (!holdsAll(content, {"noncestr", "prepayid", "sign"})) {
    reportFailure(kNoPayInfo);
    return;
  }
  auto req = std::make_shared<PayReq>();
  req->partnerId = setting("wechat_pay_partner_id", "");
  req->prepayId = describe(content["prepayid"]);
  req->package = "Sign=WXPay";
  req->nonceStr = describe(content["noncestr"]);
  // WeChat Pay's signature covers the time stamp, so it must be the value the service signed; the
  // device's clock would not match it.
  req->timeStamp = timeStampOfNonce(req->nonceStr);
  req->sign = describe(content["sign"]);
  WXApi::sendReq(req);
}

void VZPayModel::payBaiduwebWithUrlString(const std::string& url) {
  auto current = delegate();
  // The delegate is used in two roles: as the screen that pushes the cashier, and as the cashier's
  // own delegate. Either cast may give null; without a screen the cashier is not pushed.
  auto screen = std::dynamic_pointer_cast<VZBaseVC>(current);
  if (screen) hidLoadingView(*screen);
  auto cashier = kit::make<VZBaiduPayWebVC>();
  cashier->initWithShowBackButton(true);
  cashier->setUrl(url);
  cashier->setDelegate(std::dynamic_pointer_cast<VZBaiduPayWebVCDelegate>(current));
  if (screen) screen->pushVC(cashier);
}

std::optional<VZPayChannel> VZPayModel::reportedChannel(const json& payParty) {
  const auto channel = vzpaychannel::ofParty(describe(payParty));
  if (!channel) return std::nullopt;
  switch (*channel) {
    case VZPayChannel::WeChatPay:
    case VZPayChannel::Alipay:
    case VZPayChannel::Free:
    case VZPayChannel::Balance:
      return channel;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> VZPayModel::payPartyOfPayType(VZPayChannel payType) {
  // Free has a name in the channel table but is left out here, so it cannot be picked as a pay
  // type; channelOfPayType then answers with its tip.
  switch (payType) {
    case VZPayChannel::WeChatPay:
    case VZPayChannel::Alipay:
    case VZPayChannel::AlipayWeb:
    case VZPayChannel::BaiduWeb:
    case VZPayChannel::Balance:
      return vzpaychannel::party(payType);
    default:
      return std::nullopt;
  }
}

VZPayModel::ChannelChoice VZPayModel::channelOfPayType(VZPayChannel payType) {
  if (!payPartyOfPayType(payType)) return {std::nullopt, "请选择支付方式"};
  // Only WeChat Pay is checked for its app, and both conditions must hold: installed, and new
  // enough to support the API.
  if (payType == VZPayChannel::WeChatPay && !(WXApi::isWXAppInstalled() && WXApi::isWXAppSupportApi()))
    return {std::nullopt, "请您先安装微信"};
  return {payType, std::nullopt};
}

void VZPayModel::reportAlipayResult(const json& resultDic) {
  // A result that is no dictionary or lacks its status is a failure, never a success.
  const std::string status = resultDic.is_object() ? describe(member(resultDic, "resultStatus")) : std::string();
  if (status == "9000") {
    reportSuccess(VZPayChannel::Alipay);
  } else if (status == "8000" || status == "6004") {
    // Still being processed, or unknown: the payment may have gone through.
    reportUnknown(VZPayChannel::Alipay);
  } else {
    reportFailure("支付失败");
  }
}

void VZPayModel::reportWeChatPayResult(int64_t errCode) {
  switch (errCode) {
    case 0:
      reportSuccess(VZPayChannel::WeChatPay);
      return;
    case -1:
      reportFailure("普通错误类型!");
      return;
    case -2:
      reportFailure("用户点击取消并返回");
      return;
    case -3:
      reportFailure("发送失败");
      return;
    case -4:
      reportFailure("授权失败");
      return;
    case -5:
      reportFailure("微信不支持");
      return;
    // An unlisted code is still a failure, but carries no message, so the delegate must cope with
    // an empty one.
    default:
      reportFailure(std::nullopt);
  }
}

// Reading stops at the first character that is not a digit: "12ab34" gives 12 and "abc" gives 0. A
// number too large is capped, so "4294967296" gives 4294967295.
uint32_t VZPayModel::timeStampOfNonce(const std::string& nonce) {
  uint64_t value = 0;
  for (char c : nonce) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checking after each digit keeps the value within 32 bits before the next multiplication, so
    // the 64-bit sum cannot overflow however long the nonce is.
    if (value > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(value);
}

void VZPayModel::reportSuccess(VZPayChannel channel) {
  if (auto d = delegate()) d->paySucceed(channel);
}

void VZPayModel::reportUnknown(VZPayChannel channel) {
  if (auto d = delegate()) d->payResultUnknown(channel);
}

void VZPayModel::reportFailure(const std::optional<std::string>& message) {
  if (auto d = delegate()) d->payFailed(message);
}
