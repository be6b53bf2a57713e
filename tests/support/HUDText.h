#pragma once

#include <memory>
#include <string>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/views/View.h"

namespace lqtest {

// The text of the HUD view with the tag (kTipViewTag, kLoadingViewTag) on the window, or "" when
// none shows.
inline std::string hudText(kit::View& window, long tag) {
  auto hud = window.viewWithTag(tag);
  auto label = hud ? std::dynamic_pointer_cast<kit::Label>(hud->viewWithTag(kHUDLabelTag)) : nullptr;
  return label ? label->text() : "";
}

}  // namespace lqtest
