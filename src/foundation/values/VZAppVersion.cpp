/*
 * Compares version texts and builds the store addresses from settings. Reading the store's version
 * takes two steps: lookupResults pulls the array out of the answer's body, and storeVersion takes
 * the text of its first element. Either step gives nothing on an unexpected shape instead of
 * throwing.
 */
#include "foundation/values/VZAppVersion.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "foundation/values/NSString+NSStringEx.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/Settings.h"

namespace vzappversion {

namespace {
// The numbers of the digit runs, in order ("3.10b2" gives 3, 10, 2).
std::vector<uint64_t> numbersOf(const std::string& version) {
  std::vector<uint64_t> out;
  bool inRun = false;
  for (char c : version) {
    if (c >= '0' && c <= '9') {
      if (!inRun) out.push_back(0);
      inRun = true;
      uint64_t& n = out.back();
      // Once another digit could overflow, further digits of the run are dropped, so the number
      // never wraps round to a small one.
      if (n < UINT64_MAX / 10) n = n * 10 + uint64_t(c - '0');
    } else {
      inRun = false;
    }
  }
  return out;
}

std::string setting(const char* key) {
  return kit::Settings::shared().string(key).value_or("");
}

// A missing setting, or one that cannot be escaped, becomes an empty identifier, so the addresses
// are still built.
std::string storeId() {
  return urlEncode(setting("app_store_id")).value_or("");
}
}  // namespace

int compare(const std::string& a, const std::string& b) {
  const auto x = numbersOf(a), y = numbersOf(b);
  for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    // The shorter list is filled up with zeros, so "3.9" equals "3.9.0", and a text without digits
    // equals "0".
    const uint64_t p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

std::string installed() {
  return kit::Bundle::main().buildVersion();
}

std::string lookupAddress() {
  return setting("store_lookup_url") + "?id=" + storeId();
}

std::string storePage() {
  return setting("store_app_page") + storeId();
}

std::optional<nlohmann::json> lookupResults(const std::string& body) {
  // With exceptions off, malformed JSON yields a discarded value, which the object test then turns
  // away.
  auto answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object()) return std::nullopt;
  auto it = answer.find("results");
  if (it == answer.end() || !it->is_array()) return std::nullopt;
  return *it;
}

std::optional<std::string> storeVersion(const nlohmann::json& results) {
  if (!results.is_array() || results.empty()) return std::nullopt;
  const auto& first = results[0];
  if (!first.is_object()) return std::nullopt;
  auto it = first.find("version");
  if (it == first.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace vzappversion
