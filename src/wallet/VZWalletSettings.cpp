/*
 * Reads wallet settings from the shared store, with an empty string for a missing value.
 */
#include "wallet/VZWalletSettings.h"

#include "kit/core/Log.h"
#include "kit/stores/Settings.h"

namespace vzwalletsettings {

std::string serviceHotline() {
  return kit::Settings::shared().string("service_hotline").value_or("");
}

std::string redeemSigningKey() {
  auto key = kit::Settings::shared().string("redeem_signing_key").value_or("");
  if (key.size() != 32) {
    // Limits the warning to once per run; a key of another length is still returned.
    static bool warned = false;
    if (!warned) kit::logWarning("wallet: the redeem signing key setting is missing or not 32 characters");
    warned = true;
  }
  return key;
}

}  // namespace vzwalletsettings
