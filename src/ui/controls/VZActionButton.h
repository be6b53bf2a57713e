#pragma once

#include <cstdint>

#include "kit/Forward.h"

// The look of a form's action button (the account forms, the image-code dialog).
namespace vzactionbutton {

inline constexpr uint32_t kActionOn = 0xFF4770;
inline constexpr uint32_t kActionOff = 0xFBAEBF;

// A usable action button is 0xFF4770 and takes touches; otherwise 0xFBAEBF and none.
void setActionEnabled(kit::Button& button, bool enabled);
bool isActionEnabled(const kit::Button& button);

}  // namespace vzactionbutton
