#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/core/Make.h"
#include "pay/PayModelDelegate.h"
#include "pay/VZPayChannel.h"

// The pay model: the one place where an order the service accepted for payment leaves for its
// channel, and the one place every channel's result returns to. One per process; its weak
// delegate is the screen that started the current payment (a VZBaseVC, which the model asks to
// hide its loading view and to push the web cashier; for that channel it is also the cashier's
// VZBaiduPayWebVCDelegate). The model confirms nothing with the service: a delegate that hears of
// a success asks "api/get_payment_result" itself.
class VZPayModel : public kit::Object {
 public:
  static std::shared_ptr<VZPayModel> shareInstance();

  std::shared_ptr<PayModelDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PayModelDelegate> d) { delegate_ = std::move(d); }
  // The last pay-order answer handed in (a JSON null before the first).
  const nlohmann::json& infoDic() const;
  void setInfoDic(const nlohmann::json& info);

  // Stores the delegate (weakly) and the whole answer of "api/pay_order", then dispatches it by
  // its content's "pay_party": "balance" and "free" report success at once, "alipay" and "weixin"
  // start their SDKs, "baiduweb" pushes the web cashier; anything else does nothing.
  void payOrderWithInfo(const nlohmann::json& answer, std::weak_ptr<PayModelDelegate> delegate);

  // The dispatch steps.
  void getPayInfo(const nlohmann::json& answer);
  void payByBalance(const nlohmann::json& answer);
  void payByAli(const nlohmann::json& content);
  void payByWX(const nlohmann::json& content);
  void payBaiduwebWithUrlString(const std::string& url);

  // The channel whose success the model reports for the channel the service named in
  // "pay_party": WeChat Pay, Alipay, a free order, the balance; nothing for the web cashier (which
  // reports nothing) and unknown names. A pay screen uses it to accept only the result of its own
  // hand-off.
  static std::optional<VZPayChannel> reportedChannel(const nlohmann::json& payParty);

  // The channel's name a pay screen asks the service for ("third_party") when its chosen pay-type
  // row has the channel: WeChat Pay, Alipay, Alipay on the web, the web cashier, the balance (paid
  // on the screen's own road); nothing for another.
  static std::optional<std::string> payPartyOfPayType(VZPayChannel payType);
  // The channel itself, or, where no payment can start, a tip in its place: WeChat Pay without
  // WeChat installed and able to pay "请您先安装微信", a channel of no row "请选择支付方式".
  struct ChannelChoice {
    std::optional<VZPayChannel> channel;
    std::optional<std::string> tip;
  };
  static ChannelChoice channelOfPayType(VZPayChannel payType);

  // The results coming back from the channels, reported to the current delegate: an Alipay result
  // dictionary ("9000" success; "8000" and "6004", Alipay's results of a payment it cannot tell
  // the outcome of, unknown; any other "resultStatus", none, or a result that is no dictionary
  // "支付失败"), from the SDK's callback and from the "safepay" link alike; a WeChat Pay
  // response's error code.
  void reportAlipayResult(const nlohmann::json& resultDic);
  void reportWeChatPayResult(int64_t errCode);

  // The WeChat Pay time stamp of a nonce: its leading decimal digits as an unsigned 32-bit
  // number, 0 when it does not begin with one.
  static uint32_t timeStampOfNonce(const std::string& nonce);

 private:
  void reportSuccess(VZPayChannel channel);
  void reportUnknown(VZPayChannel channel);
  void reportFailure(const std::optional<std::string>& message);

  std::weak_ptr<PayModelDelegate> delegate_;
  std::shared_ptr<const nlohmann::json> infoDic_;
};
