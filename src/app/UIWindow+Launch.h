#pragma once

#include <memory>

#include "kit/Forward.h"

// A window over the main screen with the status bar shown in light content, a white background,
// made key and visible. (Start-up builds its own window; this is for callers that want one.)
std::shared_ptr<kit::Window> appWindow();
