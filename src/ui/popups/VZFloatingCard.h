#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/controls/Button.h"
#include "kit/views/View.h"

// The parts the floating forms share (a dimming layer over the whole screen and a white card that
// springs up from below it, with a cancel and a confirm button along its bottom).
namespace vzfloatingcard {

// The dimming layer over `bounds`: black at 0.6, transparent until shown; a tap runs `onTap`.
std::shared_ptr<kit::View> dimmer(kit::View& owner, const kit::Rect& bounds, std::function<void()> onTap);
// The white card with rounded corners.
std::shared_ptr<kit::View> card(const kit::Rect& frame, double cornerRadius);
// The cancel button (grey title, grey border) and the confirm button (white on pink), 14 pt.
std::shared_ptr<kit::Button> cancelButton(kit::View& owner, const kit::Rect& frame, const std::string& title,
                                          std::function<void()> action);
std::shared_ptr<kit::Button> confirmButton(kit::View& owner, const kit::Rect& frame, const std::string& title,
                                           std::function<void()> action);
// Fades the dimmer in over 0.3 s and springs the card's centre to the screen's centre (bounciness
// 8, speed 11) under `springKey`.
void springIn(kit::View& dimmer, kit::View& card, const std::string& springKey);

}  // namespace vzfloatingcard
