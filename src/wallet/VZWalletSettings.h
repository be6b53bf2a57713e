#pragma once

#include <string>

// The wallet's settings of the application.
namespace vzwalletsettings {

// The customer-service telephone number that the withdrawal alert and the recharge success page
// dial ("service_hotline").
std::string serviceHotline();

// The 32-character constant that signs a recharge-code redemption ("redeem_signing_key"), shared
// with the service; a secret like the request-signing constant, never logged.
std::string redeemSigningKey();

}  // namespace vzwalletsettings
