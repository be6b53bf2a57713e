/*
 * Each function runs one animation between two resting states: shown, with the panel's top at the
 * sheet height less `height` and the backdrop opaque, or hidden, with the panel's top at the
 * sheet's bottom edge. On a sheet 568 high with a 300 panel, the top moves between 268 and 568.
 */
#include "booking/VZTimeSheetSlide.h"

#include "kit/views/View.h"

namespace vztimesheet {

void show(kit::View& window, const std::shared_ptr<kit::View>& sheet, const std::shared_ptr<kit::View>& panel,
          const std::shared_ptr<kit::View>& backdrop, double height, double duration) {
  // Only end values are set here, so the slide starts from wherever the caller left the panel and
  // backdrop.
  window.addSubview(sheet);
  const kit::Rect screen = sheet->bounds();
  kit::View::animateWithDuration(duration, [panel, backdrop, screen, height] {
    panel->setFrame({0, screen.size.height - height, screen.size.width, height});
    backdrop->setAlpha(1);
  });
}

void hide(const std::shared_ptr<kit::View>& sheet, const std::shared_ptr<kit::View>& panel,
          const std::shared_ptr<kit::View>& backdrop, double height, double duration) {
  const kit::Rect screen = sheet->bounds();
  std::weak_ptr<kit::View> weak = sheet;
  kit::View::animateWithDuration(
      duration,
      [panel, backdrop, screen, height] {
        backdrop->setAlpha(0);
        panel->setFrame({0, screen.size.height, screen.size.width, height});
      },
      [weak](bool) {
        if (auto shown = weak.lock()) shown->removeFromSuperview();
      });
}

}  // namespace vztimesheet
