#pragma once

#include "kit/controls/TextField.h"

// The exchange-code field of an order's red-packet block: its text keeps 2 points from the left and
// right edges while it is edited.
class RedCodeField : public kit::TextField {
 public:
  kit::Rect editingRectForBounds(const kit::Rect& bounds) const override;
};
