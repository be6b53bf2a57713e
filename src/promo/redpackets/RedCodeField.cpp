/*
 * Insets the editing rectangle: a width of 100 becomes 96.
 */
#include "promo/redpackets/RedCodeField.h"

kit::Rect RedCodeField::editingRectForBounds(const kit::Rect& bounds) const {
  return {bounds.origin.x + 2, bounds.origin.y, bounds.size.width - 4, bounds.size.height};
}
