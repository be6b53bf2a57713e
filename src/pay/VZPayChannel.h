#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A way an order is paid: the channel of a pay page's pay-type row, and the channel whose result
// the pay model reports. A channel offered by a row has that row's pay-type index as its value
// (VZPayTypeCell's table); a free order is no row's (index 2 is the row of paying at the shop).
// The service knows a channel by its name (party()).
enum class VZPayChannel : int64_t {
  WeChatPay = 0,
  Alipay = 1,
  Free = 2,  // nothing left to pay: confirmed as a free order
  AlipayWeb = 3,
  BaiduWeb = 5,  // the web cashier
  Balance = 6,
  ApplePay = 7,  // offered by no row
};

namespace vzpaychannel {

// The channel's name as the service writes it in "third_party" and "pay_party": "weixin",
// "alipay", "free", "aliweb", "baiduweb", "balance"; nothing for Apple Pay, which the service
// does not take.
std::optional<std::string> party(VZPayChannel channel);
// The channel the service names; nothing for any other name (or none).
std::optional<VZPayChannel> ofParty(const std::string& name);
// The pay-type index of the channel's row.
inline int64_t rowIndex(VZPayChannel channel) {
  return static_cast<int64_t>(channel);
}

}  // namespace vzpaychannel
