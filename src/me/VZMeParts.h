#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Guard.h"

// What the pages of the Me area share.
namespace vzme {

inline constexpr uint32_t kHairline = 0xDFDFDF;

// System 7 and later: content lies under the 64-point navigation bar with a top inset of 64.
bool systemSevenOrLater();
// The scroll view a form page of `size` lays its rows on: the whole page with the top inset of 64
// from system 7 on, otherwise the part below the bar.
std::shared_ptr<kit::ScrollView> formScrollView(const kit::Size& size);
// A product or store value of the settings ("" when unset).
std::string setting(const char* key);

// The largest an avatar is ever shown or asked of the image service (the blurred covers ask for
// "_640_640"), in pixels a side.
inline constexpr int kAvatarSide = 640;
// A picked avatar as it is uploaded: upright, fitted into kAvatarSide pixels a side (never
// enlarged); null for none.
std::shared_ptr<const kit::Image> avatarForUpload(const std::shared_ptr<const kit::Image>& picture);

// A control's action that runs only while its receiver lives.
template <class T, class F>
std::function<void()> tapAction(std::weak_ptr<T> receiver, F f) {
  return kit::guard(std::move(receiver), std::move(f));
}

}  // namespace vzme
