#pragma once

#include <memory>

#include "kit/views/View.h"

namespace kit {

// The background views that table and collection cells keep behind their content view. `slot` is the
// cell's own member; the old view leaves the cell and the new one takes the cell's bounds.

// The background view goes to the very back.
inline void setCellBackgroundView(View& cell, std::shared_ptr<View>& slot, std::shared_ptr<View> v) {
  if (slot) slot->removeFromSuperview();
  slot = std::move(v);
  if (slot) {
    cell.insertSubview(slot, 0);
    slot->setFrame(cell.bounds());
  }
}

// The selected background view goes just below the content view and shows while `shown`.
template <class Cell>
void setCellSelectedBackgroundView(Cell& cell, std::shared_ptr<View>& slot, std::shared_ptr<View> v, bool shown) {
  if (slot) slot->removeFromSuperview();
  slot = std::move(v);
  if (slot) {
    cell.insertSubviewBelow(slot, cell.contentView());
    slot->setFrame(cell.bounds());
    slot->setHidden(!shown);
  }
}

}  // namespace kit
