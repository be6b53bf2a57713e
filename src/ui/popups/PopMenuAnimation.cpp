/*
 * Builds the parts of a pop-up menu and animates its opening and closing. The functions keep no
 * state of their own: the caller owns the menu and backdrop and passes them in. Opening runs in
 * two chained stages, an overshoot and a settling, with the second started from the first one's
 * completion. Closing shrinks the menu and then detaches both views. The completions hold the menu
 * weakly, so a menu destroyed midway ends the sequence quietly.
 */
#include "ui/popups/PopMenuAnimation.h"

#include "foundation/views/VZCells.h"
#include "kit/core/Make.h"
#include "kit/system/Device.h"

namespace popmenu {

std::shared_ptr<kit::TableView> makeRowsTable(const kit::Rect& frame, double rowHeight,
                                              std::weak_ptr<kit::TableViewDataSource> dataSource,
                                              std::weak_ptr<kit::TableViewDelegate> delegate) {
  auto table = vzcells::table(frame, kit::TableViewStyle::Plain, std::move(dataSource), std::move(delegate));
  table->setBounces(false);
  table->setAlwaysBounceVertical(false);
  table->setAlwaysBounceHorizontal(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setShowsVerticalScrollIndicator(false);
  table->setScrollEnabled(false);
  table->setBackgroundColor(kit::Color::clearColor());
  table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  table->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  table->setRowHeight(rowHeight);
  return table;
}

std::shared_ptr<kit::Button> makeBackdrop(std::function<void()> tapped) {
  auto backdrop = kit::Button::buttonWithType(kit::ButtonType::Custom);
  backdrop->setFrame(kit::Screen::main().bounds());
  backdrop->setBackgroundColor(kit::Color::clearColor());
  backdrop->addTarget(nullptr, std::move(tapped), kit::ControlEventTouchUpInside);
  return backdrop;
}

void growOutOfPoint(kit::View& menu, const kit::View& backdrop, kit::Point point, const kit::Rect& frame,
                    std::function<void()> done) {
  // A scale left from an earlier close would distort the point conversion and the frame read
  // below, so the menu goes back to identity first.
  menu.setTransform(kit::AffineTransform::identity());
  const kit::Point local = menu.convertPointFrom(point, &backdrop);
  const kit::Size size = menu.frame().size;
  // The anchor is a fraction of the menu's size: a local point (80, 0) in a 100 by 200 menu gives
  // (0.8, 0). A menu with no width or height keeps its old anchor, which avoids a division by
  // zero.
  if (size.width > 0 && size.height > 0) menu.layer()->setAnchorPoint({local.x / size.width, local.y / size.height});
  // Changing the anchor shifts the view relative to its position, so the frame is set after it. It
  // also has to come before the scale, because a frame set under a scale would give the menu the
  // wrong size.
  menu.setFrame(frame);
  menu.setAlpha(0);
  menu.setTransform(kit::AffineTransform::scale(kStartScale, kStartScale));
  auto weak = menu.weakSelf<kit::View>();
  kit::View::animateWithDuration(
      kOpenDuration, 0, 0,
      [&] {
        menu.setTransform(kit::AffineTransform::scale(kOvershootScale, kOvershootScale));
        menu.setAlpha(1);
      },
      [weak, done = std::move(done)](bool) {
        auto view = weak.lock();
        // If the menu has gone by now, the settling stage is skipped and `done` never runs, so
        // `done` must not be the only place where something vital is released.
        if (!view) return;
        kit::View::animateWithDuration(
            kSettleDuration, [view] { view->setTransform(kit::AffineTransform::identity()); },
            [done](bool) {
              if (done) done();
            });
      });
}

void close(kit::View& menu, const std::shared_ptr<kit::Button>& backdrop, bool animated) {
  // With no backdrop nothing happens at all, and the menu stays in whatever view holds it.
  if (!backdrop) return;
  // The menu keeps its backdrop; taking the menu off the backdrop as well leaves no cycle.
  auto takeOff = [weakMenu = menu.weakSelf<kit::View>(), weakBackdrop = std::weak_ptr<kit::Button>(backdrop)] {
    if (auto b = weakBackdrop.lock()) b->removeFromSuperview();
    if (auto m = weakMenu.lock()) m->removeFromSuperview();
  };
  if (!animated) {
    takeOff();
    return;
  }
  kit::View::animateWithDuration(
      kCloseDuration,
      [&] {
        menu.setTransform(kit::AffineTransform::scale(kStartScale, kStartScale));
        // The menu is detached in the completion; taking it off right here would hide the
        // shrinking.
        menu.setAlpha(0);
      },
      [takeOff](bool) { takeOff(); });
}

}  // namespace popmenu
