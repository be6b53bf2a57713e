#include "app/FrameComposer.h"

#include "app/KeyboardPanel.h"
#include "kit/controls/Keyboard.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Device.h"

namespace apphost {

kit::ImagePtr composeFrame(double scale) {
  if (scale <= 0) scale = kit::Screen::main().scale();
  auto screen = kit::Renderer::renderScreen(scale);
  if (!screen || !kit::Keyboard::shared().isVisible()) return screen;
  kit::GraphicsContext g(kit::Screen::main().bounds().size, true, scale);
  g.drawImage(*screen, kit::Screen::main().bounds());
  drawKeyboardPanel(g);
  return g.makeImage();
}

}  // namespace apphost
