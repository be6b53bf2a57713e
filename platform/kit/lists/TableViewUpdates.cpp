// A table view's batch updates: recorded changes of rows and sections, checked against the
// data source's new counts and applied at once (an invalid batch reloads the whole table).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kit/core/Log.h"
#include "kit/lists/TableView.h"

namespace kit {

void TableView::endUpdates() {
  // Only the end of the outermost batch applies the changes; an end without an open batch does
  // nothing.
  if (updateDepth_ > 0 && --updateDepth_ == 0) applyUpdates();
}

// Each change is recorded, and applied at once unless a batch is open.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
  pending_.reloadRows.insert(pending_.reloadRows.end(), ips.begin(), ips.end());
  if (updateDepth_ == 0) applyUpdates();
}
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
  pending_.insertRows.insert(pending_.insertRows.end(), ips.begin(), ips.end());
  if (updateDepth_ == 0) applyUpdates();
}
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation) {
  pending_.deleteRows.insert(pending_.deleteRows.end(), ips.begin(), ips.end());
  if (updateDepth_ == 0) applyUpdates();
}
void TableView::reloadSections(const std::vector<int64_t>& sections, TableViewRowAnimation) {
  pending_.reloadSections.insert(pending_.reloadSections.end(), sections.begin(), sections.end());
  if (updateDepth_ == 0) applyUpdates();
}
void TableView::insertSections(const std::vector<int64_t>& sections, TableViewRowAnimation) {
  pending_.insertSections.insert(pending_.insertSections.end(), sections.begin(), sections.end());
  if (updateDepth_ == 0) applyUpdates();
}
void TableView::deleteSections(const std::vector<int64_t>& sections, TableViewRowAnimation) {
  pending_.deleteSections.insert(pending_.deleteSections.end(), sections.begin(), sections.end());
  if (updateDepth_ == 0) applyUpdates();
}
void TableView::moveRowAtIndexPath(const IndexPath& from, const IndexPath& to) {
  pending_.moveRows.emplace_back(from, to);
  if (updateDepth_ == 0) applyUpdates();
}

namespace {
// Takes its own copy because it sorts, so the caller's order stays as it was.
bool hasDuplicates(std::vector<int64_t> v) {
  std::sort(v.begin(), v.end());
  return std::adjacent_find(v.begin(), v.end()) != v.end();
}
bool contains(const std::vector<int64_t>& v, int64_t x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}
std::string str(int64_t v) {
  return std::to_string(v);
}
}  // namespace

// Checks a batch against the data source's new counts and works out where each surviving section
// and row goes. sectionMap gives the new section per old one, or -1 for a deleted one; rowMap
// holds only rows that survive. Returns false with the reason in error, and the maps may then be
// partly filled.
bool TableView::mapUpdates(const Updates& u, std::vector<int64_t>& sectionMap, std::map<IndexPath, IndexPath>& rowMap,
                           std::string& error) {
  auto ds = dataSource();
  const int64_t oldCount = static_cast<int64_t>(sections_.size());
  // The data source must already give the counts after the change, while sections_ still holds the
  // old layout.
  const int64_t newCount = ds ? std::max<int64_t>(0, ds->numberOfSectionsInTableView(*this)) : 0;
  auto inRange = [](const std::vector<int64_t>& v, int64_t n) {
    return std::all_of(v.begin(), v.end(), [n](int64_t x) { return x >= 0 && x < n; });
  };
  // Deletes and reloads name old sections and inserts name new ones, so the two groups are checked
  // against different counts. One section cannot be both deleted and reloaded.
  std::vector<int64_t> goneOrReloaded = u.deleteSections;
  goneOrReloaded.insert(goneOrReloaded.end(), u.reloadSections.begin(), u.reloadSections.end());
  if (!inRange(goneOrReloaded, oldCount) || hasDuplicates(goneOrReloaded) || !inRange(u.insertSections, newCount) ||
      hasDuplicates(u.insertSections)) {
    error = "a section index out of range or named twice (" + str(oldCount) + " sections before, " + str(newCount) +
            " after)";
    return false;
  }
  int64_t deleted = static_cast<int64_t>(u.deleteSections.size());
  int64_t inserted = static_cast<int64_t>(u.insertSections.size());
  if (oldCount - deleted + inserted != newCount) {
    error = str(newCount) + " sections after the update, " + str(oldCount) + " before (+" + str(inserted) +
            " inserted, -" + str(deleted) + " deleted)";
    return false;
  }
  // Old sections keep their order; inserted ones take their new places.
  sectionMap.assign(oldCount, -1);
  // The reverse of sectionMap: the old section behind each new one, or -1 for an inserted section.
  std::vector<int64_t> oldOf(newCount, -1);
  int64_t next = 0;
  // With 4 sections, 1 deleted and a new one inserted at 0, old 0, 2 and 3 become 1, 2 and 3. The
  // count check above keeps next within the old sections.
  for (int64_t n = 0; n < newCount; ++n) {
    if (contains(u.insertSections, n)) continue;
    while (contains(u.deleteSections, next)) ++next;
    sectionMap[next] = n;
    oldOf[n] = next++;
  }
  auto rowsBefore = [&](int64_t s) { return static_cast<int64_t>(sections_[s].rowH.size()); };
  auto oldRowValid = [&](const IndexPath& ip) {
    return ip.section >= 0 && ip.section < oldCount && ip.row >= 0 && ip.row < rowsBefore(ip.section);
  };
  // Rows inside deleted or reloaded sections go with their section; inserted into an inserted
  // section, with it.
  auto inRebuilt = [&](int64_t oldSection) {
    return contains(u.deleteSections, oldSection) || contains(u.reloadSections, oldSection);
  };
  std::map<IndexPath, IndexPath> moved;  // old -> new
  // A move starts at an old path and ends at a new one. Both ends must lie in sections that stay
  // and are not reloaded, and a row can move only once.
  for (const auto& [from, to] : u.moveRows) {
    if (!oldRowValid(from) || inRebuilt(from.section) || to.section < 0 || to.section >= newCount ||
        oldOf[to.section] < 0 || contains(u.reloadSections, oldOf[to.section]) || moved.count(from)) {
      error = "a move from " + from.description() + " to " + to.description() + " that the sections do not allow";
      return false;
    }
    moved[from] = to;
  }
  std::vector<std::vector<int64_t>> removedRows(oldCount), fixedRows(newCount);
  for (const auto& ip : u.deleteRows) {
    if (!oldRowValid(ip)) {
      error = "row " + ip.description() + " deleted but not there before";
      return false;
    }
    // A delete inside a deleted or reloaded section is accepted but not counted, as the whole
    // section goes anyway.
    if (!inRebuilt(ip.section)) removedRows[ip.section].push_back(ip.row);
  }
  for (const auto& ip : u.reloadRows) {
    // The validity test must come first, because it guards the index into removedRows.
    if (!oldRowValid(ip) || contains(removedRows[ip.section], ip.row) || moved.count(ip)) {
      error = "row " + ip.description() + " reloaded but not there before, or also deleted or moved";
      return false;
    }
  }
  for (const auto& ip : u.insertRows) {
    if (ip.section < 0 || ip.section >= newCount || ip.row < 0) {
      error = "row " + ip.description() + " inserted outside the sections";
      return false;
    }
    // Inserts into a new or reloaded section need no place of their own, since the rows there are
    // all new.
    if (oldOf[ip.section] >= 0 && !contains(u.reloadSections, oldOf[ip.section]))
      fixedRows[ip.section].push_back(ip.row);
  }
  // A move counts as one row out of the old section and one into the new, so the totals below
  // cover it.
  for (const auto& [from, to] : moved) {
    removedRows[from.section].push_back(from.row);
    fixedRows[to.section].push_back(to.row);
  }
  for (int64_t n = 0; n < newCount; ++n) {
    int64_t o = oldOf[n];
    // Rows of a reloaded section get no entry in rowMap, so applyUpdates drops their cells and
    // their selection.
    if (o < 0 || contains(u.reloadSections, o)) continue;
    int64_t after = std::max<int64_t>(0, ds->numberOfRowsInSection(*this, n));
    int64_t before = rowsBefore(o);
    int64_t out = static_cast<int64_t>(removedRows[o].size()), in = static_cast<int64_t>(fixedRows[n].size());
    // A section of 5 rows with 2 deleted and 1 inserted must now have 4. A row named twice on one
    // side, or a new place past the end, also fails the batch.
    if (hasDuplicates(removedRows[o]) || hasDuplicates(fixedRows[n]) || before - out + in != after ||
        std::any_of(fixedRows[n].begin(), fixedRows[n].end(), [after](int64_t r) { return r >= after; })) {
      error = "section " + str(n) + " has " + str(after) + " rows after the update, " + str(before) + " before (+" +
              str(in) + " inserted or moved in, -" + str(out) + " deleted or moved out)";
      return false;
    }
    // The rows that stay fill the places that no inserted or moved row takes, in order.
    std::sort(fixedRows[n].begin(), fixedRows[n].end());
    // With 4 rows, row 1 deleted and one inserted at 0, place 0 is taken, so old rows 0, 2 and 3
    // go to 1, 2 and 3.
    int64_t place = 0;
    for (int64_t r = 0; r < before; ++r) {
      if (contains(removedRows[o], r)) continue;
      while (std::binary_search(fixedRows[n].begin(), fixedRows[n].end(), place)) ++place;
      rowMap[{o, r}] = {n, place++};
    }
  }
  // Moved rows were skipped above as removed, so this adds their entries without replacing others.
  for (const auto& [from, to] : moved) rowMap[from] = to;
  return true;
}

// Takes a cell off the screen and resets its selection, highlight and delete button, so that none
// of these carry over to the next row that uses it. The delegate hears the path the cell had
// before the update.
void TableView::retire(const IndexPath& ip, const std::shared_ptr<TableViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setSelected(false);
  cell->setHighlighted(false);
  cell->setDeleteConfirmation(0, {}, nullptr);
  if (auto d = delegate()) d->didEndDisplayingCell(*this, *cell, ip);
  // A cell without a reuse identifier has no pool to go to and is simply let go.
  if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::applyUpdates() {
  // The batch is taken out before the data source or delegate is called, so changes they record do
  // not mix with this one.
  Updates u = std::move(pending_);
  pending_ = {};
  // A table not laid out yet asks for everything at its first layout.
  if (!loaded_) return;
  // The callbacks below may drop the last outside reference to the table.
  auto keep = self<TableView>();
  // The swiped row is stored by its old path, so it is hidden while visible_ still uses the old
  // paths.
  hideSwipe();
  std::vector<int64_t> sectionMap;
  std::map<IndexPath, IndexPath> rowMap;
  std::string error;
  if (!mapUpdates(u, sectionMap, rowMap, error)) {
    logWarning("table view: invalid update: " + error + "; reloading the whole table");
    reloadData();
    return;
  }
  std::vector<IndexPath> reloaded = u.reloadRows;
  // Sorted for the binary search made for each visible cell below.
  std::sort(reloaded.begin(), reloaded.end());
  std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
  for (const auto& [ip, cell] : visible_) {
    auto to = rowMap.find(ip);
    // A reloaded row does have a place in rowMap, but its cell is retired all the same so that it
    // is not shown with old content.
    if (to == rowMap.end() || std::binary_search(reloaded.begin(), reloaded.end(), ip))
      retire(ip, cell);
    else
      kept[to->second] = cell;
  }
  // Cells are collected under their new paths in a separate map, since old and new paths overlap:
  // row 0 may become 1 while 1 becomes 2.
  visible_ = std::move(kept);
  std::vector<IndexPath> selected;
  // Only rowMap decides here, so a reloaded row stays selected, and a deleted one drops out.
  for (const auto& ip : selected_)
    if (auto to = rowMap.find(ip); to != rowMap.end()) selected.push_back(to->second);
  selected_ = std::move(selected);
  for (auto* views : {&headers_, &footers_}) {
    std::map<int64_t, std::shared_ptr<View>> moved;
    for (auto& [s, v] : *views) {
      // A reloaded section still has a place in sectionMap and must be ruled out by name, or its
      // old header and footer would stay.
      bool stays = s < static_cast<int64_t>(sectionMap.size()) && sectionMap[s] >= 0 && !contains(u.reloadSections, s);
      if (stays)
        moved[sectionMap[s]] = v;
      else
        v->removeFromSuperview();
    }
    *views = std::move(moved);
  }
  // The new layout comes before the offset check, which needs the new end of the content.
  computeLayout();
  updateIndex();
  Point o = contentOffset();
  double maxY = maximumContentOffset().y;
  // If the maximum falls from 900 to 600 while the table stands at 850, it moves to 600. A table
  // being dragged or slowing down is left to its own movement.
  if (o.y > maxY && !isDragging() && !isDecelerating()) setContentOffset({o.x, maxY});
  updateVisibleCells();
}

}  // namespace kit
