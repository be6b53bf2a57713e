#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"
#include "ui/share/VZShareGrid.h"

// What the share sheet (VZActivityView) and the share panel (VZCommonShareView) build alike: the
// panel's title, its cancel bar, the grid of targets, a target's face and the panel's slide.
namespace vzsharesheet {

inline constexpr double kSlideDuration = 0.3;

// The title across the panel's top: 16 points, #333333, centred.
std::shared_ptr<kit::Label> titleLabel(double width, double height, const std::string& text);

// The "取消" bar, red in its normal state, a #DFDFDF rule `ruleHeight` high along its top; a tap
// runs onCancel (the action of `target`).
std::shared_ptr<kit::Button> cancelButton(const kit::Rect& frame, double ruleHeight, const void* target,
                                          std::function<void()> onCancel);

// Lays target i of `targets` out in the grid (see vzsharegrid) of a window `width` points wide,
// in `grid`.
template <class Target>
void placeTargets(const std::vector<std::shared_ptr<Target>>& targets, kit::View& grid, size_t perLine, double width,
                  double rowHeight) {
  for (size_t i = 0; i < targets.size(); ++i) {
    targets[i]->removeFromSuperview();
    targets[i]->setFrame(vzsharegrid::targetFrame(i, perLine, width, rowHeight));
    grid.addSubview(targets[i]);
  }
}

// A target's face in its 70-point square `item`: the picture as a 50-point button at (10, 0)
// whose tap runs `tapped`, added to the item, and the caption (11 points, #333333, centred) in
// `captionFrame`, added after it.
struct TargetFace {
  std::shared_ptr<kit::Button> button;
  std::shared_ptr<kit::Label> caption;
};
TargetFace targetFace(kit::View& item, const std::string& text, const kit::ImagePtr& image,
                      const kit::Rect& captionFrame, std::function<void()> tapped);

// Moves the panel's top to y, over kSlideDuration when `animated`, running `alongside` in the
// same animation; then `done` (at once when not animated).
void slidePanel(const std::shared_ptr<kit::View>& panel, double y, bool animated, std::function<void()> alongside,
                std::function<void(bool)> done = nullptr);

}  // namespace vzsharesheet
