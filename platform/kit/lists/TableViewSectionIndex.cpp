// A table view's section index: the titles its data source gives, and a tap on one scrolling to
// its section.
#include <algorithm>

#include "kit/lists/TableView.h"
#include "kit/lists/TableViewIndex.h"

namespace kit {

void TableView::setSectionIndexColor(std::optional<Color> c) {
  sectionIndexColor_ = c;
  updateIndex();
}

void TableView::setSectionIndexBackgroundColor(std::optional<Color> c) {
  sectionIndexBackgroundColor_ = c;
  updateIndex();
}

// Asks the data source for the titles again and creates, updates or removes the index view to
// match; without titles there is no view.
void TableView::updateIndex() {
  if (!loaded_) return;
  auto ds = dataSource();
  indexTitles_ = ds ? ds->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
  if (indexTitles_.empty()) {
    if (index_) index_->removeFromSuperview(), index_.reset();
    return;
  }
  if (!index_) {
    index_ = make<TableViewIndex>();
    index_->initWithFrame({});
    // The table owns the index and the index owns this callback, so a strong pointer here would
    // keep both alive for good.
    std::weak_ptr<TableView> weak = self<TableView>();
    index_->setOnSelect([weak](int64_t entry) {
      if (auto table = weak.lock()) table->selectIndexEntry(entry);
    });
    addSubview(index_);
  }
  // Colours go first: setTitles creates its entries in the stored colour.
  index_->setColors(sectionIndexColor_.value_or(tintColor()),
                    sectionIndexBackgroundColor_.value_or(Color::clearColor()));
  index_->setTitles(indexTitles_);
}

void TableView::selectIndexEntry(int64_t entry) {
  auto ds = dataSource();
  if (!ds || entry < 0 || entry >= static_cast<int64_t>(indexTitles_.size())) return;
  // Without an answer from the data source the entry's own position serves as the section.
  int64_t section = ds->sectionForSectionIndexTitle(*this, indexTitles_[entry], entry).value_or(entry);
  if (section < 0 || section >= numberOfSections()) return;
  Point o = contentOffset();
  // A section starting at 500 under a top inset of 64 scrolls to 436; the last sections stop at
  // the maximum offset.
  o.y = std::clamp(rectForSection(section).minY() - contentInset().top, minimumContentOffset().y,
                   maximumContentOffset().y);
  setContentOffset(o);
}

}  // namespace kit
