/*
 * Shows sections of rows on a scroll view, holding cells just for the rows that meet the visible
 * area. computeLayout turns the counts and heights from the data source and delegate into stored y
 * positions in content coordinates. updateVisibleCells compares those with the bounds, recycles
 * the cells that left, asks the data source for new ones and then places headers and footers.
 * Scrolling and layout passes both lead to that step, while count and rectangle queries go through
 * ensureLoaded, so the first of them loads the table. Selection is kept by index path rather than
 * in the cells, so it outlives a recycled cell.
 */
#include "kit/lists/TableView.h"

#include <algorithm>

#include "kit/controls/Label.h"
#include "kit/core/Expects.h"
#include "kit/core/Log.h"
#include "kit/lists/TableViewIndex.h"
#include "kit/views/Touch.h"

namespace kit {

// Adds up the rows on each call, so the cost grows with the section: header 20, two rows of 44 and
// footer 10 give 118.
double TableView::SectionLayout::height() const {
  double h = header + footer;
  for (double r : rowH) h += r;
  return h;
}

TableView::~TableView() = default;

void TableView::initWithFrame(const Rect& frame) {
  initWithFrame(frame, TableViewStyle::Plain);
}

void TableView::initWithFrame(const Rect& frame, TableViewStyle style) {
  style_ = style;
  // A grouped table reserves these heights even for sections without a title, see headerHeightFor.
  // The fields are set directly because the setters would go through changed().
  if (style == TableViewStyle::Grouped) sectionHeaderHeight_ = sectionFooterHeight_ = 18;
  ScrollView::initWithFrame(frame);
  setAlwaysBounceVertical(true);
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> d) {
  dataSource_ = std::move(d);
  changed();
}

// The same object is held twice: typed for the table's own callbacks, and in the base class, which
// reports scrolling and zooming to it.
void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
  tableDelegate_ = d;
  ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d));
  changed();
}

void TableView::setRowHeight(double h) {
  rowHeight_ = h;
  changed();
}
void TableView::setSectionHeaderHeight(double h) {
  sectionHeaderHeight_ = h;
  changed();
}
void TableView::setSectionFooterHeight(double h) {
  sectionFooterHeight_ = h;
  changed();
}

// Something the layout depends on changed: a loaded table lays itself out again.
void TableView::changed() {
  // Before the first load there is nothing to redo, since ensureLoaded will ask for everything
  // then. A reload also clears the selection, so changing a height on a loaded table loses it.
  if (loaded_) reloadData();
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(v);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  // A new layout is enough here: the rows move, but the selection and the cells on screen survive,
  // which reloadData would drop. An unloaded table places the view at its first load.
  if (loaded_) {
    computeLayout();
    updateVisibleCells();
  }
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(v);
  if (tableFooterView_) addSubview(tableFooterView_);
  // As with the table header, the rows are kept; computeLayout puts the footer under the last
  // section and adds its height to the content size.
  if (loaded_) {
    computeLayout();
    updateVisibleCells();
  }
}

void TableView::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  if (backgroundView_) {
    // Index 0 puts it behind the cells. The bounds' origin is the content offset, so
    // updateVisibleCells sets this frame again to keep the view still while the content scrolls.
    insertSubview(backgroundView_, 0);
    backgroundView_->setFrame(bounds());
  }
}

void TableView::setEditing(bool editing, bool animated) {
  editing_ = editing;
  // Only cells on screen need telling; others receive editing_ when updateVisibleCells brings them
  // in.
  for (auto& [ip, cell] : visible_) cell->setEditing(editing, animated);
}

void TableView::registerClass(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
}

// Takes the cell pooled last and resets it, or else builds one with the registered factory,
// without prepareForReuse. The result is null when the pool is empty and nothing is registered
// under the identifier.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto& pool = pool_[identifier];
  if (!pool.empty()) {
    auto cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
    return cell;
  }
  if (auto f = factories_.find(identifier); f != factories_.end()) return f->second(identifier);
  return nullptr;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                            const IndexPath& indexPath) {
  (void)indexPath;
  // Registration is required even if the pool could supply a cell; the other overload returns null
  // instead.
  LQ_EXPECTS(factories_.count(identifier) > 0);  // the identifier must be registered
  return dequeueReusableCellWithIdentifier(identifier);
}

size_t TableView::reusePoolSizeForTests(const std::string& identifier) const {
  auto it = pool_.find(identifier);
  return it == pool_.end() ? 0 : it->second.size();
}

int64_t TableView::numberOfSections() {
  ensureLoaded();
  return static_cast<int64_t>(sections_.size());
}

// Answers from the stored layout, so a change in the data source shows after the next reload. A
// section out of range has 0 rows.
int64_t TableView::numberOfRowsInSection(int64_t section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int64_t>(sections_.size())) return 0;
  return static_cast<int64_t>(sections_[section].rowH.size());
}

// Checks against the stored layout and does not load it, so callers run ensureLoaded first. The
// section is tested before the row because it indexes sections_.
bool TableView::validIndexPath(const IndexPath& ip) const {
  return ip.section >= 0 && ip.section < static_cast<int64_t>(sections_.size()) && ip.row >= 0 &&
         ip.row < static_cast<int64_t>(sections_[ip.section].rowH.size());
}

// The delegate's height wins over rowHeight_. The automatic value is compared before negative
// heights are clamped to 0, so it is recognised whatever its sign.
double TableView::rowHeightFor(const IndexPath& ip, double width) {
  auto d = delegate();
  std::optional<double> h = d ? d->heightForRowAtIndexPath(*this, ip) : std::nullopt;
  double value = h ? *h : rowHeight_;
  if (value != kTableViewAutomaticDimension) return std::max(0.0, value);
  // Measured from the cell itself.
  double measured = 0;
  if (auto ds = dataSource()) {
    // An automatic height asks the data source for a real cell, for rows off screen too, since the
    // layout needs the height of each row.
    if (auto cell = ds->cellForRowAtIndexPath(*this, ip)) {
      cell->setFrame({0, 0, width, cell->frame().height()});
      measured = cell->sizeThatFits({width, 0}).height;
      // The measuring cell goes to the pool, so a data source that dequeues can measure many rows
      // with one cell. Without an identifier it could not be found again and is let go.
      if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
    }
  }
  // No data source, no cell or a zero size leaves measured at 0; then the delegate's estimate, the
  // table's estimate and finally 44 are tried, taking the first that is positive.
  if (measured > 0) return measured;
  std::optional<double> est = d ? d->estimatedHeightForRowAtIndexPath(*this, ip) : std::nullopt;
  if (est && *est > 0) return *est;
  return estimatedRowHeight_ > 0 ? estimatedRowHeight_ : 44;
}

double TableView::headerHeightFor(int64_t section) {
  auto d = delegate();
  if (auto h = d ? d->heightForHeaderInSection(*this, section) : std::nullopt) {
    if (*h != kTableViewAutomaticDimension) return std::max(0.0, *h);
    // An automatic height comes from the delegate's view alone: without one the header is 0 high
    // and is not shown, even if the section has a title. The view serves here just for its height;
    // updateSupplementary asks again for the one to display.
    auto v = d->viewForHeaderInSection(*this, section);
    return v ? v->frame().height() : 0;
  }
  auto ds = dataSource();
  bool titled = ds && ds->titleForHeaderInSection(*this, section).has_value();
  // A plain section with neither a delegate height nor a title gets no header space, and with no
  // space updateSupplementary does not ask for a view.
  if (style_ == TableViewStyle::Plain && !titled) return 0;
  return std::max(0.0, sectionHeaderHeight_);
}

// Follows the same order as headerHeightFor, with the footer's callbacks and sectionFooterHeight_.
double TableView::footerHeightFor(int64_t section) {
  auto d = delegate();
  if (auto h = d ? d->heightForFooterInSection(*this, section) : std::nullopt) {
    if (*h != kTableViewAutomaticDimension) return std::max(0.0, *h);
    auto v = d->viewForFooterInSection(*this, section);
    return v ? v->frame().height() : 0;
  }
  auto ds = dataSource();
  bool titled = ds && ds->titleForFooterInSection(*this, section).has_value();
  if (style_ == TableViewStyle::Plain && !titled) return 0;
  return std::max(0.0, sectionFooterHeight_);
}

void TableView::computeLayout() {
  auto keep = self<TableView>();
  double width = bounds().width();
  // Stored before the callbacks below: if one of them queries the table, ensureLoaded finds the
  // width up to date and does not start a second layout inside this one.
  layoutWidth_ = width;
  sections_.clear();
  auto ds = dataSource();
  double y = 0;
  if (tableHeaderView_) {
    Rect f = tableHeaderView_->frame();
    tableHeaderView_->setFrame({0, 0, width, f.height()});
    y = f.height();
  }
  int64_t count = ds ? std::max<int64_t>(0, ds->numberOfSectionsInTableView(*this)) : 0;
  for (int64_t s = 0; s < count; ++s) {
    SectionLayout sl;
    // With a table header of 50, a section header of 20, two rows of 44 and a footer of 10, the
    // section starts at 50, its rows at 70 and 114, its footer at 158 and the next section at 168.
    sl.y = y;
    sl.header = headerHeightFor(s);
    double rowY = y + sl.header;
    // A negative count is treated as 0, as reserve would otherwise turn it into a huge size. The
    // data source is not null here, because count is 0 without one.
    int64_t rows = std::max<int64_t>(0, ds->numberOfRowsInSection(*this, s));
    sl.rowY.reserve(rows);
    sl.rowH.reserve(rows);
    for (int64_t r = 0; r < rows; ++r) {
      double h = rowHeightFor({s, r}, width);
      sl.rowY.push_back(rowY);
      sl.rowH.push_back(h);
      rowY += h;
    }
    sl.footer = footerHeightFor(s);
    y = rowY + sl.footer;
    // Added once complete, so a callback that queries the table during the layout sees finished
    // sections only.
    sections_.push_back(std::move(sl));
  }
  if (tableFooterView_) {
    Rect f = tableFooterView_->frame();
    tableFooterView_->setFrame({0, y, width, f.height()});
    y += f.height();
  }
  setContentSize({width, y});
}

// Makes the stored layout usable before a query reads it. It is cheap when nothing changed, so it
// can be called freely, also from within callbacks.
void TableView::ensureLoaded() {
  if (!loaded_) {
    reloadData();
  } else if (bounds().width() != layoutWidth_) {
    // Row heights may depend on the width, so they are worked out again, but the selection and the
    // cells on screen are kept.
    computeLayout();
    updateVisibleCells();
  }
}

// The path is taken by value because recycleAll passes the key stored in visible_; a reference to
// it would dangle after the erase, while ip is still used below. The cell is copied out first for
// the same reason.
void TableView::recycle(IndexPath ip) {
  auto it = visible_.find(ip);
  if (it == visible_.end()) return;
  auto cell = it->second;
  visible_.erase(it);
  // The swipe state names a row whose cell is leaving, so it is dropped with the cell.
  if (swipedRow_ == ip) swipedRow_.reset(), swiping_ = false;
  retire(ip, cell);
}

void TableView::recycleAll() {
  while (!visible_.empty()) recycle(visible_.begin()->first);
  // Headers and footers are not pooled; updateSupplementary obtains new ones when their sections
  // show again.
  for (auto& [s, v] : headers_) v->removeFromSuperview();
  for (auto& [s, v] : footers_) v->removeFromSuperview();
  headers_.clear();
  footers_.clear();
}

void TableView::reloadData() {
  auto keep = self<TableView>();
  // Set before any callback can run, so that ensureLoaded calls made during the reload do not
  // start another one.
  loaded_ = true;
  pending_ = {};
  hideSwipe();
  // Cells go before the new layout, because visible_ is keyed by the old index paths, which may
  // soon name other rows.
  recycleAll();
  // The selection is dropped without the delegate's deselect callbacks, since the old paths may no
  // longer match the data.
  selected_.clear();
  computeLayout();
  updateIndex();
  updateVisibleCells();
}

// The rectangle is in content coordinates and spans header, rows and footer. The rect methods
// return an empty rectangle for a section or row out of range.
Rect TableView::rectForSection(int64_t section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int64_t>(sections_.size())) return {};
  const auto& s = sections_[section];
  return {0, s.y, bounds().width(), s.height()};
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
  ensureLoaded();
  if (!validIndexPath(ip)) return {};
  const auto& s = sections_[ip.section];
  return {0, s.rowY[ip.row], bounds().width(), s.rowH[ip.row]};
}

// This is the header's place in the layout; drawnRect works out where a sticking header is drawn.
Rect TableView::rectForHeaderInSection(int64_t section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int64_t>(sections_.size())) return {};
  const auto& s = sections_[section];
  return {0, s.y, bounds().width(), s.header};
}

Rect TableView::rectForFooterInSection(int64_t section) {
  ensureLoaded();
  if (section < 0 || section >= static_cast<int64_t>(sections_.size())) return {};
  const auto& s = sections_[section];
  // Measured up from the section's end: start 50, height 118 and footer 10 put the footer at 158.
  return {0, s.y + s.height() - s.footer, bounds().width(), s.footer};
}

// Returns paths in ascending order, which the binary search in updateVisibleCells relies on. Rows
// of zero height are left out, and so are rows that merely touch the rectangle's edge.
std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) {
  ensureLoaded();
  std::vector<IndexPath> out;
  for (int64_t s = 0; s < static_cast<int64_t>(sections_.size()); ++s) {
    const auto& sl = sections_[s];
    if (sl.y >= rect.maxY() || sl.y + sl.height() <= rect.minY()) continue;
    // Rows are in order: find the first row that ends below the rectangle's top.
    auto first = std::upper_bound(sl.rowY.begin(), sl.rowY.end(), rect.minY());
    // upper_bound finds the first row starting below the top edge, so the row before it may still
    // reach into the rectangle. With rows at 70 and 114 and a top of 100 it gives row 1, and
    // stepping back starts at row 0, which ends at 114.
    size_t r = first == sl.rowY.begin() ? 0 : static_cast<size_t>(first - sl.rowY.begin()) - 1;
    for (; r < sl.rowY.size() && sl.rowY[r] < rect.maxY(); ++r) {
      if (sl.rowH[r] <= 0 || sl.rowY[r] + sl.rowH[r] <= rect.minY()) continue;
      out.push_back({s, static_cast<int64_t>(r)});
    }
  }
  return out;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
  // The 1 by 1 rectangle may catch two rows, so the exact test decides: y 113.5 catches the rows
  // at 70 and 114, and just the first contains it. A point on a header's or footer's own space
  // gives none.
  for (const auto& ip : indexPathsForRowsInRect({p.x, p.y, 1, 1}))
    if (rectForRowAtIndexPath(ip).contains(p)) return ip;
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) {
  // Compares addresses among the cells on screen, so a pooled or foreign cell gives none.
  for (const auto& [ip, c] : visible_)
    if (c.get() == cell) return ip;
  return std::nullopt;
}

void TableView::updateVisibleCells() {
  // The data source and delegate are called below and may query the table, which leads back here;
  // the flag makes such a nested call return at once instead of changing visible_ under the loops.
  if (!loaded_ || updatingCells_) return;
  updatingCells_ = true;
  auto keep = self<TableView>();
  Rect visibleRect = bounds();
  auto rows = indexPathsForRowsInRect(visibleRect);
  // Collected first, since recycle erases from visible_ and would break the loop over it.
  std::vector<IndexPath> gone;
  for (const auto& [ip, cell] : visible_)
    if (!std::binary_search(rows.begin(), rows.end(), ip)) gone.push_back(ip);
  for (const auto& ip : gone) recycle(ip);

  auto ds = dataSource();
  auto d = delegate();
  for (const auto& ip : rows) {
    Rect f = rectForRowAtIndexPath(ip);
    if (auto it = visible_.find(ip); it != visible_.end()) {
      // A row that stays on screen keeps its cell and just moves; the data source is not asked
      // again.
      it->second->setFrame(f);
      continue;
    }
    auto cell = ds ? ds->cellForRowAtIndexPath(*this, ip) : nullptr;
    if (!cell) {
      // The row stays blank and, as it is missing from visible_, is asked for again at the next
      // update.
      logWarning("table view: the data source gave no cell for row " + ip.description());
      continue;
    }
    cell->setFrame(f);
    // A recycled cell may carry another row's state, so selection and editing are set from the
    // table. This comes before willDisplayCell, which lets the delegate have the last word on the
    // appearance.
    cell->setSelected(std::find(selected_.begin(), selected_.end(), ip) != selected_.end());
    cell->setEditing(editing_, false);
    cell->layoutSubviews();
    if (d) d->willDisplayCell(*this, *cell, ip);
    if (tableHeaderView_)
      insertSubviewBelow(cell, tableHeaderView_);
    else
      addSubview(cell);
    // Entered after willDisplayCell, so during that callback the table does not yet list the cell
    // as visible.
    visible_[ip] = cell;
  }
  // Comes after the cells, so that headers and footers end up above the ones just added.
  updateSupplementary(true);
  updateSupplementary(false);
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (index_) {
    Rect b = bounds();
    EdgeInsets inset = contentInset();
    const double width = index_->preferredWidth();
    // Built from the bounds, the frame stays at the right edge while the content scrolls: offset
    // 300, height 480 and a top inset of 64 give y 364 and height 416. It is brought to the front
    // last, over sticking headers.
    index_->setFrame(
        {b.maxX() - width, b.minY() + inset.top, width, std::max(0.0, b.height() - inset.top - inset.bottom)});
    bringSubviewToFront(index_);
  }
  updatingCells_ = false;
}

// Where a header or footer is drawn: in plain tables it sticks to the visible area's edge (inside
// the content inset) while its section passes, never leaving the section.
Rect TableView::drawnRect(bool header, int64_t section) {
  Rect r = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
  if (style_ != TableViewStyle::Plain || r.height() <= 0) return r;
  const auto& sl = sections_[section];
  Rect b = bounds();
  EdgeInsets inset = contentInset();
  if (header) {
    double top = b.minY() + inset.top;
    // The header stops where it would cover the footer. For a section at 50 with header 20, rows
    // of 88 and footer 10, last is 138: a visible top of 100 draws the header at 100, while 150
    // leaves it at 138, sliding off with its section.
    double last = sl.y + sl.height() - sl.footer - r.height();
    r.origin.y = std::max(r.minY(), std::min(top, last));
  } else {
    double bottom = b.maxY() - inset.bottom - r.height();
    // The mirror case: the footer rises no higher than the first row. In the same section a
    // visible bottom of 120 draws it at 110 rather than 158, and a bottom of 60 holds it at 70.
    double first = sl.y + sl.header;
    r.origin.y = std::min(r.minY(), std::max(bottom, first));
  }
  return r;
}

// Keeps one view per showing section, keyed by section number. Views that remain are moved, views
// that left are dropped, and a view is requested when its section comes into sight.
void TableView::updateSupplementary(bool header) {
  auto& views = header ? headers_ : footers_;
  auto d = delegate();
  Rect visibleRect = bounds();
  for (int64_t s = 0; s < static_cast<int64_t>(sections_.size()); ++s) {
    Rect r = drawnRect(header, s);
    bool shows = r.height() > 0 && r.intersects(visibleRect);
    auto it = views.find(s);
    if (!shows) {
      if (it != views.end()) {
        it->second->removeFromSuperview();
        views.erase(it);
      }
      continue;
    }
    if (it != views.end()) {
      it->second->setFrame(r);
      // Cells added since the last update lie on top, so a sticking view must be raised again to
      // cover them.
      if (style_ == TableViewStyle::Plain) bringSubviewToFront(it->second);
      continue;
    }
    auto v = d ? (header ? d->viewForHeaderInSection(*this, s) : d->viewForFooterInSection(*this, s)) : nullptr;
    // The delegate's view comes first, then one made from the data source's title. With neither,
    // the space stays empty and both are asked again at the next update.
    if (!v) v = titleView(header, s, r);
    if (!v) continue;
    v->setFrame(r);
    if (d && header)
      d->willDisplayHeaderView(*this, *v, s);
    else if (d)
      d->willDisplayFooterView(*this, *v, s);
    addSubview(v);
    views[s] = v;
  }
}

std::shared_ptr<View> TableView::titleView(bool header, int64_t section, const Rect& frame) {
  auto ds = dataSource();
  if (!ds) return nullptr;
  auto title = header ? ds->titleForHeaderInSection(*this, section) : ds->titleForFooterInSection(*this, section);
  if (!title) return nullptr;
  auto v = make<View>();
  v->initWithFrame(frame);
  auto label = make<Label>();
  // The text keeps 15 points free on both sides, so a width of 320 leaves 290; the clamp covers
  // frames narrower than 30.
  label->initWithFrame({15, 0, std::max(0.0, frame.width() - 30), frame.height()});
  label->setFont(Font::system(style_ == TableViewStyle::Plain ? 17 : 14));
  label->setText(*title);
  label->setTag(1);
  v->addSubview(label);
  return v;
}

void TableView::contentOffsetDidChange() {
  // Scrolling hides a revealed delete button.
  if (contentOffset() != lastOffset_ && !swiping_) hideSwipe();
  // Remembered so that a call with an unchanged offset does not hide the delete button.
  lastOffset_ = contentOffset();
  // Offset changes before the first load do not trigger it; a layout pass or a query does.
  if (loaded_) ensureLoaded(), updateVisibleCells();
}

void TableView::layoutSubviews() {
  ScrollView::layoutSubviews();
  ensureLoaded();
  updateVisibleCells();
}

// Brings the cells up to date with the current offset first, and returns null for a row off screen
// rather than asking the data source for a cell.
std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& ip) {
  ensureLoaded();
  updateVisibleCells();
  auto it = visible_.find(ip);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  ensureLoaded();
  updateVisibleCells();
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (const auto& [ip, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  ensureLoaded();
  updateVisibleCells();
  std::vector<IndexPath> out;
  for (const auto& [ip, cell] : visible_) out.push_back(ip);
  return out;
}

std::shared_ptr<View> TableView::headerViewForSection(int64_t section) {
  ensureLoaded();
  auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int64_t section) {
  ensureLoaded();
  auto it = footers_.find(section);
  return it == footers_.end() ? nullptr : it->second;
}

// Selecting from code does not call the delegate's select and deselect methods, unlike
// tapRowForTests. No path clears the selection, and an invalid one changes nothing.
void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool animated,
                                     TableViewScrollPosition position) {
  ensureLoaded();
  if (!ip) {
    // The loop runs over a copy because deselectRowAtIndexPath erases from selected_.
    for (auto old : std::vector<IndexPath>(selected_)) deselectRowAtIndexPath(old, animated);
    return;
  }
  if (!validIndexPath(*ip)) return;
  if (!allowsMultipleSelection_)
    for (auto old : std::vector<IndexPath>(selected_))
      if (old != *ip) deselectRowAtIndexPath(old, animated);
  // Keeps paths unique in selected_. A row off screen is recorded here and its cell is marked when
  // it appears.
  if (std::find(selected_.begin(), selected_.end(), *ip) == selected_.end()) selected_.push_back(*ip);
  if (auto it = visible_.find(*ip); it != visible_.end()) it->second->setSelected(true, animated);
  if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*ip, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool animated) {
  std::erase(selected_, ip);
  if (auto it = visible_.find(ip); it != visible_.end()) it->second->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  // selected_ is in the order of selection, so the topmost row is searched for: selecting row 5
  // and then row 2 of a section gives row 2.
  return *std::min_element(selected_.begin(), selected_.end());
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
  auto out = selected_;
  std::sort(out.begin(), out.end());
  return out;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition position, bool animated) {
  Rect r = rectForRowAtIndexPath(ip);
  // A valid row of zero height also has an empty rectangle but can still be scrolled to, so both
  // tests are needed.
  if (r.isEmpty() && !validIndexPath(ip)) return;
  double h = bounds().height();
  Point o = contentOffset();
  switch (position) {
    case TableViewScrollPosition::Top:
      o.y = r.minY();
      break;
    case TableViewScrollPosition::Middle:
      o.y = r.midY() - h / 2;
      break;
    case TableViewScrollPosition::Bottom:
      o.y = r.maxY() - h;
      break;
    case TableViewScrollPosition::None:
      // Moves just far enough to show the row: at offset 0 with a height of 480, a row from 500 to
      // 544 gives 544 - 480 = 64. A row already in view leaves the offset alone.
      if (r.minY() < o.y)
        o.y = r.minY();
      else if (r.maxY() > o.y + h)
        o.y = r.maxY() - h;
      break;
  }
  // setContentOffset does not clamp, so it is done here. The minimum is applied last and wins if
  // the content is too short to scroll.
  o.y = std::max(minimumContentOffset().y, std::min(maximumContentOffset().y, o.y));
  setContentOffset(o, animated);
}

// Carries out a tap with the delegate's full sequence; touchesEnded uses it for real taps. Returns
// the row selected, or none if the tap was refused or deselected a row.
std::optional<IndexPath> TableView::tapRowForTests(const IndexPath& ip) {
  ensureLoaded();
  // While editing, rows can be tapped even if selection is otherwise off.
  if (!validIndexPath(ip) || (!allowsSelection_ && !editing_)) return std::nullopt;
  auto keep = self<TableView>();
  auto d = delegate();
  if (d && !d->shouldHighlightRowAtIndexPath(*this, ip)) return std::nullopt;
  // The delegate may refuse with none or name another row, so its answer is checked again before
  // use.
  std::optional<IndexPath> target = d ? d->willSelectRowAtIndexPath(*this, ip) : ip;
  if (!target || !validIndexPath(*target)) return std::nullopt;
  // With multiple selection, a tap on a selected row deselects it, unless the delegate refuses.
  if (allowsMultipleSelection_ && std::find(selected_.begin(), selected_.end(), *target) != selected_.end()) {
    auto deselect = d ? d->willDeselectRowAtIndexPath(*this, *target) : target;
    if (deselect) {
      deselectRowAtIndexPath(*deselect, false);
      if (d) d->didDeselectRowAtIndexPath(*this, *deselect);
    }
    return std::nullopt;
  }
  if (!allowsMultipleSelection_) {
    for (auto old : std::vector<IndexPath>(selected_)) {
      if (old == *target) continue;
      auto deselect = d ? d->willDeselectRowAtIndexPath(*this, old) : std::optional<IndexPath>(old);
      // A refusal leaves the old row selected, and the new one is still added below.
      if (!deselect) continue;
      deselectRowAtIndexPath(*deselect, false);
      if (d) d->didDeselectRowAtIndexPath(*this, *deselect);
    }
  }
  if (std::find(selected_.begin(), selected_.end(), *target) == selected_.end()) selected_.push_back(*target);
  if (auto it = visible_.find(*target); it != visible_.end()) it->second->setSelected(true, false);
  // Reported last, when selected_ and the cell already show the new state. Tapping the selected
  // row again in single selection reports it too, without a second entry.
  if (d) d->didSelectRowAtIndexPath(*this, *target);
  return target;
}

bool TableView::commitEditingForTests(const IndexPath& ip, TableViewCellEditingStyle style) {
  ensureLoaded();
  auto ds = dataSource();
  if (!ds || !validIndexPath(ip)) return false;
  // No answer counts as editable; just an explicit false stops the edit.
  if (auto can = ds->canEditRowAtIndexPath(*this, ip); can && !*can) return false;
  auto d = delegate();
  auto allowed = d ? d->editingStyleForRowAtIndexPath(*this, ip) : std::nullopt;
  // Without a style from the delegate a row allows Delete, so a request for another style is
  // turned down before the data source hears of it.
  if (allowed.value_or(TableViewCellEditingStyle::Delete) != style) return false;
  ds->commitEditingStyle(*this, style, ip);
  return true;
}

void TableView::touchesEnded(const std::vector<std::shared_ptr<Touch>>& touches, const Event* event) {
  if (touches.size() == 1 && swipedRow_ && !swiping_) {
    // A tap anywhere else only hides the revealed delete button.
    hideSwipe();
    return;
  }
  // A touch that ends a drag or comes during deceleration belongs to scrolling and must not select
  // a row.
  if (touches.size() == 1 && !isDragging() && !isDecelerating()) {
    Point p = touches.front()->locationInView(this);
    // A header or footer drawn over the rows takes the tap.
    for (const auto* views : {&headers_, &footers_})
      for (const auto& [s, v] : *views)
        if (v->frame().contains(p)) return ScrollView::touchesEnded(touches, event);
    // The row is found from the layout, not from the touched view. A tap on a row ends here; one
    // outside the rows goes on to the scroll view.
    if (auto ip = indexPathForRowAtPoint(p)) {
      tapRowForTests(*ip);
      return;
    }
  }
  ScrollView::touchesEnded(touches, event);
}

}  // namespace kit
