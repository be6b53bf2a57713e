#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/IndexPath.h"
#include "kit/lists/ScrollView.h"
#include "kit/lists/TableViewCell.h"

namespace kit {

class TableView;
class TableViewIndex;
class PanGestureRecognizer;

enum class TableViewStyle : int { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition : int { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation : int { Fade = 0, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };
enum class TableViewCellSeparatorStyle : int { None = 0, SingleLine = 1, SingleLineEtched = 2 };

// A height that the table measures from the cell (or header view) itself.
inline constexpr double kTableViewAutomaticDimension = -1;
// The section index entry drawn as a magnifier (the list's search field).
inline constexpr const char* kTableViewIndexSearch = "{search}";

// Rows, cells and titles. Every operation has a default: one section, no rows, no cell.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int64_t numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int64_t numberOfRowsInSection(TableView&, int64_t section) { return (void)section, 0; }
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) { return nullptr; }
  virtual std::optional<std::string> titleForHeaderInSection(TableView&, int64_t) { return std::nullopt; }
  virtual std::optional<std::string> titleForFooterInSection(TableView&, int64_t) { return std::nullopt; }
  virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
  // The section an index entry brings to the top; not answered: the entry's own position.
  virtual std::optional<int64_t> sectionForSectionIndexTitle(TableView&, const std::string& title, int64_t index) {
    return (void)title, (void)index, std::nullopt;
  }
  // Editing; not answered: every row can be edited, none moved. A row offers swipe to delete
  // only where the answer is given and true (and its editing style is Delete).
  virtual std::optional<bool> canEditRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  virtual std::optional<bool> canMoveRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
  virtual void moveRowAtIndexPath(TableView&, const IndexPath& from, const IndexPath& to) { (void)from, (void)to; }
};

// Heights, header and footer views, display and selection. Heights not answered come from the
// table's own properties.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  virtual std::optional<double> estimatedHeightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  virtual std::optional<double> heightForHeaderInSection(TableView&, int64_t) { return std::nullopt; }
  virtual std::optional<double> heightForFooterInSection(TableView&, int64_t) { return std::nullopt; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int64_t) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int64_t) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void willDisplayHeaderView(TableView&, View&, int64_t) {}
  virtual void willDisplayFooterView(TableView&, View&, int64_t) {}
  virtual bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
  // The row to select instead, or none to select nothing.
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& ip) { return ip; }
  virtual std::optional<IndexPath> willDeselectRowAtIndexPath(TableView&, const IndexPath& ip) { return ip; }
  virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual std::optional<TableViewCellEditingStyle> editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
    return std::nullopt;
  }
  virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) {
    return std::nullopt;
  }
  virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}
};

// A vertical list of sections of rows. Rows are placed one under the other by their heights
// (after the table header view, each section's header, rows and footer, then the table footer
// view), so the content size and every row's rectangle are exact. Only the rows that meet the
// bounds have cells; cells that scroll out go to a reuse pool by identifier and come back from
// dequeueReusableCellWithIdentifier.
//
// In plain tables a section's header stays at the top of the visible area (below the content
// inset) while its rows pass under it, pushed up by the end of its section; footers likewise at
// the bottom. Grouped tables scroll them with the rows. rectForHeaderInSection gives the place in
// the content; the header view is where it is drawn (and hit).
//
// Row and section changes touch only what they name: other visible cells stay, selections move
// with their rows. Changes between beginUpdates and endUpdates apply together: deletions and
// reloads by the indexes before the batch, insertions by those after it. Counts that do not add
// up are logged and the whole table reloads.
class TableView : public ScrollView {
 public:
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& identifier)>;

  ~TableView() override;

  void initWithFrame(const Rect& frame) override;
  virtual void initWithFrame(const Rect& frame, TableViewStyle style);

  TableViewStyle style() const { return style_; }

  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<TableViewDataSource> d);
  std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
  void setDelegate(std::weak_ptr<TableViewDelegate> d);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h);
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double h) { estimatedRowHeight_ = h; }
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double h);
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double h);
  double estimatedSectionHeaderHeight() const { return estimatedSectionHeaderHeight_; }
  void setEstimatedSectionHeaderHeight(double h) { estimatedSectionHeaderHeight_ = h; }
  double estimatedSectionFooterHeight() const { return estimatedSectionFooterHeight_; }
  void setEstimatedSectionFooterHeight(double h) { estimatedSectionFooterHeight_ = h; }

  const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);

  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; }
  std::optional<Color> separatorColor() const { return separatorColor_; }
  void setSeparatorColor(std::optional<Color> c) { separatorColor_ = c; }
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets i) { separatorInset_ = i; }
  EdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(EdgeInsets m) { layoutMargins_ = m; }
  std::optional<Color> sectionIndexColor() const { return sectionIndexColor_; }
  void setSectionIndexColor(std::optional<Color> c);
  std::optional<Color> sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
  void setSectionIndexBackgroundColor(std::optional<Color> c);
  // The section index at the right edge (null while the data source gives no titles).
  std::shared_ptr<TableViewIndex> sectionIndexViewForTests() const { return index_; }

  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool a) { allowsSelection_ = a; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool a) { allowsMultipleSelection_ = a; }
  bool isEditing() const { return editing_; }
  void setEditing(bool editing) { setEditing(editing, false); }
  void setEditing(bool editing, bool animated);

  // Reuse.
  void registerClass(const std::string& identifier, CellFactory factory);
  template <class T>
  void registerClass(const std::string& identifier) {
    registerClass(identifier, [](const std::string& id) {
      auto cell = make<T>();
      cell->initWithStyle(TableViewCellStyle::Default, id);
      return std::static_pointer_cast<TableViewCell>(cell);
    });
  }
  // A cell from the pool (prepared for reuse), a new one of the registered class, or null.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // The same, for an identifier that must have been registered.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                   const IndexPath& indexPath);

  // Data.
  void reloadData();
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation a = TableViewRowAnimation::None);
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation a = TableViewRowAnimation::None);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& ips, TableViewRowAnimation a = TableViewRowAnimation::None);
  void reloadSections(const std::vector<int64_t>& sections, TableViewRowAnimation a = TableViewRowAnimation::None);
  void insertSections(const std::vector<int64_t>& sections, TableViewRowAnimation a = TableViewRowAnimation::None);
  void deleteSections(const std::vector<int64_t>& sections, TableViewRowAnimation a = TableViewRowAnimation::None);
  void moveRowAtIndexPath(const IndexPath& from, const IndexPath& to);
  void beginUpdates() { ++updateDepth_; }
  // Applies the batch once the outermost beginUpdates is closed.
  void endUpdates();
  int64_t numberOfSections();
  int64_t numberOfRowsInSection(int64_t section);

  // Geometry (content coordinates).
  Rect rectForSection(int64_t section);
  Rect rectForRowAtIndexPath(const IndexPath& ip);
  Rect rectForHeaderInSection(int64_t section);
  Rect rectForFooterInSection(int64_t section);
  std::optional<IndexPath> indexPathForRowAtPoint(Point p);
  std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect);
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);

  // Visible rows: cells exist only for them.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& ip);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  std::shared_ptr<View> headerViewForSection(int64_t section);
  std::shared_ptr<View> footerViewForSection(int64_t section);

  // Selection.
  void selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool animated, TableViewScrollPosition position);
  void deselectRowAtIndexPath(const IndexPath& ip, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;
  void scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition position, bool animated);

  // A tap on a row as the user makes it: highlight question, will-select (which may redirect or
  // refuse), deselection of the previous row, selection, did-select. Returns the row selected.
  std::optional<IndexPath> tapRowForTests(const IndexPath& ip);
  // The user confirming an edit (a swipe's delete button, an insert control).
  bool commitEditingForTests(const IndexPath& ip, TableViewCellEditingStyle style = TableViewCellEditingStyle::Delete);
  // The row whose delete button a swipe has revealed, if any.
  std::optional<IndexPath> indexPathForSwipedRowForTests() const { return swipedRow_; }
  // How many cells the table has made or taken from its pool (tests of reuse).
  size_t reusePoolSizeForTests(const std::string& identifier) const;

  void layoutSubviews() override;
  void touchesEnded(const std::vector<std::shared_ptr<Touch>>& touches, const Event* event) override;
  // A sideways drag that a row's swipe would take (or that hides a shown button) stays with the
  // table.
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 protected:
  void contentOffsetDidChange() override;
  bool consumesPan(PanGestureRecognizer& pan) override;

 private:
  // The changes of one batch, as the caller named them.
  struct Updates {
    std::vector<IndexPath> deleteRows, insertRows, reloadRows;
    std::vector<int64_t> deleteSections, insertSections, reloadSections;
    std::vector<std::pair<IndexPath, IndexPath>> moveRows;
  };
  void applyUpdates();
  // Where each old row goes (absent: deleted); false, with the reason, when the counts do not
  // add up.
  bool mapUpdates(const Updates& u, std::vector<int64_t>& sectionMap, std::map<IndexPath, IndexPath>& rowMap,
                  std::string& error);
  void retire(const IndexPath& ip, const std::shared_ptr<TableViewCell>& cell);
  void placeSupplementary(View& view, bool header, int64_t section);
  Rect drawnRect(bool header, int64_t section);
  void updateIndex();
  void selectIndexEntry(int64_t entry);
  bool canSwipe(const IndexPath& ip);
  void setSwipe(const IndexPath& ip, double reveal);
  std::string deleteTitle(const IndexPath& ip);
  void hideSwipe();
  void commitSwipe(const TableViewCell* cell);

  struct SectionLayout {
    double y = 0, header = 0, footer = 0;
    std::vector<double> rowY, rowH;
    double height() const;
  };
  void ensureLoaded();
  void computeLayout();
  double rowHeightFor(const IndexPath& ip, double width);
  double headerHeightFor(int64_t section);
  double footerHeightFor(int64_t section);
  void recycleAll();
  void recycle(IndexPath ip);
  void updateVisibleCells();
  void updateSupplementary(bool header);
  // The plain header or footer of a section with a title (its label has the tag 1).
  std::shared_ptr<View> titleView(bool header, int64_t section, const Rect& frame);
  bool validIndexPath(const IndexPath& ip) const;
  void changed();

  TableViewStyle style_ = TableViewStyle::Plain;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> tableDelegate_;
  double rowHeight_ = 44, estimatedRowHeight_ = 0;
  double sectionHeaderHeight_ = 22, sectionFooterHeight_ = 22;
  double estimatedSectionHeaderHeight_ = 0, estimatedSectionFooterHeight_ = 0;
  std::shared_ptr<View> tableHeaderView_, tableFooterView_, backgroundView_;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  std::optional<Color> separatorColor_;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  EdgeInsets layoutMargins_{8, 8, 8, 8};
  std::optional<Color> sectionIndexColor_, sectionIndexBackgroundColor_;
  bool allowsSelection_ = true, allowsMultipleSelection_ = false, editing_ = false;

  bool loaded_ = false;
  bool updatingCells_ = false;
  int updateDepth_ = 0;
  double layoutWidth_ = -1;
  std::vector<SectionLayout> sections_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  std::map<int64_t, std::shared_ptr<View>> headers_, footers_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
  std::map<std::string, CellFactory> factories_;
  std::vector<IndexPath> selected_;
  Updates pending_;
  std::shared_ptr<TableViewIndex> index_;
  std::vector<std::string> indexTitles_;
  std::optional<IndexPath> swipedRow_;
  bool swiping_ = false;
  double swipeBase_ = 0;
  Point lastOffset_;
};

}  // namespace kit
