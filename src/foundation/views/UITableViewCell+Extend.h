#pragma once

#include <memory>

#include "kit/core/Make.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewCell.h"

// A cell of the class that the table view holds for reuse under "cellID"; when none is waiting,
// a new one built by the class itself (its own initWithStyle stands for its interface file).
template <class Cell>
std::shared_ptr<Cell> cellWithTableView(kit::TableView& tableView) {
  if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier("cellID"))) {
    return reused;
  }
  auto cell = kit::make<Cell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cellID");
  return cell;
}
