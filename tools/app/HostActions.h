#pragma once

#include <memory>
#include <string>

#include "kit/core/Geometry.h"

namespace kit {
class NavigationController;
class Window;
}  // namespace kit

namespace apphost {

// What a desktop key or a script step does on the phone, shared by the window and the script.

// The window that a touch at a screen point goes to: the topmost visible one that has a view
// there, else the topmost; null when no window is shown.
std::shared_ptr<kit::Window> windowForTouch(kit::Point screenPoint);
// Back: a sheet in front of the screen that leaves by its own control (a view that is a
// `kit::EscapeResponder`) takes it; else a tap on the visible screen's back button (the navigation
// bar's back button or left item), else the screen's own way back (a screen that is a
// `kit::EscapeResponder`), else the edge-swipe pop
// where the screen allows it (its recogniser enabled and its delegate willing), ahead of the
// screen's scroll views. False when none is there.
bool goBack();
// The navigation controller of the screen in front, if any.
std::shared_ptr<kit::NavigationController> frontNavigation();
// Draws the frame a person sees (full size) into a PNG; false when it cannot be written.
bool writeScreenshot(const std::string& path);
// A path in `dir` named `stem` plus a number that is not taken yet, ".png".
std::string nextScreenshotPath(const std::string& dir, const std::string& stem);

}  // namespace apphost
