/*
 * Moves a panel in from the bottom edge and out again while a dark backdrop fades with it.
 * buildBackdropAndPanel has to run before show or hide, since both move the two views it creates.
 * The window, height and duration come from the subclass.
 */
#include "ui/booking/VZTimeSheet.h"

#include "foundation/views/VZPlainView.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"

void VZTimeSheet::buildBackdropAndPanel(const kit::Rect& frame) {
  const double width = frame.size.width, height = frame.size.height;
  blackView_ = vzview::filled({0, 0, width, height}, kit::Color{0, 0, 0, 0.6});
  blackView_->setAlpha(0);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [this](kit::GestureRecognizer&) { tapRemoveOfSelf(); });
  blackView_->addGestureRecognizer(tap);
  addSubview(blackView_);

  // Starts just under the sheet's visible area: with a 667-point frame and a 260-point panel, show
  // slides it from y 667 to 407. It is a sibling of the backdrop, not its child, so taps on it do
  // not trigger the closing gesture.
  backView_ = vzview::filled({0, height, width, panelHeight()}, kit::Color::whiteColor());
  addSubview(backView_);
}

void VZTimeSheet::show() {
  auto window = sheetWindow();
  if (!window) return;
  hiding_ = false;
  window->addSubview(self<kit::View>());
  const kit::Rect screen = bounds();
  const double height = panelHeight();
  kit::View::animateWithDuration(slideDuration(), [this, screen, height] {
    backView_->setFrame({0, screen.size.height - height, screen.size.width, height});
    blackView_->setAlpha(1);
  });
}

bool VZTimeSheet::accessibilityPerformEscape() {
  if (hiding_ || !window()) return false;
  hide();
  return true;
}

void VZTimeSheet::hide() {
  // Set before the slide starts, so that back is declined while it runs.
  hiding_ = true;
  const kit::Rect screen = bounds();
  const double height = panelHeight();
  // The window holds the sheet until it is removed; the completion does not.
  std::weak_ptr<kit::View> weak = self<kit::View>();
  kit::View::animateWithDuration(
      slideDuration(),
      [this, screen, height] {
        blackView_->setAlpha(0);
        backView_->setFrame({0, screen.size.height, screen.size.width, height});
      },
      [weak](bool) {
        if (auto sheet = weak.lock()) sheet->removeFromSuperview();
      });
}
