#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Error.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

// Toasts any view can show over the main window. They carry no tag and may stack.

// A toast in the middle of the screen: white text in the application font at 14 on black at 70 %,
// fading in over 0.3 s, out over 0.3 s after 1.5 s, then removed (1.8 s in all).
void showErrorTips(const kit::View& view, const std::string& text);
// The application's main window (the key window, else the first one).
std::shared_ptr<kit::Window> mainWindow(const kit::View& view);
// A toast for a failed location request by its code; nothing for other codes or no error.
void showLocationError(const kit::View& view, const std::optional<kit::Error>& error);
