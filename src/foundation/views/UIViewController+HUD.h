#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/core/Error.h"
#include "kit/screens/ViewController.h"
#include "kit/views/Window.h"

// The loading view and the tips any screen shows. They sit on the HUD window (not on the screen),
// so they cover navigation and tab bars, and any screen may hide what another showed.
//   tag 103900: the loading view; 103901: the tip; 1000: the text label inside either.

inline constexpr long kLoadingViewTag = 103900;
inline constexpr long kTipViewTag = 103901;
inline constexpr long kHUDLabelTag = 1000;

// The screen side of the HUD: a screen that answers the close button or network errors derives
// from this (the base screen does) and overrides; the defaults hide the loading view.
class HUDScreen {
 public:
  virtual ~HUDScreen() = default;
  // The close button of the cancellable loading view; screens stop what they waited for, then
  // call the default.
  virtual void loadingViewCancle();
  virtual void didNetworkError(const kit::Error& error);
};

// The window the HUD shows on: the window above the keyboard when there is one, else the
// application's first window.
std::shared_ptr<kit::Window> window(const kit::ViewController& screen);
// True while a loading view with an alpha above 0 is on the HUD window.
bool isLoadingViewExists(const kit::ViewController& screen);
// The plain loading view with the text ("loadingMessage" when none); while one is shown
// nothing changes, its text included.
void showLoadingView(kit::ViewController& screen, const std::optional<std::string>& text = std::nullopt);
// The loading view on a dimmed backdrop, with a close button that calls the screen's
// loadingViewCancle when asked.
void showLoadingView(kit::ViewController& screen, const std::optional<std::string>& text, bool isCancel);
// Removes the loading view, if any, at once.
void hidLoadingView(const kit::ViewController& screen);
void hidLoadingView();
// Any view as a tip for the duration (seconds).
void showTipWithCustomView(kit::ViewController& screen, const std::shared_ptr<kit::View>& view, double duration);
// A tip for 1.5 s; a tip already shown only takes the new text (and keeps its time).
void showErrorTip(kit::ViewController& screen, const std::string& text);
// A tip for 1 s that replaces a tip already shown at once.
void showSuccessTip(kit::ViewController& screen, const std::string& text);
// showErrorTip unless a tip is already shown (then the text is dropped).
void showTextTip(kit::ViewController& screen, const std::string& text);
// The screen's close-button hook: HUDScreen::loadingViewCancle, or hiding the loading view.
void loadingViewCancle(kit::ViewController& screen);
// The screen's network-error hook: HUDScreen::didNetworkError, or hiding the loading view.
void didNetworkError(kit::ViewController& screen, const kit::Error& error);
