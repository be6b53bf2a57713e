#pragma once

#include <optional>

// The scroll-to-top decision of the picture lists: the list bases' rule (hide on moving down by
// more than 10, show on moving up by more than 10 above an offset of 100), and never shown
// inside the last screen of the list.
namespace vzfeed {

std::optional<bool> topButtonDecision(float y, float& lastOffset, double contentHeight);

}  // namespace vzfeed
