/*
 * Translates between payment channels and the service's names for them through one table, so both
 * directions always agree.
 */
#include "pay/VZPayChannel.h"

#include <array>
#include <utility>

namespace vzpaychannel {

namespace {

// A channel without an entry, such as ApplePay, has no name, and party() returns nothing for it.
constexpr std::array<std::pair<VZPayChannel, const char*>, 6> kParties = {{
    {VZPayChannel::WeChatPay, "weixin"},
    {VZPayChannel::Alipay, "alipay"},
    {VZPayChannel::Free, "free"},
    {VZPayChannel::AlipayWeb, "aliweb"},
    {VZPayChannel::BaiduWeb, "baiduweb"},
    {VZPayChannel::Balance, "balance"},
}};

}  // namespace

std::optional<std::string> party(VZPayChannel channel) {
  for (const auto& [c, name] : kParties)
    if (c == channel) return std::string(name);
  return std::nullopt;
}

// The match is exact, including case.
std::optional<VZPayChannel> ofParty(const std::string& name) {
  for (const auto& [c, text] : kParties)
    if (name == text) return c;
  return std::nullopt;
}

}  // namespace vzpaychannel
