#pragma once

#include <string>
#include <vector>

// A cell of the bottom tool bar. An item is [thumbnail path, design name] for a design cell and
// [filter name] for a filter cell.
class VZToolCellProcotol {
 public:
  using Item = std::vector<std::string>;
  virtual ~VZToolCellProcotol() = default;
  virtual void fillDataWithItem(const Item& item, bool selected) = 0;
  virtual void setDidSelected(bool selected) = 0;
};
