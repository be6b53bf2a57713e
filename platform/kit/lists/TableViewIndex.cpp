/*
 * Builds a vertical strip with one child view per title and turns touches on it into entry
 * positions. Setting new titles rebuilds the views, as labels or a drawn magnifier, and lays them
 * out as a block centred in the height. Layout and touch lookup use the same entry rectangles, so
 * they agree on where an entry lies. Touches go through one tracking step that calls the select
 * callback when the entry differs from the last one reported; starting or ending a touch clears
 * that memory.
 */
#include "kit/lists/TableViewIndex.h"

#include <algorithm>
#include <cmath>

#include "kit/controls/Label.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"
#include "kit/lists/TableView.h"
#include "kit/views/Touch.h"

namespace kit {

namespace {

const Font kIndexFont = Font::boldSystem(11);

// The search entry: a magnifier in the index colour.
class Magnifier : public View {
 public:
  Color color = Color::blackColor();
  bool drawsContent() const override { return true; }
  void drawRect(const Rect&) override {
    auto* gc = GraphicsContext::current();
    if (!gc) return;
    Rect b = bounds();
    // In a 15 by 14 box r is 3.92. The circle's centre moves up and left by about 1.2 so that the
    // handle still fits at the lower right.
    double r = std::min(b.width(), b.height()) * 0.28;
    Point c{b.midX() - r * 0.3, b.midY() - r * 0.3};
    gc->save();
    gc->setStrokeColor(color);
    gc->setLineWidth(1.5);
    gc->strokeEllipse({c.x - r, c.y - r, 2 * r, 2 * r});
    Path handle;
    // The square root of one half puts the handle's start on the circle itself, at 45 degrees.
    double d = r * std::sqrt(0.5);
    handle.moveTo({c.x + d, c.y + d});
    handle.addLineTo({c.x + d + r, c.y + d + r});
    gc->strokePath(handle);
    gc->restore();
  }
};

}  // namespace

void TableViewIndex::setTitles(const std::vector<std::string>& titles) {
  // Callers may pass the same titles again and again; the views are rebuilt only on a change.
  if (titles == titles_) return;
  titles_ = titles;
  for (auto& e : entries_) e->removeFromSuperview();
  entries_.clear();
  for (const auto& title : titles_) {
    if (title == kTableViewIndexSearch) {
      auto m = make<Magnifier>();
      m->initWithFrame({});
      m->color = color_;
      entries_.push_back(m);
    } else {
      auto label = make<Label>();
      label->initWithFrame({});
      label->setFont(kIndexFont);
      label->setTextColor(color_);
      label->setTextAlignment(TextAlignment::Center);
      label->setText(title);
      entries_.push_back(label);
    }
    // The strip itself must get the touches, because it works out the entry from the height in its
    // own space.
    entries_.back()->setUserInteractionEnabled(false);
    addSubview(entries_.back());
  }
  layoutSubviews();
}

void TableViewIndex::setColors(const Color& text, const Color& background) {
  color_ = text;
  setBackgroundColor(background);
  for (auto& e : entries_) {
    if (auto* label = dynamic_cast<Label*>(e.get()))
      label->setTextColor(text);
    else if (auto* m = dynamic_cast<Magnifier*>(e.get()))
      m->color = text, m->setNeedsDisplay();
  }
}

double TableViewIndex::preferredWidth() const {
  double width = kWidth;
  for (const auto& e : entries_)
    if (auto* label = dynamic_cast<Label*>(e.get()))
      width = std::max(width, std::ceil(label->intrinsicContentSize().width) + 2);
  return width;
}

double TableViewIndex::entryHeight() const {
  if (titles_.empty()) return 0;
  // Entries shrink when they do not fit: 26 titles in a height of 260 get 10 each instead of 14.
  return std::min(kEntryHeight, bounds().height() / static_cast<double>(titles_.size()));
}

Rect TableViewIndex::rectForEntry(int64_t entry) const {
  double h = entryHeight();
  // With 26 titles in a height of 400 the block takes 364, which leaves 18 above and below.
  double top = (bounds().height() - h * static_cast<double>(titles_.size())) / 2;
  return {0, top + h * static_cast<double>(entry), bounds().width(), h};
}

int64_t TableViewIndex::entryAtY(double y) const {
  // Without a height there is nothing to divide by, so this also answers -1.
  if (titles_.empty() || entryHeight() <= 0) return -1;
  double top = rectForEntry(0).minY();
  // With 3 titles in a height of 100 the block starts at 29: y 45 gives entry 1, and y 5 gives -2,
  // which is clamped to entry 0.
  auto i = static_cast<int64_t>(std::floor((y - top) / entryHeight()));
  return std::clamp<int64_t>(i, 0, static_cast<int64_t>(titles_.size()) - 1);
}

void TableViewIndex::layoutSubviews() {
  for (size_t i = 0; i < entries_.size(); ++i) entries_[i]->setFrame(rectForEntry(static_cast<int64_t>(i)));
}

void TableViewIndex::track(const TouchList& touches) {
  if (touches.empty()) return;
  int64_t entry = entryAtY(touches.front()->locationInView(this).y);
  if (entry < 0 || entry == current_) return;
  current_ = entry;
  // The callback can lead the table to drop this index, so a reference is held until the call
  // returns.
  auto keep = self<TableViewIndex>();
  if (onSelect_) onSelect_(entry);
}

void TableViewIndex::touchesBegan(const TouchList& touches, const Event*) {
  // Forgetting the last entry lets a new tap on the same entry report it again.
  current_ = -1;
  track(touches);
}

void TableViewIndex::touchesMoved(const TouchList& touches, const Event*) {
  track(touches);
}

void TableViewIndex::touchesEnded(const TouchList&, const Event*) {
  current_ = -1;
}

void TableViewIndex::touchesCancelled(const TouchList&, const Event*) {
  current_ = -1;
}

}  // namespace kit
