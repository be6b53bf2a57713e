/*
 * Gives out one random identifier, read from the keychain or made and stored there at the first
 * call, then answered from memory.
 */
#include "lq/DeviceIdentifier.h"

#include <openssl/rand.h>

#include <mutex>
#include <random>

#include "kit/core/Singleton.h"
#include "kit/stores/Keychain.h"

namespace lq {

namespace {

constexpr const char* kService = "lq.deviceidentifier";
constexpr const char* kAccount = "lq_dt";

// An empty value means that nothing has been loaded yet.
struct Cached {
  std::mutex mu;
  std::string value;
};

std::string randomHex() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // Reached when OpenSSL's generator reports failure; the cast keeps the low byte of each
    // number.
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace

std::string DeviceIdentifier::value() {
  auto cached = kit::Singleton<Cached>::get();
  // Held across the keychain access, so two simultaneous first calls cannot make two different
  // identifiers.
  std::lock_guard lock(cached->mu);
  if (cached->value.empty()) {
    auto stored = kit::Keychain::shared().get(kService, kAccount);
    if (stored && !stored->empty()) {
      cached->value = *stored;
    } else {
      cached->value = randomHex();
      kit::Keychain::shared().set(kService, kAccount, cached->value);
    }
  }
  return cached->value;
}

}  // namespace lq
