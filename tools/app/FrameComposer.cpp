/*
 * Composes the picture the host shows: kit's screen, with the keyboard panel drawn over it on a
 * second canvas while the keyboard is visible. Each call also records the changed rectangles and
 * the pixels drawn, which the query functions return until the next call.
 */
#include "app/FrameComposer.h"

#include <memory>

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

std::vector<kit::Rect> gLastChanges;
int64_t gLastDrawn = 0;

// The canvas the keyboard panel is composed on, kept while the screen's size and scale stay.
kit::GraphicsContext& keyboardCanvas(double scale) {
  static std::unique_ptr<kit::GraphicsContext> kept;
  kit::Size size = kit::Screen::main().bounds().size;
  // Size and scale must both match, or the panel would be drawn on a canvas of the wrong size.
  if (kept && kept->size() == size && kept->scale() == scale) {
    kept->reset();
  } else {
    kept = std::make_unique<kit::GraphicsContext>(size, true, scale);
  }
  return *kept;
}

}  // namespace

kit::ImagePtr composeFrame(double scale) {
  // Zero or less asks for the screen's own scale.
  if (scale <= 0) scale = kit::Screen::main().scale();
  auto screen = frames().draw(scale);
  gLastChanges = frames().lastChanges();
  gLastDrawn = frames().lastDrawnPixels();
  if (!screen || !kit::Keyboard::shared().isVisible()) return screen;
  kit::GraphicsContext& g = keyboardCanvas(scale);
  g.drawImage(*screen, kit::Screen::main().bounds());
  drawKeyboardPanel(g);
  // The canvas is painted afresh, so the whole picture counts as changed, in pixels: 750 by 1334
  // is 1000500 drawn.
  gLastChanges = {{0, 0, double(g.pixelWidth()), double(g.pixelHeight())}};
  gLastDrawn = int64_t(g.pixelWidth()) * g.pixelHeight();
  return g.makeImage();
}

kit::Rect lastFrameChange() {
  kit::Rect box;
  // An empty box is replaced, not joined, so that the origin does not stretch the result.
  for (const kit::Rect& r : gLastChanges) box = box.isEmpty() ? r : box.unionWith(r);
  return box;
}

std::vector<kit::Rect> lastFrameChanges() {
  return gLastChanges;
}

int64_t lastFrameDrawnPixels() {
  return gLastDrawn;
}

void forgetKeptFrame(bool drawingToo) {
  if (drawingToo) {
    frames().forgetAll();
  } else {
    frames().forget();
  }
}

}  // namespace apphost
