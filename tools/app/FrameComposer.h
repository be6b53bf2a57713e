#pragma once

#include "kit/graphics/Image.h"

namespace apphost {

// The picture a person sees on the phone at a scale (0: the screen's): kit's whole screen (the
// visible windows by level, alerts above the key window, the status bar) and, while the keyboard
// is up, the system's keyboard panel in its frame.
kit::ImagePtr composeFrame(double scale = 0);

}  // namespace apphost
