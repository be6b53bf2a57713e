#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lqtest {

class LoopbackService;

// The request-signing constant the tests use (30 characters, as the settings give one).
inline constexpr const char* kSigningKey = "0123456789abcdefghij!#$%&()*+,";
// The recharge-code signing constant the tests use (32 characters, as the settings give one).
inline constexpr const char* kRedeemSigningKey = "0123456789abcdefghijklmnopqrstuv";

// Makes `bases` ({"onLineApi": …, "onLineImageApi": …}) environment 0 of the URL table.
void useEnvironment(const nlohmann::json& bases);
// Every base of the URL table (onLineApi, onLineSecureApi, architectApi, onLineImageApi) at the
// loopback service.
nlohmann::json loopbackBases(const LoopbackService& service);
// Sets the request-signing constant to kSigningKey and the recharge-code one to kRedeemSigningKey.
void useSigningKey();

}  // namespace lqtest
