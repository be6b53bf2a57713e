#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/core/Make.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewCell.h"

// The table cells that lists take from their reuse queue.
namespace vzcells {

// The table's reusable cell under the identifier when it is a Cell, otherwise a new Cell of the
// style made under the identifier, which `made` is given once (what never changes on it: its
// selection style, its colours).
template <class Cell>
std::shared_ptr<Cell> reusable(kit::TableView& table, const std::string& identifier,
                               kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                               const std::function<void(Cell&)>& made = {}) {
  auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) {
    cell = kit::make<Cell>();
    cell->initWithStyle(style, identifier);
    if (made) made(*cell);
  }
  return cell;
}

}  // namespace vzcells
