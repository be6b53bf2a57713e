#pragma once

#include <memory>
#include <string>

#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"

namespace kit {

class GraphicsContext;
class ScrollView;
class ViewController;
class Window;

// The status bar across the top of the screen: transparent, with the time ("HH:mm", from the
// clock in the device's time zone), the signal, Wi-Fi and battery glyphs and, while the
// application's flag is on, the network activity indicator; black for the default style, white
// for light content. It is not shown while the application hides it or the visible screen
// prefers it hidden. While shown it sits above normal windows (below alerts) and takes the taps
// in its frame.
class StatusBar {
 public:
  static constexpr double kHeight = 20;

  static bool isVisible();
  // In screen space.
  static Rect frame();
  // The colour of its glyphs for the application's style.
  static Color foregroundColor();
  static std::string timeText();
  // The screen the user sees in the key window: through presented screens, the selected tab and
  // the top of a navigation stack.
  static std::shared_ptr<ViewController> visibleViewController();

  // Draws it into a canvas of the screen's space (nothing when hidden).
  static void draw(GraphicsContext& context);

  // Whether a touch at a point of a window goes to the status bar: shown, the point in its
  // frame, the window below the status bar's level.
  static bool takesTouch(Point windowPoint, const Window& window);
  // A tap on it: the one visible scroll view of the key window that scrolls to top does so
  // (asking its delegate first). Returns that view, or null when there is none or several.
  static std::shared_ptr<ScrollView> tap();
  static std::shared_ptr<ScrollView> scrollViewForTap();
};

}  // namespace kit
