// The picture of the whole screen (Renderer::renderScreen).
#include <memory>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/StatusBar.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"

namespace kit {

namespace {

thread_local std::unique_ptr<GraphicsContext> tKept;
thread_local bool tDrawing = false;

// The screen's canvas, kept from frame to frame while the screen's size and scale stay; a picture
// of the screen asked for while one is being drawn gets a canvas of its own.
struct ScreenCanvas {
  std::unique_ptr<GraphicsContext> own;
  bool kept = false;

  GraphicsContext& open(Size size, double scale) {
    if (tDrawing) {
      own = std::make_unique<GraphicsContext>(size, true, scale);
      return *own;
    }
    kept = tDrawing = true;
    if (tKept && tKept->size() == size && tKept->scale() == scale) {
      tKept->reset();
    } else {
      tKept.reset();
      tKept = std::make_unique<GraphicsContext>(size, true, scale);
    }
    return *tKept;
  }
  ~ScreenCanvas() {
    if (kept) tDrawing = false;
  }
};

}  // namespace

ImagePtr Renderer::renderScreen(double scale) {
  if (scale <= 0) scale = Screen::main().scale();
  ScreenCanvas canvas;
  GraphicsContext& g = canvas.open(Screen::main().bounds().size, scale);
  drawScreen(g);
  return g.makeImage();
}

void Renderer::drawScreen(GraphicsContext& g) {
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
}

}  // namespace kit
