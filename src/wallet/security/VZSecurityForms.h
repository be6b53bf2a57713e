#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"

// The look the two security-question forms share.
namespace vzsecurityform {

inline constexpr const char* kAnswerPlaceholder = "请输入密保答案（10个字以内）";

// The answer field: 14 points, white, a 0.5-point 0xDFDFDF border, corner radius 2, the text
// 10 points in, the clear button while editing.
std::shared_ptr<kit::TextField> answerField(const kit::Rect& frame);
// A pink form button with a white 15-point title, disabled at first.
std::shared_ptr<kit::Button> formButton(const kit::Rect& frame, const std::string& title);
// Enables the button (0xFF4770) or disables it (0xFBAEBF).
void setButtonAbility(kit::Button& button, bool enabled);

}  // namespace vzsecurityform
