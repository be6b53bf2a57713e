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

const json& VZPayModel::infoDic() const {
  static const json none;
  return infoDic_ ? *infoDic_ : none;
}

void VZPayModel::setInfoDic(const json& info) {
  infoDic_ = std::make_shared<const json>(info);
}

void VZPayModel::payOrderWithInfo(const json& answer, std::weak_ptr<PayModelDelegate> delegate) {
  setDelegate(std::move(delegate));
  setInfoDic(answer);
  getPayInfo(answer);
}

void VZPayModel::getPayInfo(const json& answer) {
  const json& content = member(answer, "content");
  if (!content.is_object()) return;
  const std::string party = describe(member(content, "pay_party"));
  if (party == "balance") {
    payByBalance(answer);
  } else if (party == "alipay") {
    payByAli(content);
  } else if (party == "weixin") {
    payByWX(content);
  } else if (party == "free") {
    reportSuccess(kFreeOrder);
  } else if (party == "baiduweb") {
    payBaiduwebWithUrlString(describe(member(content, "pay_url")));
  }
}

void VZPayModel::payByBalance(const json&) {
  reportSuccess(kBalance);
}

void VZPayModel::payByAli(const json& content) {
  if (!holdsAll(content, {"order_info", "sign", "sign_type"})) {
    reportFailure(kNoPayInfo);
    return;
  }
  const std::string order = describe(content["order_info"]) + "&sign=\"" + describe(content["sign"]) +
                            "\"&sign_type=\"" + describe(content["sign_type"]) + "\"";
  if (!kit::Application::sharedApplication().canOpenURL("alipay:")) {
    if (auto screen = std::dynamic_pointer_cast<kit::ViewController>(delegate())) hidLoadingView(*screen);
  }
  auto self = weakSelf<VZPayModel>();
  AlipaySDK::defaultService()->payOrder(order, setting("app_url_scheme", "lacquer"), [self](const json& result) {
    if (auto model = self.lock()) model->reportAlipayResult(result);
  });
}

void VZPayModel::payByWX(const json& content) {
  if (!holdsAll(content, {"noncestr", "prepayid", "sign"})) {
    reportFailure(kNoPayInfo);
    return;
  }
  auto req = std::make_shared<PayReq>();
  req->partnerId = setting("wechat_pay_partner_id", "");
  req->prepayId = describe(content["prepayid"]);
  req->package = "Sign=WXPay";
  req->nonceStr = describe(content["noncestr"]);
  req->timeStamp = timeStampOfNonce(req->nonceStr);
  req->sign = describe(content["sign"]);
  WXApi::sendReq(req);
}

void VZPayModel::payBaiduwebWithUrlString(const std::string& url) {
  auto current = delegate();
  auto screen = std::dynamic_pointer_cast<VZBaseVC>(current);
  if (screen) hidLoadingView(*screen);
  auto cashier = kit::make<VZBaiduPayWebVC>();
  cashier->initWithShowBackButton(true);
  cashier->setUrl(url);
  cashier->setDelegate(std::dynamic_pointer_cast<VZBaiduPayWebVCDelegate>(current));
  if (screen) screen->pushVC(cashier);
}

std::optional<int64_t> VZPayModel::channelCodeOfPayParty(const json& payParty) {
  const std::string party = describe(payParty);
  if (party == "weixin") return kWeChatPay;
  if (party == "alipay") return kAlipay;
  if (party == "free") return kFreeOrder;
  if (party == "balance") return kBalance;
  return std::nullopt;
}

std::optional<std::string> VZPayModel::payPartyOfPayType(int64_t payType) {
  switch (payType) {
    case kWeChatPay:
      return "weixin";
    case kAlipay:
      return "alipay";
    case 3:
      return "aliweb";
    case 5:
      return "baiduweb";
    case kBalance:
      return "balance";
    default:
      return std::nullopt;
  }
}

VZPayModel::ChannelChoice VZPayModel::channelOfPayType(int64_t payType) {
  auto party = payPartyOfPayType(payType);
  if (!party) return {"", "请选择支付方式"};
  if (*party == "weixin" && !(WXApi::isWXAppInstalled() && WXApi::isWXAppSupportApi())) return {"", "请您先安装微信"};
  return {std::move(*party), std::nullopt};
}

void VZPayModel::reportAlipayResult(const json& resultDic) {
  // A result that is no dictionary or lacks its status is a failure, never a success.
  const std::string status = resultDic.is_object() ? describe(member(resultDic, "resultStatus")) : std::string();
  if (status == "9000") {
    reportSuccess(kAlipay);
  } else if (status == "8000" || status == "6004") {
    // Still being processed, or unknown: the payment may have gone through.
    reportUnknown(kAlipay);
  } else {
    reportFailure("支付失败");
  }
}

void VZPayModel::reportWeChatPayResult(int64_t errCode) {
  switch (errCode) {
    case 0:
      reportSuccess(kWeChatPay);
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
    default:
      reportFailure(std::nullopt);
  }
}

uint32_t VZPayModel::timeStampOfNonce(const std::string& nonce) {
  uint64_t value = 0;
  for (char c : nonce) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(value);
}

void VZPayModel::reportSuccess(int64_t code) {
  if (auto d = delegate()) d->paySucceed(code);
}

void VZPayModel::reportUnknown(int64_t code) {
  if (auto d = delegate()) d->payResultUnknown(code);
}

void VZPayModel::reportFailure(const std::optional<std::string>& message) {
  if (auto d = delegate()) d->payFailed(message);
}
