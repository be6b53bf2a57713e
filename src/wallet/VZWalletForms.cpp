/*
 * Supplies the wallet forms with the screen size, the pay-password check and the masking of phone
 * numbers.
 */
#include "wallet/VZWalletForms.h"

#include <algorithm>

#include "kit/system/Device.h"
#include "kit/text/Text.h"

namespace vzwallet {

double screenWidth() {
  return kit::Screen::main().bounds().width();
}

double screenHeight() {
  return kit::Screen::main().bounds().height();
}

bool isPayPassword(const std::string& text) {
  // Counts bytes, which equal characters once the loop has accepted only ASCII digits.
  if (text.size() != 6) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string maskedPhone(const std::string& phone) {
  constexpr int64_t kFirst = 3, kMasked = 4;
  const int64_t length = kit::text::length(phone);
  if (length <= kFirst) return phone;
  // "13812345678" gives min(4, 8) = 4 and "138****5678"; "12345" gives 2 and "123**".
  const int64_t masked = std::min(kMasked, length - kFirst);
  return kit::text::prefix(phone, kFirst) + std::string(size_t(masked), '*') +
         kit::text::suffixFrom(phone, kFirst + masked);
}

}  // namespace vzwallet
