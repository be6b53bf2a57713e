// The picture of the whole screen (Renderer::renderScreen).
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/StatusBar.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"

namespace kit {

ImagePtr Renderer::renderScreen(double scale) {
  if (scale <= 0) scale = Screen::main().scale();
  GraphicsContext g(Screen::main().bounds().size, true, scale);
  bool statusBarDrawn = false;
  auto drawStatusBar = [&] {
    if (statusBarDrawn) return;
    statusBarDrawn = true;
    StatusBar::draw(g);
  };
  for (const auto& window : Window::windows()) {
    if (window->windowLevel() > Window::kLevelStatusBar) drawStatusBar();
    window->layoutIfNeeded();
    Rect f = window->frame();
    g.save();
    g.translate(f.x(), f.y());
    renderLayer(*window->layer(), g);
    g.restore();
  }
  drawStatusBar();
  return g.makeImage();
}

}  // namespace kit
