#include "ui/lists/VZFeedScroll.h"

#include "kit/system/Device.h"
#include "ui/base/VZListBaseParts.h"

namespace vzfeed {

std::optional<bool> topButtonDecision(float y, float& lastOffset, double contentHeight) {
  auto shown = vzlist::topButtonDecision(y, lastOffset);
  if (shown && *shown && !(y < contentHeight - kit::Screen::main().bounds().size.height)) return false;
  return shown;
}

}  // namespace vzfeed
