/*
 * Answers how much room a line has between the left and right floats at a height, without looking
 * through every float. Each side is a vector ordered by bottoms; a binary search skips the floats
 * that end above the height, and a running minimum of tops ends the scan early. Additions keep
 * both orders, while moved floats need a rebuild before the answers hold again.
 */
#include "kit/web/PageFloats.h"

#include <algorithm>
#include <limits>
#include <set>

namespace kit {

uint64_t& floatsVisitedOnThread() {
  thread_local uint64_t visited = 0;
  return visited;
}

void FloatIndex::rebuild(const litehtml::floated_box::vector& left, const litehtml::floated_box::vector& right) {
  *this = FloatIndex();
  for (const auto& fb : left) add(fb);
  for (const auto& fb : right) add(fb);
  stale_ = false;
}

void FloatIndex::add(const litehtml::floated_box& fb) {
  const bool left = fb.float_side == litehtml::float_left;
  Entry e{fb.pos.top(), fb.pos.bottom(), left ? fb.pos.right() : fb.pos.left(), fb.pos.top()};
  auto& side = left ? left_ : right_;
  const auto at = size_t(std::upper_bound(side.begin(), side.end(), e.bottom,
                                          [](int bottom, const Entry& x) { return bottom < x.bottom; }) -
                         side.begin());
  if (at < side.size()) e.highest = std::min(e.top, side[at].highest);
  side.insert(side.begin() + std::ptrdiff_t(at), e);
  // The floats before it take its top for the highest after them (floats are placed going down: it
  // is seldom higher than those before).
  for (size_t i = at; i-- > 0 && side[i].highest > e.top;) side[i].highest = e.top;
  int& lowest = left ? leftBottom_ : rightBottom_;
  lowest = std::max(lowest, e.bottom);
  lastTop_ = std::max(lastTop_, e.top);
  (left ? leftAt_ : rightAt_).known = false;
}

std::vector<FloatIndex::Entry>::const_iterator FloatIndex::reaching(const std::vector<Entry>& side, int y) {
  // The comparison is strict, so a float with its bottom at 50 no longer narrows a line at 50.
  return std::upper_bound(side.begin(), side.end(), y, [](int at, const Entry& x) { return at < x.bottom; });
}

int FloatIndex::lineLeft(int y) const {
  if (leftAt_.known && leftAt_.y == y) return leftAt_.edge;
  int w = 0;
  // Past the floats beside `y` come those below it, which are passed over all at once.
  for (auto it = reaching(left_, y); it != left_.end() && it->highest <= y; ++it) {
    ++floatsVisitedOnThread();
    if (it->top <= y) w = std::max(w, it->edge);
  }
  leftAt_ = {y, w, true};
  return w;
}

int FloatIndex::lineRight(int y, int right) const {
  if (!rightAt_.known || rightAt_.y != y) {
    int edge = std::numeric_limits<int>::max();
    for (auto it = reaching(right_, y); it != right_.end() && it->highest <= y; ++it) {
      ++floatsVisitedOnThread();
      if (it->top <= y) edge = std::min(edge, it->edge);
    }
    // The edge is kept before `right` is applied, so one remembered edge serves callers with
    // different limits.
    rightAt_ = {y, edge, true};
  }
  return std::min(right, rightAt_.edge);
}

int FloatIndex::nextLineTop(int top, int width, int right) const {
  struct Near {
    int top, bottom, edge;
    bool left;
  };
  std::vector<Near> near;  // the floats that reach `top`
  std::vector<int> heights;
  for (const auto* side : {&left_, &right_})
    for (auto it = reaching(*side, top - 1); it != side->end(); ++it) {
      ++floatsVisitedOnThread();
      near.push_back({it->top, it->bottom, it->edge, side == &left_});
      if (it->top >= top) heights.push_back(it->top);
      heights.push_back(it->bottom);
    }
  if (heights.empty()) return top;
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  // Swept down the heights: the floats beside each, by their edges.
  std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.top < b.top; });
  std::multiset<int> lefts, rights;
  std::vector<const Near*> ends;  // those beside, the earliest ending first
  auto later = [](const Near* a, const Near* b) { return a->bottom > b->bottom; };
  size_t next = 0;
  // With a left float from 0 to 50 whose edge is 30, a width of 80 and a right of 100, height 0
  // leaves 70 and height 50 leaves 100, so 50 is returned.
  for (const int y : heights) {
    for (; next < near.size() && near[next].top <= y; ++next) {
      const Near& e = near[next];
      if (e.bottom <= y) continue;
      (e.left ? lefts : rights).insert(e.edge);
      ends.push_back(&e);
      std::push_heap(ends.begin(), ends.end(), later);
    }
    while (!ends.empty() && ends.front()->bottom <= y) {
      auto& edges = ends.front()->left ? lefts : rights;
      // Erasing by iterator removes one entry; erasing by value would also drop other floats with
      // the same edge.
      edges.erase(edges.find(ends.front()->edge));
      std::pop_heap(ends.begin(), ends.end(), later);
      ends.pop_back();
    }
    ++floatsVisitedOnThread();
    const int l = lefts.empty() ? 0 : std::max(0, *lefts.rbegin());
    const int r = rights.empty() ? right : std::min(right, *rights.begin());
    if (r - l >= width) return y;
  }
  return heights.back();
}

}  // namespace kit
