#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/core/Guard.h"

// What the pages of the Me area share.
namespace vzme {

inline constexpr uint32_t kHairline = 0xDFDFDF;

// System 7 and later: content lies under the 64-point navigation bar with a top inset of 64.
bool systemSevenOrLater();
// A product or store value of the settings ("" when unset).
std::string setting(const char* key);

// A control's action that runs only while its receiver lives.
template <class T, class F>
std::function<void()> tapAction(std::weak_ptr<T> receiver, F f) {
  return kit::guard(std::move(receiver), std::move(f));
}

}  // namespace vzme
