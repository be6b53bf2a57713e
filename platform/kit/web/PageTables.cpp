// The grids of a page's tables kept within bounds: spans read as HTML reads them, and no more
// columns, rows and cells than a table and the page may hold.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "kit/core/Limits.h"
#include "kit/web/PageTree.h"

namespace kit {
namespace {

// HTML's rules for parsing a non-negative integer: blanks, an optional "+", then digits (what
// follows them is passed over); nothing for a value that does not read so. Values past INT_MAX
// read as INT_MAX.
std::optional<long> nonNegativeInteger(const char* value) {
  if (!value) return std::nullopt;
  const char* p = value;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f') ++p;
  if (*p == '+') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return std::nullopt;
  long n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) n = std::min<long>(INT_MAX, n * 10 + (*p - '0'));
  return n;
}

bool isRowGroup(litehtml::style_display d) {
  return d == litehtml::display_table_row_group || d == litehtml::display_table_header_group ||
         d == litehtml::display_table_footer_group;
}

bool isTable(litehtml::style_display d) {
  return d == litehtml::display_table || d == litehtml::display_inline_table;
}

// The rows of a table as the engine finds them for its grid, in order, each with the box holding
// it (its row group, or the table): the children displayed as rows, and those of the row groups
// inside it, through row groups in row groups.
struct GridRow {
  litehtml::element::ptr row;
  litehtml::element* group;
};
void gridRows(const litehtml::element::ptr& el, std::vector<GridRow>& rows, int depth) {
  if (depth > limits::kPageDepth + 8) return;
  for (size_t i = 0, n = el->get_children_count(); i < n; ++i) {
    auto child = el->get_child(int(i));
    if (!child) continue;
    const auto display = child->get_display();
    if (display == litehtml::display_table_row)
      rows.push_back({child, el.get()});
    else if (isRowGroup(display))
      gridRows(child, rows, depth + 1);
  }
}

// The cells of a row as the engine finds them: its children displayed as cells, through row groups.
void gridCells(const litehtml::element::ptr& el, std::vector<litehtml::element::ptr>& cells, int depth) {
  if (depth > limits::kPageDepth + 8) return;
  for (size_t i = 0, n = el->get_children_count(); i < n; ++i) {
    auto child = el->get_child(int(i));
    if (!child) continue;
    const auto display = child->get_display();
    if (display == litehtml::display_table_cell)
      cells.push_back(child);
    else if (isRowGroup(display))
      gridCells(child, cells, depth + 1);
  }
}

// Takes the elements out of their parents, each parent's children at once.
void takeOut(const std::vector<litehtml::element::ptr>& elements) {
  std::unordered_set<const litehtml::element*> out;
  std::vector<litehtml::element::ptr> parents;
  for (const auto& el : elements) {
    auto parent = el->parent();
    if (!parent || !out.insert(el.get()).second) continue;
    if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
  }
  for (const auto& parent : parents) {
    auto& children = ChildrenAccess::of(*parent);
    for (const auto& child : children)
      if (out.count(child.get())) child->parent(nullptr);
    std::erase_if(children, [&](const litehtml::element::ptr& child) { return out.count(child.get()) > 0; });
  }
}

void setSpan(litehtml::element& cell, const char* name, long span) {
  const std::string value = std::to_string(span);
  const char* now = cell.get_attr(name);
  if (!now ? span != 1 : value != now) cell.set_attr(name, value.c_str());
}

// Bounds one table's grid (see boundTableGrids), taking its cells from `cellsLeft`.
void boundGrid(const litehtml::element::ptr& table, size_t& cellsLeft) {
  std::vector<GridRow> rows;
  gridRows(table, rows, 0);
  struct Placed {
    litehtml::element::ptr cell;
    size_t row;
    long colspan, rowspan;
    bool spans;  // whether the cell's attributes are its spans (a td or th)
  };
  std::vector<Placed> placed;
  std::vector<litehtml::element::ptr> out;
  std::vector<size_t> coveredUntil;  // by column: the row a cell that starts there spans down to
  std::vector<size_t> groupEnd(rows.size());
  for (size_t i = rows.size(); i-- > 0;)
    groupEnd[i] = i + 1 < rows.size() && rows[i + 1].group == rows[i].group ? groupEnd[i + 1] : i + 1;
  size_t kept = 0, columns = 0;
  std::vector<litehtml::element::ptr> cells;
  for (; kept < rows.size(); ++kept) {
    if (kept >= limits::kTableRows) break;
    cells.clear();
    gridCells(rows[kept].row, cells, 0);
    size_t column = 0;
    const size_t firstPlaced = placed.size();
    for (const auto& cell : cells) {
      // The engine puts a cell past the columns that cells of the rows above span down into.
      while (column < coveredUntil.size() && coveredUntil[column] > kept) ++column;
      if (column >= limits::kTableColumns) {
        out.push_back(cell);
        continue;
      }
      const char* tag = cell->get_tagName();
      const bool spans = tag && (std::strcmp(tag, "td") == 0 || std::strcmp(tag, "th") == 0);
      long colspan = 1, rowspan = 1;
      if (spans) {
        colspan = std::min<long>(nonNegativeInteger(cell->get_attr("colspan")).value_or(1), 1000);
        if (colspan == 0) colspan = 1;
        rowspan = std::min<long>(nonNegativeInteger(cell->get_attr("rowspan")).value_or(1), 65534);
      }
      // A span of no rows reaches the end of the row group, as does one past it.
      const long left = long(groupEnd[kept] - kept);
      if (rowspan == 0 || rowspan > left) rowspan = left;
      colspan = std::min<long>(colspan, long(limits::kTableColumns - column));
      if (rowspan > 1) {
        if (coveredUntil.size() <= column) coveredUntil.resize(column + 1, 0);
        coveredUntil[column] = std::max(coveredUntil[column], kept + size_t(rowspan));
      }
      placed.push_back({cell, kept, colspan, rowspan, spans});
      column += size_t(colspan);
    }
    // The engine makes every row as wide as the widest.
    const size_t width = std::max(columns, column);
    if ((kept + 1) * width > cellsLeft) {
      placed.resize(firstPlaced);
      break;
    }
    columns = width;
  }
  for (size_t i = kept; i < rows.size(); ++i) out.push_back(rows[i].row);
  // Rows taken out end the spans that reached into them.
  for (auto& p : placed) {
    const size_t end = std::min(groupEnd[p.row], kept);
    p.rowspan = std::min<long>(p.rowspan, long(end - p.row));
    if (p.spans) {
      setSpan(*p.cell, "colspan", p.colspan);
      setSpan(*p.cell, "rowspan", p.rowspan);
    } else {
      // Only a td's and a th's attributes are spans.
      if (p.cell->get_attr("colspan")) p.cell->set_attr("colspan", "1");
      if (p.cell->get_attr("rowspan")) p.cell->set_attr("rowspan", "1");
    }
  }
  cellsLeft -= std::min(cellsLeft, kept * columns);
  takeOut(out);
}

void boundGrids(const litehtml::element::ptr& el, size_t& cellsLeft, int depth) {
  if (depth > limits::kPageDepth + 8) return;
  if (isTable(el->get_display())) boundGrid(el, cellsLeft);
  for (size_t i = 0, n = el->get_children_count(); i < n; ++i)
    if (auto child = el->get_child(int(i)); child && child->get_children_count() > 0)
      boundGrids(child, cellsLeft, depth + 1);
}

}  // namespace

void boundTableGrids(const litehtml::element::ptr& el) {
  auto doc = el->get_document();
  auto* budget = doc ? dynamic_cast<PageTableBudget*>(doc->container()) : nullptr;
  size_t own = limits::kPageTableCells;
  boundGrids(el, budget ? budget->tableCellsLeft : own, 0);
}

}  // namespace kit
