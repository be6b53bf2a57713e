#include "app/FrameComposer.h"

#include "app/KeyboardPanel.h"
#include "kit/controls/Keyboard.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ScreenFrames.h"
#include "kit/system/Device.h"

namespace apphost {
namespace {

kit::ScreenFrames& frames() {
  static auto* kept = new kit::ScreenFrames;  // lives as long as the program, like kit's singletons
  return *kept;
}

kit::Rect gLastChange;

}  // namespace

kit::ImagePtr composeFrame(double scale) {
  if (scale <= 0) scale = kit::Screen::main().scale();
  auto screen = frames().draw(scale);
  gLastChange = frames().lastChange();
  if (!screen || !kit::Keyboard::shared().isVisible()) return screen;
  kit::GraphicsContext g(kit::Screen::main().bounds().size, true, scale);
  g.drawImage(*screen, kit::Screen::main().bounds());
  drawKeyboardPanel(g);
  gLastChange = {0, 0, double(g.pixelWidth()), double(g.pixelHeight())};
  return g.makeImage();
}

kit::Rect lastFrameChange() {
  return gLastChange;
}

void forgetKeptFrame() {
  frames().forget();
}

}  // namespace apphost
