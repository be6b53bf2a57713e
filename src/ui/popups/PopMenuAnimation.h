#pragma once

#include <functional>
#include <memory>

#include "kit/controls/Button.h"
#include "kit/core/Geometry.h"
#include "kit/lists/TableView.h"

// What the two pop-up menus share: the transparent full-screen button that carries an open menu,
// the still table of their rows, the opening animation out of the menu's point and the closing
// animation.
namespace popmenu {

constexpr double kOpenDuration = 0.2;
constexpr double kSettleDuration = 0.08;
constexpr double kCloseDuration = 0.3;
constexpr double kStartScale = 0.1;
constexpr double kOvershootScale = 1.05;

// A clear custom button over the main screen's bounds whose tap calls `tapped`.
std::shared_ptr<kit::Button> makeBackdrop(std::function<void()> tapped);

// A clear table of rows `rowHeight` high that neither scrolls nor bounces, without separators or
// scroll indicators, growing with its menu; the menu is its data source and delegate.
std::shared_ptr<kit::TableView> makeRowsTable(const kit::Rect& frame, double rowHeight,
                                              std::weak_ptr<kit::TableViewDataSource> dataSource,
                                              std::weak_ptr<kit::TableViewDelegate> delegate);
template <typename Menu>
std::shared_ptr<kit::TableView> makeRowsTable(const kit::Rect& frame, double rowHeight,
                                              const std::shared_ptr<Menu>& menu) {
  return makeRowsTable(frame, rowHeight, std::weak_ptr<kit::TableViewDataSource>(menu),
                       std::weak_ptr<kit::TableViewDelegate>(menu));
}

// Anchors the menu at `point` (in the backdrop's coordinates) so that it grows out of it, gives
// it `frame`, then scales it from 0.1 to 1.05 with the alpha going to 1 over 0.2 s and back to
// the identity over 0.08 s; `done` runs at the end.
void growOutOfPoint(kit::View& menu, const kit::View& backdrop, kit::Point point, const kit::Rect& frame,
                    std::function<void()> done);

// Takes the backdrop and the menu off the screen: after shrinking the menu to 0.1 and
// alpha 0 over 0.3 s when animated, at once otherwise.
void close(kit::View& menu, const std::shared_ptr<kit::Button>& backdrop, bool animated);

}  // namespace popmenu
