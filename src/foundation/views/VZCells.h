#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/core/Make.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewCell.h"

// The table cells that lists take from their reuse queue, and a table made for its source.
namespace vzcells {

// A new table of the style at the frame that asks `dataSource` and tells `delegate`.
inline std::shared_ptr<kit::TableView> table(const kit::Rect& frame, kit::TableViewStyle style,
                                             std::weak_ptr<kit::TableViewDataSource> dataSource,
                                             std::weak_ptr<kit::TableViewDelegate> delegate) {
  auto made = kit::make<kit::TableView>();
  made->initWithFrame(frame, style);
  made->setDataSource(std::move(dataSource));
  made->setDelegate(std::move(delegate));
  return made;
}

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

// The same for a cell that shows no selection, on white; `made`, when given, tells whether the
// cell is new.
template <class Cell>
std::shared_ptr<Cell> plainReusable(kit::TableView& table, const std::string& identifier, bool* made = nullptr) {
  if (made) *made = false;
  return reusable<Cell>(table, identifier, kit::TableViewCellStyle::Default, [made](Cell& cell) {
    if (made) *made = true;
    cell.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell.setBackgroundColor(kit::Color::whiteColor());
  });
}

}  // namespace vzcells
