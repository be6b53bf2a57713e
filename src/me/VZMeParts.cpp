#include "me/VZMeParts.h"

#include <cstdlib>
#include <vector>

#include "kit/stores/Settings.h"
#include "kit/system/Device.h"

namespace vzme {

bool systemSevenOrLater() {
  return std::atoi(kit::Device::current().systemVersion().c_str()) >= 7;
}

std::string setting(const char* key) {
  return kit::Settings::shared().string(key).value_or("");
}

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
      if (n < UINT64_MAX / 10) n = n * 10 + uint64_t(c - '0');
    } else {
      inRun = false;
    }
  }
  return out;
}
}  // namespace

int compareVersions(const std::string& a, const std::string& b) {
  const auto x = numbersOf(a), y = numbersOf(b);
  for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    const uint64_t p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

}  // namespace vzme
