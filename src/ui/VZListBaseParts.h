#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"

namespace kit {
class Button;
class ScrollView;
class View;
}  // namespace kit

// What the three list bases (VZTableBaseVC, VZBaseGroupTableVC, VZCollectionBaseVC) build the
// same way: the no-network placeholder, the back-to-top button and its decision.
namespace vzlist {

// How a list base reads its pictures: by name ("noNet1.png"), or by path from the bundle
// ("noNet1@2x" of type "png").
enum class PictureSource { ByName, ByPath };
kit::ImagePtr picture(const char* name, PictureSource source);

// The no-network placeholder: a clear view at (0, 120) as wide as the screen's view and 154 high
// with its three pictures centred; a tap anywhere on it runs `onTap`.
std::shared_ptr<kit::View> makeNoNetView(double width, PictureSource source, std::function<void()> onTap);

// The back-to-top button: 41 × 41 at (x, y), hidden, "to_top" for the normal state.
std::shared_ptr<kit::Button> makeToTopButton(kit::Point origin, PictureSource source, std::function<void()> onTap);

// Shows the button (then fades it in over 0.1 s) or fades it out over 0.1 s and hides it.
void showTopButton(const std::shared_ptr<kit::Button>& button, bool show);

// The back-to-top decision for a list now at offset y, with the offset L at which the button
// last changed: moved down by more than 10 → hide; up by more than 10 → show when y > 100, else
// hide; otherwise nothing. Updates L when it decides.
std::optional<bool> topButtonDecision(float y, float& lastOffset);

}  // namespace vzlist
